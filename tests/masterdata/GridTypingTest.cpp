/*
 * Drives the master-data maintenance grids with real key presses and checks what happens to a row
 * whose cell is still being edited when the user leaves it. The first test crosses two grids with
 * four ways of leaving. For each pair it inserts a fresh row and types every cell, then checks
 * that no box appeared, the table is back in Browse and the typed last value was stored. The
 * second test types a value the field cannot store and checks that the navigator's store is
 * refused while the row and its open editor are kept.
 */
#include "../TypeKeys.h"
#include "MasterDataFixture.h"

#include "dbf/Table.h"
#include "masterdata/CodeListDialog.h"
#include "masterdata/ReferenceTableDialog.h"
#include "ui/RecordNavigator.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using GridTypingTest = MasterDataFixture;

// Walks the table from first() while each move succeeds and eof() is false, and returns true at
// the first record whose field text equals value. An empty table gives false. The cursor is left
// on the match or past the last record.
bool holds(dbf::Table& table, const char* field, const QString& value)
{
    for (dbf::Result r = table.first(); r && !table.eof(); r = table.next())
        if (QString::fromStdString(table.text(field)) == value) return true;
    return false;
}

// A new row typed key by key, its last cell still open, is stored with that cell whichever way it
// leaves: the navigator's store, a navigator move, Tab out of the last cell, or "Befejezés".
TEST_F(GridTypingTest, TheLastCellStillOpenIsStoredWithItsRow)
{
    using B = ui::RecordNavigator::Button;
    // Each grid pairs a trace label, a function that fetches its dialog, the texts typed into
    // successive cells and the field that must end up holding the last one.
    const struct
    {
        const char* grid;
        // A function rather than a reference, so m_dialogs is read when the loop runs, after SetUp
        // has filled it.
        std::function<masterdata::MaintenanceDialog&()> dialog;
        QStringList cells;
        const char* lastField;
    } grids[] = {
        {"code list",
         [this]() -> masterdata::MaintenanceDialog& { return m_dialogs->codeList(0); },
         {QStringLiteral("Őszi ajánlat")},
         "TIP"},
        {"reference table",
         [this]() -> masterdata::MaintenanceDialog& { return m_dialogs->countries(); },
         {QStringLiteral("ZQ"), QStringLiteral("Űrország"), QStringLiteral("ŰŐ")},
         "JEL"},
    };
    // The four exits from the still-open last cell, each given the dialog it acts on.
    const struct
    {
        const char* how;
        std::function<void(masterdata::MaintenanceDialog&)> leave;
    } ways[] = {
        {"Tárolás", [](auto& d) { QTest::mouseClick(d.navigator()->button(B::Post), Qt::LeftButton); }},
        {"Utolsó",
         [](auto& d) {
             // Last must be enabled, or the click would not move and the run would only exercise
             // the Finish fallback below.
             ASSERT_TRUE(d.navigator()->button(B::Last)->isEnabled());
             QTest::mouseClick(d.navigator()->button(B::Last), Qt::LeftButton);
         }},
        {"Tab", [](auto&) { pressKey(Qt::Key_Tab); }},
        {"Befejezés", [](auto& d) { d.finishButton()->click(); }},
    };
    // Counts runs across both grids, two times four, so the marks run from 1 to 8.
    int n = 0;
    for (const auto& g : grids) {
        // One dialog object serves all four ways; each run ends with it closed, so show() reopens
        // it.
        masterdata::MaintenanceDialog& dialog = g.dialog();
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(g.grid) + ", " + way.how);
            dialog.show();
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // Insert opens a new row; the assert makes sure typing goes into that row and not an
            // existing one.
            QTest::mouseClick(dialog.navigator()->button(B::Insert), Qt::LeftButton);
            ASSERT_EQ(dialog.table().state(), dbf::TableState::Insert);
            // Each run its own values, so one run's row cannot pass for another's.
            const QString mark = QString::number(++n);
            QString last;
            for (int k = 0; k < g.cells.size(); ++k) {
                // The cell's last character is replaced by the run mark, so in run 5 "ZQ" becomes
                // "Z5". With at most eight runs the mark is one digit, so each value keeps its
                // length.
                last = g.cells[k].left(g.cells[k].size() - 1) + mark;
                typeKeys(last);
                // Tab goes between cells but not after the last, so the last cell is still open
                // when way.leave runs.
                if (k + 1 < g.cells.size()) pressKey(Qt::Key_Tab);
            }
            way.leave(dialog);
            // Any message box counts as a failure, and the streamed list shows which box appeared.
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
            // Ways other than "Befejezés" leave the dialog up; closing it here gives every run the
            // same end state.
            if (dialog.isVisible()) dialog.finishButton()->click();
            EXPECT_FALSE(dialog.isVisible());
            // Browse shows nothing is left pending; the holds check then tells a stored row from a
            // cancelled one.
            EXPECT_EQ(dialog.table().state(), dbf::TableState::Browse);
            EXPECT_TRUE(holds(dialog.table(), g.lastField, last)) << last.toStdString();
        }
    }
}

// A value the field cannot take, still open in its cell, stops the navigator's store with the cell's
// own message; nothing is stored and the cell keeps what was typed.
TEST_F(GridTypingTest, AnOpenCellItsFieldCannotTakeStopsTheNavigator)
{
    using B = ui::RecordNavigator::Button;
    auto& dialog = m_dialogs->codeList(0);
    // Taken before the insert so the count check can show no record was added.
    const int64_t before = dialog.table().recordCount();
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::mouseClick(dialog.navigator()->button(B::Insert), Qt::LeftButton);
    // Typed with no Tab or Enter afterwards, so the store has to take the value from the open
    // editor.
    typeKeys(QStringLiteral("Levél 日"));
    QTest::mouseClick(dialog.navigator()->button(B::Post), Qt::LeftButton);
    // The fixture records each box as caption, a bar, then text.
    EXPECT_EQ(boxes(), QStringList{"Hiba történt:|Az érték nem tárolható karaktert tartalmaz !!!"});
    // The refused store leaves the table in Insert, so the user can correct the row.
    EXPECT_EQ(dialog.table().state(), dbf::TableState::Insert);
    EXPECT_EQ(dialog.table().recordCount(), before);
    // indexWidget returns an editor only while the cell is open, so a non-null line edit shows the
    // refusal did not close it.
    const QModelIndex cell = dialog.grid()->currentIndex();
    auto* editor = qobject_cast<QLineEdit*>(dialog.grid()->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Levél 日"));
}

} // namespace
