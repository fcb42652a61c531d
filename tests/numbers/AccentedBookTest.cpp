/*
 * Runs each bulk, discard, retrieval, export, report, backup and statistics operation against a
 * book whose registration numbers carry the widest accented prefix and suffix. AccentedBook
 * installs scripted services with a fixed today, builds the data module through startWithBook, and
 * stores three registrations with RegistrationStore, checking each generated number against
 * number(). Each RunCase then acts on that book and checks tbl_Ikt fields read record by record
 * with column(). The parameterized test needs start() to succeed, runs one case, and fails if any
 * message box is left recorded. This is why the backup case clears its expected boxes with
 * forgetBoxes.
 */
#include "../BookProgram.h"
#include "../reports/PdfText.h"

#include "backup/BackupRunner.h"
#include "bulk/GroupModification.h"
#include "bulk/Preregistration.h"
#include "discard/AutomaticDiscard.h"
#include "discard/IndividualDiscard.h"
#include "discard/Unmarking.h"
#include "export/ExportKind.h"
#include "export/ExportWriter.h"
#include "registration/RegistrationNumbering.h"
#include "registration/RegistrationPanel.h"
#include "registration/RegistrationStore.h"
#include "registration/ScratchTables.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"
#include "reports/ReportRunner.h"
#include "retrieval/RegistrationOverviewDialog.h"
#include "retrieval/RetrievalDialogs.h"
#include "retrieval/SearchDialog.h"
#include "retrieval/SearchKind.h"
#include "retrieval/StoredRegistrationView.h"
#include "statistics/DistributionQuery.h"
#include "statistics/SourceTable.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include "dbf/CodePage.h"
#include "dbf/Table.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The widest prefix and suffix the book dialog takes, every letter accented: 27 bytes in the
// tables' code page, 37 in UTF-8.
const QString Prefix = QStringLiteral("ÉÁŐÜŰ");
// The suffix uses the same letters as the prefix in reverse order. The statistics case can
// therefore tell the ELOT and UTOT values apart.
const QString Suffix = QStringLiteral("ŰÜŐÁÉ");

QString number(int64_t main)
{
    // Gives the full number for a main number, formatted the same way as generated numbers.
    // start() asserts that they are equal for mains 1 to 3, so cases can look records up by
    // number(main).
    return registration::RegistrationNumbering::format(Prefix, main, 1, Suffix);
}

// A book with that prefix and suffix holding three registrations stored the way the registration
// dialog stores them, arrived on 2007.01.10 and kept for one year, so they are due for discarding
// on 2009.02.10, the day the tests run on.
class AccentedBook
{
public:
    AccentedBook()
    {
        // The scripted services are installed globally before the data module exists, so storing,
        // dialogs and discards all see the fixed date and record their message boxes instead of
        // showing them.
        m_services.setToday(QDate(2009, 2, 10));
        ui::setServices(&m_services);
    }
    ~AccentedBook()
    {
        // The data module is destroyed while the scripted services are still installed; only then
        // is the global pointer cleared.
        m_data.reset();
        ui::setServices(nullptr);
    }

    void start()
    {
        startWithBook(m_data, m_dir.path(), m_host, Prefix, Suffix);
        // A fatal failure inside startWithBook returns only from that helper, so it is checked
        // here before the numbering reads the book tables.
        if (::testing::Test::HasFatalFailure()) return;
        registration::RegistrationNumbering numbering(table("tbl_Iktkonyv"), table("tbl_Ikt"));
        registration::ScratchTables scratch(*m_data);
        registration::RegistrationStore store(*m_data, numbering, scratch);
        for (int i = 0; i < 3; ++i) {
            // Stored numbers are taken up before each generate, so the counter continues from what
            // is already in tbl_Ikt. The loop's assertions pin the mains to 1, 2 and 3.
            ASSERT_TRUE(numbering.takeUpStoredNumbers());
            const auto generated = numbering.generate(QStringLiteral("ADO"));
            ASSERT_TRUE(generated);
            ASSERT_EQ(generated->number, number(i + 1));
            ASSERT_TRUE(store.store(
                QStringLiteral("ADO"), *generated,
                [](dbf::Table& t) {
                    // Each field is set only while the previous setText succeeded, and the first
                    // failing result is what store sees.
                    dbf::Result r = t.setText("CIM", "Építési engedély");
                    if (r) r = t.setText("TIP", "Levél");
                    if (r) r = t.setText("ERKDAT", "2007.01.10");
                    if (r) r = t.setText("MIDO", "1 év");
                    if (r) r = t.setText("STATUSZ", "Iktatva");
                    return r;
                },
                std::nullopt))
                << boxes().join('\n').toStdString();
        }
        // Boxes recorded during setup are dropped, so the test's final check counts only those
        // raised by the case.
        m_services.clearRecord();
    }

    dbf::Table& table(const char* name) { return m_data->table(name); }
    data::DataModule& data() { return *m_data; }
    QString dir() const { return m_dir.path(); }
    void forgetBoxes() { m_services.clearRecord(); }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& box : m_services.boxes())
            out << box.caption + QLatin1Char(' ') + box.text;
        return out;
    }
    // A field of every live registration, by number, read from the file's records.
    std::map<QString, std::string> column(const char* field)
    {
        dbf::Table& ikt = table("tbl_Ikt");
        std::map<QString, std::string> out;
        // Records are read by physical number from 1 to physicalCount and deleted ones are
        // skipped, so the active tag or filter does not affect the map. Numbers are the keys, so a
        // repeated ISZ would keep only the last record's value. After preregistration the map
        // holds 5 entries.
        for (dbf::RecNo r = 1; r <= dbf::RecNo(ikt.physicalCount()); ++r)
            if (!ikt.isDeletedAt(r))
                out[QString::fromStdString(ikt.textAt(r, ikt.fieldIndex("ISZ")))] =
                    ikt.textAt(r, ikt.fieldIndex(field));
        return out;
    }
    void goTo(int64_t main)
    {
        dbf::Table& ikt = table("tbl_Ikt");
        // findKey searches the active tag, so the ISZ order must be set before looking up the
        // formatted number.
        ASSERT_TRUE(ikt.setTag("ISZ").isOk());
        ASSERT_TRUE(ikt.findKey(number(main).toStdString()));
    }
    // Discards registration main the way "Selejtez" does.
    void discardOne(int64_t main)
    {
        goTo(main);
        discard::IndividualDiscard run(table("tbl_Ikt"), table("tbl_HInaplo"), table("tbl_S_Naplo"),
                                       [] { return QStringLiteral("ADO"); });
        // discardCurrent is bracketed by opened() and closing() and acts on the record that goTo
        // positioned. Any outcome other than Discarded is reported with the main number.
        run.opened();
        EXPECT_EQ(run.discardCurrent(), discard::IndividualDiscard::Outcome::Discarded) << main;
        run.closing();
    }

private:
    // Members are destroyed in reverse order, so m_data goes first (already reset in the
    // destructor), then the host and services, and the temporary directory with the table files
    // goes last.
    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
};

using Marks = std::map<QString, std::string>;

// name serves both as the printed parameter and, with underscores, as the test name.
struct RunCase
{
    const char* name;
    std::function<void(AccentedBook&)> runAndCheck;
};

// Without this overload, gtest would print the case as raw bytes, including the std::function.
void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<RunCase>& runs()
{
    // A function-local static builds the case list once, and ValuesIn reads it when the suite is
    // instantiated.
    static const std::vector<RunCase> cases = {
        {"preregistration",
         [](AccentedBook& book) {
             registration::RegistrationNumbering numbering(book.table("tbl_Iktkonyv"), book.table("tbl_Ikt"));
             bulk::Preregistration run(book.data(), numbering);
             // Two numbers are reserved after the three stored ones, so the reported range is 4 to
             // 5 and column() sees five live records, the last titled "Előre foglalt".
             const auto outcome = run.run(
                 {QStringLiteral("ADO"), 2, QStringLiteral("Előre foglalt"), QStringLiteral("Levél"), {}});
             EXPECT_TRUE(outcome.completed) << outcome.failure.toString();
             EXPECT_EQ(outcome.firstMain, 4);
             EXPECT_EQ(outcome.lastMain, 5);
             const auto titles = book.column("CIM");
             EXPECT_EQ(titles.size(), 5u);
             EXPECT_EQ(titles.count(number(4)) + titles.count(number(5)), 2u);
             EXPECT_EQ(titles.at(number(5)), "Előre foglalt");
         }},
        {"group modification",
         [](AccentedBook& book) {
             // One field assignment applied to the whole book changes all three records, so done
             // is 3 and every STATUSZ reads the new value.
             const auto outcome =
                 bulk::GroupModification(book.data()).run({{"STATUSZ", QStringLiteral("Lezárt")}});
             EXPECT_TRUE(outcome.completed) << outcome.failure.toString();
             EXPECT_EQ(outcome.done, 3);
             EXPECT_EQ(book.column("STATUSZ"),
                       (Marks{{number(1), "Lezárt"}, {number(2), "Lezárt"}, {number(3), "Lezárt"}}));
         }},
        {"automatic discarding",
         [](AccentedBook& book) {
             discard::AutomaticDiscard run(book.table("tbl_Ikt"), book.table("tbl_T_Mido"),
                                           book.table("tbl_S_Naplo"));
             int64_t days = 0;
             dbf::Result lookup;
             // check must refuse nothing and fills days for the "1 év" keep period. run then
             // measures from arrival on the scripted today and marks all three records with SVE
             // "T".
             ASSERT_EQ(run.check(QStringLiteral("1 év"), days, lookup),
                       discard::AutomaticDiscard::Refusal::None);
             const dbf::Result result =
                 run.run(QStringLiteral("1 év"), days, discard::AutomaticDiscard::Reference::Arrival,
                         QStringLiteral("ADO"), QDate(2009, 2, 10), {});
             EXPECT_TRUE(result.isOk()) << result.toString();
             EXPECT_EQ(run.counters().marked, 3);
             EXPECT_EQ(book.column("SVE"), (Marks{{number(1), "T"}, {number(2), "T"}, {number(3), "T"}}));
         }},
        {"individual discarding",
         [](AccentedBook& book) {
             // Only the discarded record gets the mark; the other two SVE fields stay empty.
             book.discardOne(2);
             EXPECT_EQ(book.column("SVE"), (Marks{{number(1), ""}, {number(2), "T"}, {number(3), ""}}));
         }},
        {"unmarking",
         [](AccentedBook& book) {
             // Two records are marked individually first, so unmarking has exactly two to clear
             // and every SVE ends empty.
             book.discardOne(1);
             book.discardOne(3);
             discard::Unmarking run(book.table("tbl_Ikt"), book.table("tbl_S_Naplo"));
             const dbf::Result result = run.run(QStringLiteral("ADO"), QDate(2009, 2, 10), {});
             EXPECT_TRUE(result.isOk()) << result.toString();
             EXPECT_EQ(run.progress().unmarked, 2);
             EXPECT_EQ(book.column("SVE"), (Marks{{number(1), ""}, {number(2), ""}, {number(3), ""}}));
         }},
        {"search by number and overview",
         [](AccentedBook& book) {
             QWidget parent;
             auto& dialogs = retrieval::registerCommands(
                 book.data(), [](const QString&, std::function<void()>) {}, &parent);
             retrieval::SearchDialog& search = dialogs.search(retrieval::SearchKind::byNumber());
             search.show();
             // Typed as the clerk types it: the whole number, then only its start.
             for (const QString& typed : {number(2), number(3).left(20)}) {
                 search.searchField()->setText(typed);
                 EXPECT_EQ(QString::fromStdString(book.table("tbl_Ikt").text("ISZ")),
                           typed == number(2) ? number(2) : number(3))
                     << typed.toStdString();
             }
             // "Megtekint": the overview shows the picked registration with its whole number.
             search.searchField()->setText(number(2));
             retrieval::RegistrationOverviewDialog& overview = dialogs.overview();
             overview.show();
             EXPECT_EQ(overview.view().panel().numberField()->text(), number(2));
             overview.reject();
             search.reject();
         }},
        {"export",
         [](AccentedBook& book) {
             const QString file = book.dir() + QStringLiteral("/iktatas.csv");
             exports::ExportWriter writer(book.data(), *exports::ExportKind::find("TForm42"));
             const auto outcome = writer.write(file, exports::ExportFormat::Csv);
             ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
             EXPECT_EQ(outcome.records, 3);
             QFile read(file);
             ASSERT_TRUE(read.open(QIODevice::ReadOnly));
             const QByteArray bytes = read.readAll();
             for (int64_t main = 1; main <= 3; ++main) {
                 const std::string stored =
                     dbf::CodePage::windows1250().fromUtf8(number(main).toStdString(), 27);
                 EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(stored + ";"))) << main;
             }
         }},
        {"registration list and discarded list",
         [](AccentedBook& book) {
             QWidget parent;
             auto& runner = reports::registerCommands(
                 book.data(), [](const QString&, std::function<void()>) {}, &parent);
             QList<QString> shown;
             // The presenter writes each report to its own PDF, numbered by how many were shown
             // before, and keeps the extracted page text. The first list must contain all three
             // numbers; the second, printed after discarding 2, only that one.
             runner.setPresenter([&](const reports::ReportLayout& layout) {
                 const QString path = book.dir() + QStringLiteral("/shown-%1.pdf").arg(shown.size());
                 ASSERT_TRUE(reports::ReportOutput::writePdf(layout, path));
                 shown.append(pdfPages(path).join(QLatin1Char('\n')));
             });
             EXPECT_TRUE(runner.printList(QStringLiteral("TQuickReport92")));
             book.discardOne(2);
             EXPECT_TRUE(runner.printList(QStringLiteral("TQuickReport146")));
             ASSERT_EQ(shown.size(), 2);
             for (int64_t main = 1; main <= 3; ++main) {
                 EXPECT_TRUE(shown[0].contains(number(main))) << main << "\n" << shown[0].toStdString();
                 EXPECT_EQ(shown[1].contains(number(main)), main == 2) << main << "\n"
                                                                       << shown[1].toStdString();
             }
         }},
        {"backup and restore",
         [](AccentedBook& book) {
             // The book's tables go into the archive and come back from it with every number whole:
             // the mark set after the backup is gone again.
             const QString archive = book.dir() + QStringLiteral("/mentes.zip");
             backup::BackupRunner runner(book.data());
             // The archive is taken before the discard, so restoring it removes the mark again.
             // The two expected boxes are then cleared so the test's final empty-box check still
             // holds.
             ASSERT_EQ(runner.backup({archive, false, {}, {}}), backup::BackupRunner::Outcome::Done);
             book.discardOne(2);
             ASSERT_EQ(runner.restore({archive, false, {}, {}}), backup::BackupRunner::Outcome::Done);
             EXPECT_EQ(book.column("SVE"), (Marks{{number(1), ""}, {number(2), ""}, {number(3), ""}}));
             const QStringList boxes = book.boxes();
             EXPECT_TRUE(boxes.filter(QStringLiteral("tömörítve")).size() == 1)
                 << boxes.join('\n').toStdString();
             EXPECT_TRUE(boxes.filter(QStringLiteral("Visszaállítva")).size() == 1)
                 << boxes.join('\n').toStdString();
             book.forgetBoxes();
         }},
        {"statistics",
         [](AccentedBook& book) {
             statistics::DistributionQuery query;
             const std::string table = statistics::sqlTableName(statistics::SourceTable::Registrations,
                                                                book.table("tbl_Ikt").fileName());
             for (const char* field : {"ELOT", "UTOT"}) {
                 // Each query reads the book directory's registration table. ELOT and UTOT must
                 // each hold one distinct value, the prefix or the suffix, counted over all 3
                 // records, and the query is closed before the next field.
                 const dbf::Result result = query.run(book.dir().toStdString(), field, table);
                 ASSERT_TRUE(result.isOk()) << result.toString();
                 ASSERT_EQ(query.values(), 1) << field;
                 EXPECT_EQ(QString::fromStdString(query.rows()->text(field)),
                           std::string_view(field) == "ELOT" ? Prefix : Suffix);
                 EXPECT_EQ(query.total(), 3);
                 query.close();
             }
         }},
    };
    return cases;
}

class AccentedBookRun : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(AccentedBookRun, HandlesTheWidestAccentedNumbersAndChangesWhatItShould)
{
    AccentedBook book;
    book.start();
    if (HasFatalFailure()) return;
    GetParam().runAndCheck(book);
    EXPECT_TRUE(book.boxes().isEmpty()) << book.boxes().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRun, AccentedBookRun, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                             // gtest parameter names allow only letters, digits and underscores,
                             // so the spaces in the case names are replaced.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

} // namespace
