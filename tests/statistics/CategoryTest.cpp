/*
 * Drives the category statistics end to end through the dialogs that StatisticsFixture provides.
 * Registrations and file rows are added, bounds are typed into a member's range-entry dialog key
 * by key, and compute runs the count. compute first registers a handler for the result dialog;
 * that handler reads the grid and sum, then registers a chart handler before calling showChart, so
 * each nested dialog is read while it is open. The tests check range order, overlapping ranges,
 * numeric versus text comparison and the refusal of wrong ranges. They also check that the scratch
 * table tbl_Stat_tmp keeps its earlier result whenever a count is refused.
 */
#include "StatisticsFixture.h"

#include "statistics/BarChartDialog.h"
#include "statistics/CategoryDistribution.h"
#include "statistics/CategoryEntryDialog.h"
#include "statistics/CategoryResultDialog.h"
#include "statistics/ChartView.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <array>

namespace {

using Rows = std::array<std::pair<const char*, const char*>, statistics::CategoryEntryDialog::Rows>;

class CategoryTest : public StatisticsFixture
{
protected:
    // The members by their range-entry form.
    static size_t member(const char* entryForm)
    {
        // Linear search of CategoryDistribution::all() by entryForm; an unknown form records a
        // failure and falls back to index 0 so the test can continue.
        const auto& all = statistics::CategoryDistribution::all();
        for (size_t i = 0; i < all.size(); ++i)
            if (std::string_view(all[i].entryForm) == entryForm) return i;
        ADD_FAILURE() << entryForm;
        return 0;
    }

    // Types the bounds into the member's range-entry dialog, emptied as the command opens it.
    statistics::CategoryEntryDialog& typeRanges(size_t index, const Rows& rows)
    {
        statistics::CategoryEntryDialog& entry = m_dialogs->categoryEntry(index);
        // The bounds are cleared first, so rows typed for an earlier case of the same test do not
        // carry over.
        entry.clearBounds();
        for (int row = 0; row < statistics::CategoryEntryDialog::Rows; ++row) {
            // For each row, the lower editor is filled first and then the upper one; a null text
            // leaves that editor as it is, empty after clearBounds.
            for (auto [editor, text] : {std::pair{entry.lower(row), rows[size_t(row)].first},
                                        std::pair{entry.upper(row), rows[size_t(row)].second}}) {
                if (!text) continue;
                // Moving the cursor to the start makes the typed keys fill the editor from its
                // first position.
                editor->setCursorPosition(0);
                // As typed: the date editor's full stops stand, every other key is one character.
                for (const QChar c : QString::fromUtf8(text))
                    if (!(qobject_cast<ui::DateEdit*>(editor) && c == QLatin1Char('.')))
                        QTest::keyClick(editor, c.toLatin1());
            }
        }
        return entry;
    }

    // The scratch table's rows in the order listed: "SZOV TAR".
    QStringList scratchRows()
    {
        // Used to prove that a refused count leaves the earlier result untouched, and that a new
        // count replaces it.
        dbf::Table& scratch = table("tbl_Stat_tmp");
        QStringList rows;
        for (int64_t row = 0; row < scratch.recordCount(); ++row) {
            const dbf::RecNo r = scratch.recordAt(row);
            rows << QString::fromStdString(scratch.textAt(r, scratch.fieldIndex("SZOV")) + " " +
                                           scratch.textAt(r, scratch.fieldIndex("TAR")));
        }
        return rows;
    }

    struct Shown
    {
        QStringList grid; // "range count"
        QString sum;
        QString chartCaption;
        // The total label and the total value, joined by a space.
        QString chartTotal;
        QStringList bars; // "label value"
        QStringList key;  // "bar label: range" under the chart
        // Colour name of the single bar set; for red, QColor gives "#ff0000".
        QString barColor;
    };

    // Presses "Elkészít" and reads the result dialog and its chart.
    Shown compute(statistics::CategoryEntryDialog& entry)
    {
        Shown shown;
        // The handler has to be registered before entry.compute, which shows the result dialog.
        // Likewise, the chart handler is registered before showChart.
        whenShown([&shown](QWidget* dialog) {
            auto* result = qobject_cast<statistics::CategoryResultDialog*>(dialog);
            ASSERT_NE(result, nullptr);
            const QAbstractItemModel* model = result->grid()->model();
            for (int row = 0; row < model->rowCount(); ++row)
                shown.grid << model->index(row, 0).data().toString() + " " +
                                  model->index(row, 1).data().toString();
            shown.sum = result->sum()->text();
            whenShown([&shown](QWidget* chartDialog) {
                auto* bars = qobject_cast<statistics::BarChartDialog*>(chartDialog);
                ASSERT_NE(bars, nullptr);
                shown.chartCaption = bars->windowTitle();
                shown.chartTotal = bars->totalLabel()->text() + " " + bars->total()->text();
                QChart* chart = bars->chart()->view()->chart();
                // The chart must hold exactly one bar series with one set, and the category axis
                // must have one label per bar, so index i pairs an axis label with its bar value.
                auto* series = qobject_cast<QBarSeries*>(chart->series().value(0));
                ASSERT_NE(series, nullptr);
                ASSERT_EQ(series->count(), 1);
                QBarSet* set = series->barSets().front();
                auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
                ASSERT_NE(axis, nullptr);
                ASSERT_EQ(axis->count(), set->count());
                for (int i = 0; i < set->count(); ++i)
                    shown.bars << axis->at(i) + " " + QString::number(set->at(i));
                shown.barColor = set->color().name();
                // The key is read row by row from its grid layout, with column 0 holding the bar
                // label and column 1 the range; rows with nothing in column 0 are skipped.
                const auto* key = static_cast<QGridLayout*>(bars->key()->layout());
                for (int row = 0; row < key->rowCount(); ++row)
                    if (key->itemAtPosition(row, 0))
                        shown.key << static_cast<QLabel*>(key->itemAtPosition(row, 0)->widget())->text() +
                                         " " +
                                         static_cast<QLabel*>(key->itemAtPosition(row, 1)->widget())->text();
                EXPECT_TRUE(series->isLabelsVisible());
            });
            result->showChart();
        });
        entry.compute();
        return shown;
    }
};

TEST_F(CategoryTest, DateRangesCountOverlapsInBothAndListInTextOrder)
{
    int main = 0;
    // The registrations include one without a date, which falls in no range.
    for (const char* date : {"2008.02.01", "2008.05.10", "2008.07.15", "2009.03.01", "", "2008.12.31"})
        addRegistration(++main, {{"ERKDAT", date}});
    // Row 1 starts in 2009 and is listed last; rows 2 and 3 overlap; row 5 matches nothing.
    auto& entry = typeRanges(member("TForm130"), {{{"2009.01.01", "2009.12.31"},
                                                   {"2008.01.01", "2008.06.30"},
                                                   {"2008.04.01", "2008.12.31"},
                                                   {nullptr, nullptr},
                                                   {"2010.01.01", "2010.12.31"}}});
    // First range: 02.01 and 05.10 give 2. Second range: 05.10, 07.15 and 12.31 give 3. 2009:
    // 03.01 gives 1. 2010: 0. The sum is 6 from five dated registrations, because 05.10 is counted
    // in both overlapping ranges. The grid is sorted by range text, and the empty fourth row is
    // dropped.
    const Shown shown = compute(entry);
    EXPECT_EQ(shown.grid, QStringList({"2008.01.01 - 2008.06.30 2", "2008.04.01 - 2008.12.31 3",
                                       "2009.01.01 - 2009.12.31 1", "2010.01.01 - 2010.12.31 0"}));
    EXPECT_EQ(shown.sum, QStringLiteral("6"));
    EXPECT_EQ(shown.chartCaption,
              QStringLiteral("Iktatás adatok megoszlása /Érkezés dátuma szerint/ - Diagram:"));
    EXPECT_EQ(shown.chartTotal, QStringLiteral("Dátumkategóriák szerinti összes iktatás 6"));
    EXPECT_EQ(shown.bars,
              QStringList({"1. dátum kat. 2", "2. dátum kat. 3", "3. dátum kat. 1", "4. dátum kat. 0"}));
    EXPECT_EQ(
        shown.key,
        QStringList({"1. dátum kat.: 2008.01.01 - 2008.06.30", "2. dátum kat.: 2008.04.01 - 2008.12.31",
                     "3. dátum kat.: 2009.01.01 - 2009.12.31", "4. dátum kat.: 2010.01.01 - 2010.12.31"}));
    EXPECT_EQ(shown.barColor, QColor(Qt::red).name());
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(CategoryTest, ALowerBoundOfAYearOrMonthAloneStartsBeforeItsFirstDay)
{
    int main = 0;
    for (const char* date : {"2007.12.31", "2008.01.01", "2008.05.01", "2008.07.01"})
        addRegistration(++main, {{"ERKDAT", date}});
    // "2008" as a lower bound counts 2008.01.01 but not 2007.12.31, and "2008.05" counts
    // 2008.05.01; the grid shows the bounds as the date editor holds them.
    auto& entry = typeRanges(member("TForm130"), {{{"2008", "2008.06.30"}, {"2008.05", "2008.12.31"}}});
    const Shown shown = compute(entry);
    EXPECT_EQ(shown.grid, QStringList({"2008.  . - 2008.06.30 2", "2008.05. - 2008.12.31 2"}));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

TEST_F(CategoryTest, SizeRangesCompareAsNumbersAndListInTextOrder)
{
    addRegistration(1, {});
    // File sizes are stored as text; 20001 and the empty size fall in no range.
    const std::pair<int, const char*> files[] = {{1, "950"},   {1, "1000"}, {1, "15000"}, {1, "20000"},
                                                 {1, "20001"}, {1, "5"},    {1, ""}};
    int n = 0;
    for (const auto& [main, size] : files)
        addRow("tbl_Ikt_All", {{"ISZ", number(main)}, {"FILE", "f" + std::to_string(++n)}, {"FSIZE", size}});
    // A stored file must not count for the linked files.
    addRow("tbl_Ikt_Ball", {{"ISZ", number(1)}, {"FILE", "s1"}, {"FSIZE", "960"}});
    auto& entry = typeRanges(
        member("TForm140"),
        {{{"900", "1000"}, {"10000", "20000"}, {"0", "10"}, {nullptr, nullptr}, {nullptr, nullptr}}});
    const Shown shown = compute(entry);
    // 900-1000 holds 950 and 1000, 10000-20000 holds 15000 and 20000, and 0-10 holds 5, for a sum
    // of 5. The stored 960 would have made the first count 3. The rows are listed in text order,
    // where "900" sorts after "10000".
    EXPECT_EQ(shown.grid, QStringList({"0 - 10 1", "10000 - 20000 2", "900 - 1000 2"}));
    EXPECT_EQ(shown.sum, QStringLiteral("5"));
    EXPECT_EQ(shown.chartTotal, QStringLiteral("Kategóriák szerinti összes társított állomány 5"));
    EXPECT_EQ(shown.bars, QStringList({"1. katgória 1", "2. katgória 2", "3. katgória 2"}));
}

TEST_F(CategoryTest, WrongRangesAreRefusedBeforeAnythingIsCounted)
{
    addRegistration(1, {{"ERKDAT", "2008.05.10"}});
    dbf::Table& scratch = table("tbl_Stat_tmp");
    // The scratch table is seeded with the row "earlier result 7", which every refused case must
    // leave in place.
    ASSERT_TRUE(scratch.append().isOk());
    ASSERT_TRUE(scratch.setText("SZOV", "earlier result").isOk());
    ASSERT_TRUE(scratch.setInteger("TAR", 7).isOk());
    ASSERT_TRUE(scratch.post().isOk());

    struct Case
    {
        const char* entryForm;
        Rows rows;
        const char* message;
    };
    // All bounds empty: the dialog holds no category at all.
    const Rows none{};
    const Case cases[] = {
        {"TForm130", none, "Nincs megadva dátum kategória !!!"},
        {"TForm143", none, "Nincs megadva kategória !!!"},
        {"TForm130",
         {{{"2008.01.01", "2008.12.31"}, {nullptr, "2008.12.31"}}},
         "A dátum kategória alsó és felső értékét is meg kell adni !!!"},
        {"TForm140", {{{"5", nullptr}}}, "A kategória alsó és felső értékét is meg kell adni !!!"},
        {"TForm132",
         {{{"2008.12.31", "2008.01.01"}}},
         "A dátum kategória alsó értéke nem lehet nagyobb mint a felső érték !!!"},
        // Compared as numbers: 900 is below 10000 although its text is not.
        {"TForm140",
         {{{"900", "10000"}, {"20000", "10000"}}},
         "A kategória alsó értéke nem lehet nagyobb mint a felső érték !!!"},
        // A half-typed upper bound or an impossible date would count as a text, not as the date
        // meant: "2008" as an upper bound would leave the whole year out.
        {"TForm134", {{{"2008.01.01", "2008"}}}, "Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!"},
        {"TForm134", {{{"2008.13", "2008.12.31"}}}, "Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!"},
        {"TForm138",
         {{{"2009.02.29", "2009.12.31"}}},
         "Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!"},
        {"TForm143", {{{"12 4", "20000"}}}, "Hibás szám: 12 4 !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entryForm) + " " + c.message);
        // The recorded messages are cleared, so each case is checked against its own message box
        // alone.
        m_services.clearRecord();
        auto& entry = typeRanges(member(c.entryForm), c.rows);
        // compute returns false, shows exactly one box prefixed "Hiba: ", and leaves the scratch
        // table unchanged.
        EXPECT_FALSE(entry.compute());
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("Hiba: ") + QString::fromUtf8(c.message)});
        EXPECT_EQ(scratchRows(), QStringList{QStringLiteral("earlier result 7")});
    }
}

TEST_F(CategoryTest, RangesThatMatchNothingKeepTheirRowButRefuseTheShare)
{
    addRegistration(1, {{"ERKDAT", "2008.05.10"}});
    // The only registration is dated 2008, so the single 2011 range counts 0 and the sum is 0.
    auto& entry = typeRanges(member("TForm130"), {{{"2011.01.01", "2011.12.31"}}});
    bool refused = false;
    whenShown([this, &refused](QWidget* dialog) {
        auto* result = qobject_cast<statistics::CategoryResultDialog*>(dialog);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->sum()->text(), QStringLiteral("0"));
        // Asking for the share of a zero row must be refused with a message while the result
        // dialog is open.
        result->shareRow(0);
        refused =
            boxes() == QStringList{QStringLiteral("Egészhez viszonyítás: Az eljárás nem hajtható végre !!!")};
    });
    EXPECT_TRUE(entry.compute());
    EXPECT_TRUE(refused) << boxes().join('\n').toStdString();
    // The refusal applies only to the share: the count itself succeeds and its zero row is written
    // to the scratch table.
    EXPECT_EQ(scratchRows(), QStringList{QStringLiteral("2011.01.01 - 2011.12.31 0")});
}

TEST_F(CategoryTest, AScratchTableHeldElsewhereIsToldAndStillHoldsOnlyTheNewResult)
{
    addRegistration(1, {{"ERKDAT", "2008.05.10"}});
    dbf::Table& scratch = table("tbl_Stat_tmp");
    ASSERT_TRUE(scratch.append().isOk());
    ASSERT_TRUE(scratch.setText("SZOV", "earlier result").isOk());
    ASSERT_TRUE(scratch.post().isOk());
    // A second user of the file keeps it from being emptied and packed.
    dbf::Table other;
    ASSERT_TRUE(other.setFileName(scratch.fileName()).isOk());
    ASSERT_TRUE(other.open().isOk());

    auto& entry = typeRanges(member("TForm130"), {{{"2008.01.01", "2008.12.31"}}});
    // An empty handler takes the result dialog, so the only thing left to check is the message
    // box.
    whenShown([](QWidget*) {});
    EXPECT_TRUE(entry.compute());
    ASSERT_EQ(boxes().size(), 1);
    // Another holder of a table is told in a sentence, never as a bare engine code.
    EXPECT_EQ(boxes().front(),
              QStringLiteral("Tmp_STAT: Az adattáblát most egy másik program használja, próbálja újra."));
    // The count still succeeds and the scratch table lists only the new range row; the earlier row
    // no longer appears.
    EXPECT_EQ(scratchRows(), QStringList{QStringLiteral("2008.01.01 - 2008.12.31 1")});
}

} // namespace
