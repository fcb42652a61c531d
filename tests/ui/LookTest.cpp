/*
 * Checks how tables, dialogs and messages look and behave with the shared look installed.
 * ui::TableModel is tested for how it shows logical, numeric and character cells. A dialog with
 * the look installed is tested for column and caption widths and for where Tab moves focus.
 * Message kinds are tested as judged from caption and text, and message boxes for the icon each
 * kind gets. ui::chooserStart is tested for the folder it falls back to, and a GridTableModel for
 * a new row typed cell by cell. Each test builds its own LookTable, so the tests share no records
 * or files.
 */
#include "ui/DialogLook.h"
#include "ui/GridTableModel.h"
#include "ui/TableModel.h"
#include "ui/services/ChooserStart.h"
#include "ui/services/DesktopServices.h"
#include "ui/services/MessageKind.h"

#include "dbf/Table.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A table with the kinds of values grids show: a registration number, names, a size, a marker.
class LookTable
{
public:
    // The steps run in a fixed order: create the file, name it, then open it, and only an open
    // table takes the inserts. Failures are EXPECTs, not ASSERTs, so a broken setup still lets the
    // tests report what they see.
    LookTable()
    {
        // Each registration number added below is 27 characters long, the whole width of ISZ. The
        // grid test later reads 27 back as the column width.
        const dbf::TableSchema schema{{{"ISZ", dbf::FieldType::Character, 27},
                                       {"NEV", dbf::FieldType::Character, 35},
                                       {"CIM", dbf::FieldType::Character, 60},
                                       {"FTIP", dbf::FieldType::Character, 4},
                                       {"FSIZE", dbf::FieldType::Numeric, 10},
                                       {"UTMDAT", dbf::FieldType::Character, 10},
                                       {"LEZVA", dbf::FieldType::Logical, 1}},
                                      {}};
        // The file lives in the temporary folder, so it is removed together with m_dir.
        const std::string path = m_dir.filePath(QStringLiteral("Nezet.dbf")).toStdString();
        EXPECT_TRUE(dbf::Table::create(path, schema));
        EXPECT_TRUE(m_table.setFileName(path));
        EXPECT_TRUE(m_table.open());
        // The three rows cover a true, a false and an unset logical, and a large, a small and a
        // zero size.
        add("ADÓ-0000042-0000001-ABCDEFG", 1234567, true);
        add("ADÓ-0000042-0000002-ABCDEFG", 5, false);
        add("ADÓ-0000042-0000003-ABCDEFG", 0, std::nullopt);
    }
    dbf::Table& operator*() { return m_table; }

private:
    // Only ISZ, NEV, FSIZE and LEZVA are filled, so CIM, FTIP and UTMDAT stay blank. A nullopt for
    // closed leaves LEZVA unset rather than false.
    void add(const char* number, int64_t size, std::optional<bool> closed)
    {
        EXPECT_TRUE(m_table.insert());
        EXPECT_TRUE(m_table.setText("ISZ", number).isOk());
        EXPECT_TRUE(m_table.setText("NEV", "Árvíztűrő Tükörfúrógép Kft.").isOk());
        EXPECT_TRUE(m_table.setInteger("FSIZE", size).isOk());
        EXPECT_TRUE(m_table.setLogical("LEZVA", closed).isOk());
        EXPECT_TRUE(m_table.post());
    }

    // m_dir is declared before m_table, so the folder exists when the table is built and is
    // destroyed only after the table, because members are destroyed in reverse order.
    QTemporaryDir m_dir;
    dbf::Table m_table;
};

// This order fixes the column indexes the tests use: ISZ is 0, FSIZE is 4 and LEZVA is 6.
QList<ui::TableModel::Column> allColumns()
{
    return {{"ISZ", "Iktatási szám"},
            {"NEV", "Partner"},
            {"CIM", "Cím"},
            {"FTIP", "Fájl típus"},
            {"FSIZE", "Fájl méret [byte]"},
            {"UTMDAT", "Utolsó módosítás dátuma"},
            {"LEZVA", "Lezárva"}};
}

TEST(Look, GridShowsLogicalValuesAsCheckMarksAndSizesRightAligned)
{
    LookTable table;
    ui::TableModel model(*table, allColumns());
    const int logical = 6, size = 4, number = 0;
    EXPECT_EQ(model.index(0, logical).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model.index(1, logical).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(model.index(2, logical).data(Qt::CheckStateRole), QVariant(Qt::Unchecked)); // never set
    // A logical column shows only its check state, so its display text must be empty.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(model.index(row, logical).data().toString().isEmpty()) << "no raw T/F in row " << row;
    EXPECT_EQ(model.index(0, size).data().toString().trimmed(), QStringLiteral("1234567"));
    EXPECT_EQ(model.index(0, size).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);
    // A character column gives no alignment and no check state, so the view's defaults apply to
    // it.
    EXPECT_FALSE(model.index(0, number).data(Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(model.index(0, number).data(Qt::CheckStateRole).isValid());
    // FieldWidthRole on the header reports the schema width, which is 27 for ISZ.
    EXPECT_EQ(model.headerData(number, Qt::Horizontal, ui::TableModel::FieldWidthRole).toInt(), 27);
}

TEST(Look, DialogOpensWithEveryColumnHeadingAndCaptionWhole)
{
    LookTable table;
    QDialog dialog;
    // The long title is there to test that the dialog grows wide enough to show it whole.
    dialog.setWindowTitle(QStringLiteral("Iktatás keresése (iktató szám szerint) – előirat választása:"));
    auto* grid = new QTableView(&dialog);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::TableModel model(*table, allColumns());
    model.attachView(grid);
    auto* memo = new QPlainTextEdit(&dialog);
    auto* after = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(memo);
    layout->addWidget(after);
    // The look is installed before show, so the sizes read below come from the first layout.
    ui::DialogLook::install(qApp);
    dialog.show();

    const QHeaderView* header = grid->horizontalHeader();
    const QFontMetrics metrics(grid->font());
    for (int column = 0; column < model.columnCount(); ++column) {
        SCOPED_TRACE(column);
        // Each column must be at least as wide as its size hint and must end inside the viewport,
        // so no heading is cut off.
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  grid->viewport()->width());
    }
    // The first column must fit the full 27-character number as the grid's font draws it.
    EXPECT_GE(header->sectionSize(0), metrics.horizontalAdvance(model.index(0, 0).data().toString()));
    EXPECT_TRUE(header->stretchLastSection());
    EXPECT_EQ(grid->verticalHeader()->sectionSize(0), grid->verticalHeader()->defaultSectionSize());
    QFont bold = dialog.font();
    bold.setBold(true);
    // The title is measured in bold, so the dialog must be wider than the bold caption.
    EXPECT_GT(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));

    // Tab leaves the memo and the read-only grid; Enter still makes a new line.
    dialog.activateWindow();
    // Focus tests need the window to be active. ASSERT stops the test if activation never comes,
    // because the key checks would be meaningless without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    grid->setFocus();
    // Tab from the read-only grid moves focus to the memo instead of moving between cells.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClicks(memo, "egy");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "ketto");
    // Tab in the memo moves focus on instead of inserting a tab character. The text check confirms
    // that no tab got in.
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("egy\nketto"));
    EXPECT_EQ(QApplication::focusWidget(), after);
}

TEST(Look, MessageBoxesCarryTheIconOfTheirKindAndShowTheirCaption)
{
    // Each case pairs a caption and a text with the kind messageKindOf is expected to return.
    // Error, Warning and Information all appear.
    const struct
    {
        const char* caption;
        const char* text;
        ui::MessageKind kind;
    } cases[] = {
        {"Hiba történt:", "Nincs iktatószám generálva !!!", ui::MessageKind::Error},
        {"Partner keresés:", "Hiba történt !!!", ui::MessageKind::Error},
        {"Tárolási hiba:", "A fájl nem olvasható !!!", ui::MessageKind::Error},
        {"Hibás adatok:", "Hiányzik a név !!!", ui::MessageKind::Error},
        {"Figyelem:", "Üres a partner adattábla !!!", ui::MessageKind::Warning},
        {"Figylem:", "Hibás a határidő dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!", ui::MessageKind::Warning},
        {"Eljárás nem hajtható végre:", "Az iktatóköyvben nincs tárolt iktatás !!!",
         ui::MessageKind::Warning},
        {"Adatok felvétele:", "Adatok tárolása rendben megtörtént !!!", ui::MessageKind::Information},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::messageKindOf(QString::fromUtf8(c.caption), QString::fromUtf8(c.text)), c.kind)
            << c.caption;

    const QString caption = QStringLiteral("Törzsadatok felvétele / karbantartása – partner ügyintéző:");
    // Passing false here gives an ordinary message box. The later call with true gives a Question
    // icon even under a warning caption.
    const auto box = ui::DesktopServices::messageBox(caption, QStringLiteral("Kész !!!"), false, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    box->show();
    QFont bold = box->font();
    bold.setBold(true);
    // The same rule as for the dialog: the box must be wider than its caption drawn in bold.
    EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(caption));
    box->hide();
    EXPECT_EQ(ui::DesktopServices::messageBox("Figyelem:", "?", true, nullptr)->icon(),
              QMessageBox::Question);
    // With false, the caption alone picks the icon: the error caption gives Critical and
    // "Figyelem:" gives Warning.
    EXPECT_EQ(ui::DesktopServices::messageBox("Hiba történt:", "x", false, nullptr)->icon(),
              QMessageBox::Critical);
    EXPECT_EQ(ui::DesktopServices::messageBox("Figyelem:", "x", false, nullptr)->icon(),
              QMessageBox::Warning);
}

TEST(Look, ChoosersOpenInTheGivenFolderOrElseHome)
{
    QTemporaryDir area;
    // The home path need not exist: the cases expect it returned as given.
    const QString home = QStringLiteral("/home/ugyintezo");
    const QString missing = area.filePath(QStringLiteral("nincs"));
    const struct
    {
        QString dir;
        bool proposesFile;
        QString expected;
    } cases[] = {
        {area.path(), false, area.path()},
        {QString(), false, home},
        {QStringLiteral("  "), false, home},
        {missing, false, home},
        {QStringLiteral("relativ"), false, home},
        {area.filePath(QStringLiteral("level.pdf")), true, area.filePath(QStringLiteral("level.pdf"))},
        {QStringLiteral("level.pdf"), true, home + QStringLiteral("/level.pdf")},
        {missing + QStringLiteral("/level.pdf"), true, home + QStringLiteral("/level.pdf")},
        {QString(), true, home},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::chooserStart(c.dir, home, c.proposesFile), c.expected) << c.dir.toStdString();
}

TEST(Look, NewGridRowIsTypedFromItsFirstCellAndTabLeavesAtTheRowEnd)
{
    LookTable table;
    QDialog dialog;
    auto* grid = new QTableView(&dialog);
    // Only two columns are shown, so the Tab after the second cell is the one that leaves the row.
    ui::GridTableModel model(*table, {{"ISZ", "Iktatási szám"}, {"NEV", "Partner"}}, true);
    model.attachView(grid);
    auto* after = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(after);
    ui::DialogLook::install(qApp);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // The insert is made on the table directly. The keys that follow go to whatever widget has
    // focus, so the grid must already have put focus in the new row's first cell.
    ASSERT_TRUE((*table).insert());
    // For each value the test types it, then presses Tab: first into ISZ, then into NEV, and the
    // second Tab leaves the grid.
    for (const char* value : {"ADO-0000009-0000001-X", "Kft"}) {
        QTest::keyClicks(QApplication::focusWidget(), value);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The typed text reaches the table's record being inserted.
    EXPECT_EQ((*table).text("ISZ"), "ADO-0000009-0000001-X");
    EXPECT_EQ((*table).text("NEV"), "Kft");
    EXPECT_EQ(QApplication::focusWidget(), after);
}

} // namespace
