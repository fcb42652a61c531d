/*
 * Exercises the master-data code list dialogs, the duplicate report and the list selector through
 * MasterDataFixture. Tests edit a list in its grid, close it with the finish button, then read the
 * dialog's dbf::Table to see what was stored. Refusals are checked as the fixture's recorded boxes
 * in "title|text" form. open() opens the report and the selector by form name and runs the given
 * check while the dialog is shown. whenShown and m_openedElsewhere record what the selector opens.
 */
#include "MasterDataFixture.h"

#include "dbf/Table.h"
#include "masterdata/CodeListDialog.h"
#include "masterdata/DuplicateReportDialog.h"
#include "masterdata/MasterDataSelector.h"
#include "ui/GridTableModel.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// These are list indexes. List 0's table has the TIP field, and list 8's table has MIDO and NAPSZ,
// with a day-count column in the grid.
constexpr size_t Tip = 0;
constexpr size_t Mido = 8;

using CodeListTest = MasterDataFixture;

// Walks the table from the first row to the end, stopping early at a failed move. It leaves the
// cursor moved.
std::vector<std::string> values(dbf::Table& table, const char* field)
{
    std::vector<std::string> out;
    for (dbf::Result r = table.first(); r && !table.eof(); r = table.next())
        out.push_back(table.text(field));
    return out;
}

TEST_F(CodeListTest, ValueTypedIntoTheGridIsStoredByBefejezes)
{
    auto& dialog = m_dialogs->codeList(Tip);
    auto& table = dialog.table();
    const int64_t before = table.recordCount();
    dialog.show();
    EXPECT_EQ(dialog.counter()->text(), QString::number(before));

    // Moving down past the last row starts a new one, and the typed value is still in its editor
    // when the dialog is closed.
    QTableView* grid = dialog.grid();
    // The down key on the last row starts an insert, which puts the table in Insert state and adds
    // one grid row.
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid, &down);
    ASSERT_EQ(table.state(), dbf::TableState::Insert);
    ASSERT_EQ(grid->model()->rowCount(), before + 1);
    typeIntoCell(grid, int(before), 0, QStringLiteral("Árajánlat"));
    dialog.finishButton()->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(table.state(), dbf::TableState::Browse);
    EXPECT_EQ(table.recordCount(), before + 1);
    const auto stored = values(table, "TIP");
    EXPECT_NE(std::find(stored.begin(), stored.end(), "Árajánlat"), stored.end());
}

TEST_F(CodeListTest, EditingAnExistingValueAndDroppingAnUntouchedNewRow)
{
    auto& dialog = m_dialogs->codeList(Tip);
    auto& table = dialog.table();
    const int64_t before = table.recordCount();
    ASSERT_GT(before, 0);
    dialog.show();
    typeIntoCell(dialog.grid(), 0, 0, QStringLiteral("Átnevezett"));
    dialog.finishButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(table.findKey("Átnevezett"));
    EXPECT_EQ(table.recordCount(), before);

    dialog.show();
    // After the rename the dialog opens again and an insert starts with nothing typed. Finishing
    // then drops the empty row, so the count stays the same.
    dialog.navigator()->trigger(ui::RecordNavigator::Button::Insert);
    ASSERT_EQ(table.state(), dbf::TableState::Insert);
    dialog.finishButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(table.recordCount(), before);
}

TEST_F(CodeListTest, RetentionPeriodWithoutDaysIsRefusedAndTheDialogStaysOpen)
{
    auto& dialog = m_dialogs->codeList(Mido);
    auto& table = dialog.table();
    const int64_t before = table.recordCount();
    dialog.show();
    EXPECT_EQ(dialog.grid()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Napok száma"));

    dialog.navigator()->button(ui::RecordNavigator::Button::Insert)->click();
    // The new row's index comes from the model after the navigator's insert. Zero days counts as
    // missing: the dialog stays open in Insert state and nothing is added.
    const int row = dialog.model()->insertRow();
    ASSERT_GE(row, 0);
    typeIntoCell(dialog.grid(), row, 0, QStringLiteral("7 év"));
    typeIntoCell(dialog.grid(), row, 1, QStringLiteral("0"));
    dialog.finishButton()->click();

    EXPECT_EQ(boxes(), QStringList{"Hiba történt|Napok számának megadása kötelező !!!"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(table.state(), dbf::TableState::Insert);
    EXPECT_EQ(table.recordCount(), before);

    // Leaving the row in the grid is refused the same way, and the grid stays on it.
    m_services.clearRecord();
    // Moving to row 0 runs the same check, and the current row stays on the new row.
    dialog.grid()->setCurrentIndex(dialog.grid()->model()->index(0, 0));
    EXPECT_EQ(boxes(), QStringList{"Hiba történt|Napok számának megadása kötelező !!!"});
    EXPECT_EQ(dialog.grid()->currentIndex().row(), row);
    EXPECT_EQ(table.state(), dbf::TableState::Insert);

    // With 2555 days, finishing stores the row and closes the dialog, and the counter shows one
    // more record.
    typeIntoCell(dialog.grid(), row, 1, QStringLiteral("2555"));
    dialog.finishButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_TRUE(table.findKey("7 év"));
    EXPECT_EQ(table.integer("NAPSZ"), 2555);
    EXPECT_EQ(dialog.counter()->text(), QString::number(before + 1));
}

TEST_F(CodeListTest, ValuesTheFieldCannotTakeAreToldAndTheCellStaysInEdit)
{
    auto& dialog = m_dialogs->codeList(Mido);
    auto& table = dialog.table();
    dialog.show();
    ASSERT_TRUE(table.first().isOk());
    const std::string mido = table.text("MIDO");
    const int64_t days = table.integer("NAPSZ");
    const struct
    {
        int column;
        QString text;
        QString message;
    } cases[] = {
        {1, QStringLiteral("abc"), QStringLiteral("Hiba történt:|Hibás szám: abc !!!")},
        {0, QString(31, u'x'), QStringLiteral("Hiba történt:|Az érték legfeljebb 30 karakter lehet !!!")},
        {0, QStringLiteral("5 év 日"),
         QStringLiteral("Hiba történt:|Az érték nem tárolható karaktert tartalmaz !!!")},
    };
    // The three cases are a non-number in the day column, 31 characters against a 30-character
    // limit and a character the table cannot store. Each is tried once by Enter and once by
    // finishing, six rounds in all. Each time the box appears, the same editor stays open with its
    // text kept, and the table stays in Browse.
    for (const auto& c : cases) {
        // Enter in the cell, and "Befejezés" while the cell is open.
        for (bool byEnter : {true, false}) {
            SCOPED_TRACE(c.text.toStdString() + (byEnter ? " Enter" : " Befejezés"));
            typeIntoCell(dialog.grid(), 0, c.column, c.text);
            const QModelIndex index = dialog.grid()->model()->index(0, c.column);
            auto* editor = qobject_cast<QLineEdit*>(dialog.grid()->indexWidget(index));
            ASSERT_NE(editor, nullptr);
            m_services.clearRecord();
            if (byEnter)
                QTest::keyClick(editor, Qt::Key_Return);
            else
                dialog.finishButton()->click();
            EXPECT_EQ(boxes(), QStringList{c.message});
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(dialog.grid()->indexWidget(index), editor);
            EXPECT_EQ(editor->text(), c.text);
            EXPECT_EQ(table.state(), dbf::TableState::Browse);
            // Corrected, it goes through.
            editor->setText(c.column == 0 ? QString::fromStdString(mido) : QString::number(days));
            m_services.clearRecord();
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents(); // the view closes the editor after the key
            EXPECT_TRUE(boxes().isEmpty());
            EXPECT_EQ(dialog.grid()->indexWidget(index), nullptr);
        }
    }
    EXPECT_EQ(table.text("MIDO"), mido);
    EXPECT_EQ(table.integer("NAPSZ"), days);
}

TEST_F(CodeListTest, DuplicateReportListsEachRepeatedValueOnceWithItsCount)
{
    auto& report = m_dialogs->duplicates(Tip);
    // The report first opens on data with no repeats. Three equal TIP rows are then added, and the
    // second opening lists that value once with a count of 3.
    open(QStringLiteral("TForm98"), [&](QWidget* shown) {
        EXPECT_EQ(shown, &report);
        EXPECT_EQ(shown->windowTitle(), QStringLiteral(" Többszörösen tárolt adatok /Típus törzs/:"));
        EXPECT_EQ(report.grid()->model()->rowCount(), 0);
        EXPECT_EQ(report.counter()->text(), QStringLiteral("0"));
    });

    auto& tip = m_data->table("tbl_T_Tip");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tip.insert().isOk());
        ASSERT_TRUE(tip.setText("TIP", "Kétszer").isOk());
        ASSERT_TRUE(tip.post().isOk());
    }
    open(QStringLiteral("TForm98"), [&](QWidget*) {
        QAbstractItemModel* model = report.grid()->model();
        ASSERT_EQ(model->rowCount(), 1);
        EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Típus"));
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tárolva"));
        EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Kétszer"));
        EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("3"));
        EXPECT_EQ(report.counter()->text(), QStringLiteral("1"));
    });
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(CodeListTest, SelectorOpensByExactNameOnly)
{
    auto& selector = m_dialogs->selector();
    QStringList opened;
    // Only the exact name opens a list, so the lower-case spelling is refused. Of the two runs
    // after whenShown, one form is shown here (TForm12) and one is opened elsewhere (TForm22).
    // Index 14 is the last of the 15 items. Typed input stops at 16 characters: "Partner
    // ugyintezo!" ends as "Partner ugyintez", 7 + 1 + 8.
    open(QStringLiteral("TForm34"), [&](QWidget*) {
        EXPECT_EQ(selector.combo()->currentText(), QStringLiteral("Típus"));
        EXPECT_EQ(selector.combo()->count(), 15);

        selector.combo()->setEditText(QStringLiteral("típus"));
        selector.runButton()->click();
        EXPECT_EQ(boxes(), QStringList{"Hiba történt:|Hibás (nem létező) eljárás !!!"});

        whenShown([&](QWidget* dialog) { opened << dialog->objectName(); });
        selector.combo()->setEditText(QStringLiteral("Megőrzési idő"));
        selector.runButton()->click();

        // Picked from the list, an item longer than what may be typed is taken whole.
        selector.combo()->setCurrentIndex(14);
        selector.runButton()->click();
        selector.combo()->setEditText({});
        QTest::keyClicks(selector.combo()->lineEdit(), "Partner ugyintezo!");
        EXPECT_EQ(selector.combo()->currentText(), QStringLiteral("Partner ugyintez"));
        // The selector stays open for the next list.
        EXPECT_TRUE(selector.isVisible());
    });
    EXPECT_EQ(opened, QStringList{"TForm12"});
    EXPECT_EQ(m_openedElsewhere, QStringList{"TForm22"});
}

} // namespace
