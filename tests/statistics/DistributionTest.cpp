/*
 * Checks the single-field distributions and their share-of-whole view. Each Distribution member
 * names a source table and a field. The test fills every source table with rows whose values come
 * from valueFor, counts each field by reading the table file through a second read-only cursor,
 * and compares that with the grid, counter and total of the member's dialog. ShareTest reads the
 * pie of the share-of-whole dialog opened from a row of distribution 8. It checks percentage
 * rounding, empty values, a book name holding an apostrophe, and the refusal when nothing has a
 * value. A last test fills the two chart dialogs directly with large counts.
 */
#include "StatisticsFixture.h"

#include "books/BookService.h"
#include "statistics/BarChartDialog.h"
#include "statistics/ChartView.h"
#include "statistics/Distribution.h"
#include "statistics/DistributionDialog.h"
#include "statistics/ShareOfWhole.h"
#include "statistics/ShareOfWholeDialog.h"

#include <QApplication>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QTableView>

#include <map>
#include <string>

namespace {

using statistics::Distribution;
using statistics::SourceTable;

// Maps each SourceTable to the name of the fixture's table object; a value outside the switch
// yields an empty name.
const char* tableObject(SourceTable table)
{
    switch (table) {
    case SourceTable::Partners:
        return "tbl_T_Partner";
    case SourceTable::Officers:
        return "tbl_T_Partner_Ui";
    case SourceTable::Registrations:
        return "tbl_Ikt";
    case SourceTable::LinkedFiles:
        return "tbl_Ikt_All";
    case SourceTable::StoredFiles:
        return "tbl_Ikt_Ball";
    }
    return "";
}

// Values with accents and blanks inside, and an empty value now and then; which one a row gets
// depends on the field too, so each member sees a different spread.
std::string valueFor(const std::string& field, int row)
{
    // The pool's accents and inner blanks make sure values are compared as whole texts.
    static const char* const pool[] = {"Árvíztűrő Kft.", "Levél", "Öntöde Zrt.", "Zala megye", "Bécs"};
    // Example with field "TIP": the salt is 3 + 'T' (84) = 87. Row 2 gives (2+87)%5 = 4, so an
    // empty value. Row 1 gives (1+87)%5 = 3, then index (3+87)%4 = 2, which is "Öntöde Zrt.".
    // Index 4, "Bécs", is only reached on rows where row%7 is 6.
    const int salt = int(field.size()) + field.front();
    if ((row + salt) % 5 == 4) return {};
    return pool[(row * 3 + salt) % 4 + (row % 7 == 6 ? 1 : 0)];
}

// The values of field over the live rows of a table's file, counted by reading every row of a
// second cursor on it, without the query engine. Empty values are not counted.
std::map<std::string, int64_t> countedByHand(const std::string& file, const std::string& field)
{
    // A separate read-only cursor on the file leaves the fixture's own tables and their current
    // records untouched.
    dbf::Table t;
    EXPECT_TRUE(t.setFileName(file).isOk());
    EXPECT_TRUE(t.open(dbf::OpenMode::ReadOnly).isOk());
    std::map<std::string, int64_t> counts;
    const int column = t.fieldIndex(field);
    // Rows are reached through recordAt over positions 0 to recordCount-1, the same listing the
    // other helpers read. Values are keyed by their exact text.
    for (int64_t row = 0; row < t.recordCount(); ++row) {
        const std::string value = t.textAt(t.recordAt(row), column);
        if (!value.empty()) ++counts[value];
    }
    return counts;
}

class DistributionTest : public StatisticsFixture
{
protected:
    // Fills every table a distribution counts in with rows whose fields follow valueFor; one more
    // registration is deleted, so it must not be counted.
    void fillTables()
    {
        // Eleven partner rows and eleven officer rows, each with three counted fields.
        for (int row = 0; row < 11; ++row) {
            addRow("tbl_T_Partner", {{"NEV", "Partner " + std::to_string(row)},
                                     {"PTIP", valueFor("PTIP", row)},
                                     {"OMEGN", valueFor("OMEGN", row)},
                                     {"TELEP", valueFor("TELEP", row)}});
            addRow("tbl_T_Partner_Ui", {{"NEV", "Ügyintéző " + std::to_string(row)},
                                        {"PARTNER", valueFor("PARTNER", row)},
                                        {"BEOSZT", valueFor("BEOSZT", row)},
                                        {"OSZT", valueFor("OSZT", row)}});
        }
        // Thirteen registrations. Those with main%3 equal to 1 get one file each and those with 2
        // get two, so mains 3, 6, 9 and 12 have none. Rows are numbered main*2+file.
        for (int main = 1; main <= 13; ++main) {
            addRegistration(main, {{"PARTNER", valueFor("PARTNER", main)},
                                   {"PARTNERUI", valueFor("PARTNERUI", main)},
                                   {"TIP", valueFor("TIP", main)},
                                   {"IRANY", valueFor("IRANY", main)},
                                   {"ERKMOD", valueFor("ERKMOD", main)},
                                   {"IRJEL", valueFor("IRJEL", main)},
                                   {"HELYSZ", valueFor("HELYSZ", main)},
                                   {"UINT", valueFor("UINT", main)},
                                   {"STATUSZ", valueFor("STATUSZ", main)},
                                   {"MIDO", valueFor("MIDO", main)},
                                   {"UTEM", valueFor("UTEM", main)},
                                   {"TOVMOD", valueFor("TOVMOD", main)}});
            // Files of several registrations: the detail tables follow the current registration,
            // the distribution counts them all.
            for (int file = 0; file < main % 3; ++file) {
                const int row = main * 2 + file;
                addRow("tbl_Ikt_All", {{"ISZ", number(main)},
                                       {"FILE", "f" + std::to_string(row) + ".pdf"},
                                       {"FTIP", valueFor("FTIP", row)},
                                       {"DNAME", valueFor("DNAME", row)}});
                // Stored files take their FTIP from row+1, so they spread differently from the
                // linked files with the same row.
                addRow("tbl_Ikt_Ball", {{"ISZ", number(main)},
                                        {"FILE", "s" + std::to_string(row) + ".pdf"},
                                        {"FTIP", valueFor("FTIP", row + 1)}});
            }
        }
        addRegistration(99, {{"PARTNER", "Törölt Bt."}, {"TIP", "Levél"}, {"TOVMOD", "Levél"}});
        // remove acts on tbl_Ikt's current record, the registration 99 just added, so its values,
        // such as "Törölt Bt.", must appear in no count.
        ASSERT_TRUE(table("tbl_Ikt").remove().isOk());
    }

    // The grid's rows as value -> count.
    static std::map<std::string, int64_t> shown(QTableView* grid)
    {
        // Keyed by the first column's text, with the second column parsed as an integer; a value
        // text that appeared twice would keep only its last count.
        std::map<std::string, int64_t> rows;
        const QAbstractItemModel* model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows[model->index(row, 0).data().toString().toStdString()] =
                model->index(row, 1).data().toString().toLongLong();
        return rows;
    }
};

TEST_F(DistributionTest, EveryMemberListsEachNonEmptyValueWithItsCount)
{
    fillTables();
    for (size_t i = 0; i < Distribution::all().size(); ++i) {
        const Distribution& member = Distribution::all()[i];
        SCOPED_TRACE(member.form);
        const auto expected = countedByHand(table(tableObject(member.table)).fileName(), member.field);
        ASSERT_GE(expected.size(), 3u); // the fixture gives every member something to tell apart

        statistics::DistributionDialog& dialog = m_dialogs->distribution(i);
        // The events are processed so the shown dialog has filled its grid before it is read.
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(shown(dialog.grid()), expected);
        // The counter shows the number of distinct non-empty values, while total is the sum of
        // their counts.
        EXPECT_EQ(dialog.counter()->text(), QString::number(expected.size()));
        int64_t total = 0;
        for (const auto& [value, count] : expected)
            total += count;
        EXPECT_EQ(dialog.total(), total);
        dialog.hide();
    }
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
}

class ShareTest : public StatisticsFixture
{
protected:
    // "TForm120": registrations by type.
    statistics::DistributionDialog& types() { return m_dialogs->distribution(8); }

    struct Pie
    {
        QString valueText, count, percent, total;
        std::vector<std::pair<QString, double>> slices; // legend label, value
        std::vector<QString> marks;                     // the text on each slice
        std::vector<QColor> colors;
    };

    // Double-clicks the row and reads what the share-of-whole dialog shows.
    Pie shareOf(int row)
    {
        Pie pie;
        // The handler reads the dialog while shareRow holds it open.
        whenShown([&pie](QWidget* dialog) {
            auto* share = qobject_cast<statistics::ShareOfWholeDialog*>(dialog);
            ASSERT_NE(share, nullptr);
            pie.valueText = share->value()->text();
            pie.count = share->count()->text();
            pie.percent = share->percent()->text();
            pie.total = share->total()->text();
            QChart* chart = share->chart()->view()->chart();
            const auto series = chart->series();
            ASSERT_EQ(series.size(), 1);
            auto* slices = qobject_cast<QPieSeries*>(series.front());
            ASSERT_NE(slices, nullptr);
            // Legend markers are paired with slices by index, so their counts must agree.
            const auto markers = chart->legend()->markers(slices);
            ASSERT_EQ(markers.size(), slices->count());
            for (int i = 0; i < slices->count(); ++i) {
                pie.slices.emplace_back(markers[i]->label(), slices->slices()[i]->value());
                pie.marks.push_back(slices->slices()[i]->label());
                pie.colors.push_back(slices->slices()[i]->color());
            }
            EXPECT_EQ(chart->title(), QStringLiteral("Típus szerinti megoszlás"));
        });
        types().shareRow(row);
        return pie;
    }
};

TEST_F(ShareTest, PercentagesRoundHalvesToEvenAndLeaveEmptyValuesOut)
{
    // 8 counted registrations: 1 "Bejövő", 3 "Kimenő", 4 "Levél"; two without a type.
    int main = 0;
    for (const char* type :
         {"Bejövő", "Kimenő", "Kimenő", "Kimenő", "Levél", "Levél", "Levél", "Levél", "", ""})
        addRegistration(++main, {{"TIP", type}});
    types().show();
    QApplication::processEvents();
    // The counter is 3 because the empty types form no row; rows 0 and 1 are the "Bejövő" and
    // "Kimenő" rows, as the share below shows.
    ASSERT_EQ(types().counter()->text(), QStringLiteral("3"));

    const Pie one = shareOf(0); // 1 of 8 = 12.5 %
    EXPECT_EQ(one.valueText, QStringLiteral("Bejövő"));
    EXPECT_EQ(one.count, QStringLiteral("1"));
    // 12.5 rounds to the even 12, and 37.5 below rounds to the even 38; the second slice is the
    // remainder, 88 and 62.
    EXPECT_EQ(one.percent, QStringLiteral("12"));
    EXPECT_EQ(one.total, QStringLiteral("8"));
    const std::vector<std::pair<QString, double>> oneSlices = {{QStringLiteral("Típus"), 12.0},
                                                               {QStringLiteral("Egyéb"), 88.0}};
    EXPECT_EQ(one.slices, oneSlices);
    EXPECT_EQ(one.marks, (std::vector<QString>{QStringLiteral("12%"), QStringLiteral("88%")}));
    EXPECT_EQ(one.colors, (std::vector<QColor>{QColor(Qt::blue), QColor(Qt::red)}));

    const Pie three = shareOf(1); // 3 of 8 = 37.5 %
    EXPECT_EQ(three.percent, QStringLiteral("38"));
    const std::vector<std::pair<QString, double>> threeSlices = {{QStringLiteral("Típus"), 38.0},
                                                                 {QStringLiteral("Egyéb"), 62.0}};
    EXPECT_EQ(three.slices, threeSlices);
    types().hide();
}

TEST_F(ShareTest, ABookNamedWithAQuoteIsCountedAsItsOwnTable)
{
    // The service gets two callbacks that do nothing, so creating and choosing a book shows
    // nothing.
    books::BookService service(*m_data, {[](const QString&, bool) {}, [] {}});
    const QString name = QStringLiteral("Bálint's 2009");
    ASSERT_TRUE(service.create({name, QStringLiteral("B"), QStringLiteral("2009"), {}}));
    // The new book is found by its full name in the book catalogue before it is chosen as current.
    ASSERT_TRUE(table("tbl_Iktkonyv").findKey(name.toStdString()));
    ASSERT_TRUE(service.chooseCurrent());
    // The recorded messages from creating the book are cleared, so the check below sees only what
    // counting produced.
    m_services.clearRecord();
    for (int main = 1; main <= 3; ++main)
        addRegistration(main, {{"TIP", main == 1 ? "Levél" : "Kérelem"}});
    types().show();
    QApplication::processEvents();
    // Two distinct types over the three registrations of the new book, with no refusal box.
    EXPECT_EQ(types().counter()->text(), QStringLiteral("2"));
    EXPECT_EQ(types().total(), 3);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    types().hide();
}

TEST_F(ShareTest, AValueHeldByEveryRowIsTheWholePie)
{
    for (int main = 1; main <= 4; ++main)
        addRegistration(main, {{"TIP", "Levél"}});
    // Registration 5 has no type, so the whole is the 4 typed ones and "Levél" holds 100 %, with a
    // zero "Egyéb" slice.
    addRegistration(5, {});
    types().show();
    QApplication::processEvents();
    const Pie all = shareOf(0);
    EXPECT_EQ(all.percent, QStringLiteral("100"));
    const std::vector<std::pair<QString, double>> slices = {{QStringLiteral("Típus"), 100.0},
                                                            {QStringLiteral("Egyéb"), 0.0}};
    EXPECT_EQ(all.slices, slices);
    types().hide();
}

TEST_F(ShareTest, NoValueAtAllRefusesTheShare)
{
    addRegistration(1, {{"CIM", "Nincs típusa"}});
    addRegistration(2, {});
    types().show();
    QApplication::processEvents();
    // No registration has a TIP, so the grid is empty and its counter shows 0.
    EXPECT_EQ(types().counter()->text(), QStringLiteral("0"));
    types().shareRow(0);
    EXPECT_EQ(boxes(),
              QStringList{QStringLiteral("Egészhez viszonyítás: Az eljárás nem hajtható végre !!!")});
    // After the refusal, the share dialog must not be open.
    EXPECT_FALSE(m_dialogs->share().isVisible());
    types().hide();
}

} // namespace

namespace {

// Counts are written as the grids and the sums write them, without digit grouping: in the labels,
// on the bars and on the value axis.
TEST(ShareOfWholeDialogTest, LargeCountsAreWrittenAsTheGridsWriteThem)
{
    statistics::ShareOfWholeDialog dialog;
    dialog.fill({QStringLiteral("Típus:"), QStringLiteral("Levél"), 37512,
                 QStringLiteral("Összes típus (egész):"), 100000, QStringLiteral("Típus szerinti megoszlás"),
                 QStringLiteral("Típus")});
    EXPECT_EQ(dialog.count()->text(), QStringLiteral("37512"));
    EXPECT_EQ(dialog.total()->text(), QStringLiteral("100000"));
    // 37512 of 100000 is 37.512 %, shown rounded to 38.
    EXPECT_EQ(dialog.percent()->text(), QStringLiteral("38"));

    statistics::BarChartDialog bars;
    bars.fill({QStringLiteral("Diagram:"),
               QStringLiteral("Megoszlás"),
               QStringLiteral("Összes:"),
               48046,
               {{QStringLiteral("1. dátum kat."), 14876, {}}, {QStringLiteral("2. dátum kat."), 33170, {}}}});
    EXPECT_EQ(bars.total()->text(), QStringLiteral("48046"));
    bars.show();
    QApplication::processEvents();
    QStringList written;
    // Every text item in the chart scene is collected, bar labels and axis labels alike.
    for (QGraphicsItem* item : bars.chart()->view()->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) written << text->toPlainText();
    EXPECT_TRUE(written.contains(QStringLiteral("33170"))) << written.join(u'|').toStdString();
    // "40000" is expected among the value-axis labels, written without digit grouping like the
    // counts.
    EXPECT_TRUE(written.contains(QStringLiteral("40000"))) << written.join(u'|').toStdString();
}

} // namespace
