/*
 * Checks ui::TableModel over a FruitTable. Its rows are expected to follow the visible records in
 * tag order and change with the filter, the tag, posts, inserts, deletes, close and open. With a
 * view attached, the model keeps the view's current row and the table cursor in step both ways. A
 * record that cannot be posted keeps the cursor, and the view goes back to it.
 */
#include "ui/TableModel.h"
#include "FruitTable.h"

#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Reads column 0 of every row, which is NEV in these tests.
QStringList names(const ui::TableModel& model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, 0).data().toString();
    return result;
}

TEST(TableModel, ShowsVisibleRecordsInTagOrderAndFollowsFilterAndTag)
{
    FruitTable fruits;
    ui::TableModel model(*fruits, {{QStringLiteral("NEV"), QStringLiteral("Név")},
                                   {QStringLiteral("NINCS"), QStringLiteral("Hiányzó")}});
    // The rows come in NEV tag order, not in insertion order.
    EXPECT_EQ(names(model), (QStringList{"Alma", "Barack", "Cseresznye", "Dió", "Eper"}));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Név"));
    EXPECT_FALSE(model.index(0, 1).data().isValid()); // a field the table lacks shows nothing

    // The spy is set before the filter, so it counts the resets caused by the filter and the tag
    // change.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    ASSERT_TRUE(fruits->setFilter("NEV >= 'C'"));
    EXPECT_TRUE(fruits->setFiltered(true).isOk());
    EXPECT_EQ(names(model), (QStringList{"Cseresznye", "Dió", "Eper"}));

    EXPECT_TRUE(fruits->setFiltered(false).isOk());
    // An empty tag gives the records in the order they were inserted.
    ASSERT_TRUE(fruits->setTag(""));
    EXPECT_EQ(names(model), (QStringList{"Eper", "Alma", "Dió", "Barack", "Cseresznye"}));
    EXPECT_GE(resets.count(), 2);
}

TEST(TableModel, FollowsPostsDeletesAndClose)
{
    FruitTable fruits;
    ui::TableModel model(*fruits, {{QStringLiteral("NEV"), QStringLiteral("Név")},
                                   {QStringLiteral("TIP"), QStringLiteral("Típus")}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    fruits.go("Dió");
    ASSERT_TRUE(fruits->edit());
    ASSERT_TRUE(fruits->setText("TIP", "héjas"));
    ASSERT_TRUE(fruits->post());
    EXPECT_GE(changed.count(), 1);
    // Dió is row 3 in tag order, and column 1 is TIP.
    EXPECT_EQ(model.index(3, 1).data().toString(), QStringLiteral("héjas"));

    fruits.append("Citrom", "déli");
    // The appended Citrom sorts in between Barack and Cseresznye.
    EXPECT_EQ(names(model), (QStringList{"Alma", "Barack", "Citrom", "Cseresznye", "Dió", "Eper"}));

    fruits.go("Alma");
    ASSERT_TRUE(fruits->remove());
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Barack"));

    ASSERT_TRUE(fruits->close());
    // A closed table shows no rows. Reopening brings back the five that remain.
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_TRUE(fruits->open());
    EXPECT_EQ(model.rowCount(), 5);
}

TEST(TableModel, KeepsViewRowAndCursorInStep)
{
    FruitTable fruits;
    ui::TableModel model(*fruits, {{QStringLiteral("NEV"), QStringLiteral("Név")}});
    QTableView view;
    model.attachView(&view);
    EXPECT_EQ(view.currentIndex().row(), 0); // the cursor is on the first record

    // Choosing a row in the view moves the table cursor, so row 2 is Cseresznye.
    view.setCurrentIndex(model.index(2, 0));
    EXPECT_EQ(fruits->text("NEV"), "Cseresznye");

    ASSERT_TRUE(fruits->last());
    EXPECT_EQ(view.currentIndex().row(), 4);
    fruits.go("Barack");
    EXPECT_EQ(view.currentIndex().row(), 1);

    // Leaving an edited record posts it; its new name moves it, and the view follows the cursor.
    ASSERT_TRUE(fruits->edit());
    ASSERT_TRUE(fruits->setText("NEV", "Zöldbarack"));
    // Moving to row 3 posts the rename first. Zöldbarack sorts last, so Dió slides from row 3 to
    // row 2, and the view follows the cursor there.
    view.setCurrentIndex(model.index(3, 0));
    EXPECT_EQ(fruits->text("NEV"), "Dió");
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(model.index(4, 0).data().toString(), QStringLiteral("Zöldbarack"));
    fruits.go("Cseresznye");
    // With Barack renamed, Cseresznye is now row 1.
    EXPECT_EQ(view.currentIndex().row(), 1);

    // The record being edited cannot be posted, so the cursor stays and the view
    // goes back to it.
    const dbf::HookId refuse =
        fruits->addHook(dbf::TableEvent::BeforePost, [](dbf::Table&) { return false; });
    ASSERT_TRUE(fruits->edit());
    view.setCurrentIndex(model.index(4, 0));
    EXPECT_EQ(fruits->text("NEV"), "Cseresznye");
    EXPECT_EQ(view.currentIndex().row(), 1);
    fruits->removeHook(refuse);
    // The hook is removed before cancel, and cancel drops the unposted edit.
    ASSERT_TRUE(fruits->cancel());
}

} // namespace
