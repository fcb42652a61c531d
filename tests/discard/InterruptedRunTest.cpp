/*
 * Cuts the power at each successive sync of an automatic discard run and checks the files left on
 * disk. A pristine book of 14 registrations and an empty log is made once. For each k, the book is
 * copied, opened through a CrashFileSystem set to fail at sync k, and run. It is then reopened
 * from disk to check that marks and the log row agree, and run again to finish the work. The loop
 * stops at the first k where the run completes without a cut.
 */
#include "discard/AutomaticDiscard.h"

#include "data/BookLayout.h"
#include "data/TableCatalogue.h"
#include "dbf/CrashFileSystem.h"
#include "dbf/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using discard::AutomaticDiscard;

// Seven odd registrations are due; one of them, 13, is marked beforehand, which leaves 6 for a run
// to mark.
constexpr int Registrations = 14;

// Registrations 1..14; the odd ones are due under "1 év" on 2009.02.10, 13 was marked before.
bool due(int main)
{
    return main % 2 == 1;
}

// Opens both files through the given file system; a null one is used when building the book and
// when rereading it after a cut.
struct Book
{
    dbf::Table registrations, log;
    Book(dbf::FileSystem* fs, const QString& dir) : registrations(fs), log(fs)
    {
        EXPECT_TRUE(registrations.setFileName(QDir(dir).filePath("ADO_Ikt.dbf").toStdString()).isOk());
        // Tags are set before open so the indexes match the layout.
        registrations.setTagDefinitions(data::BookLayout::registrations().tags);
        EXPECT_TRUE(log.setFileName(QDir(dir).filePath("S_naplo.DBF").toStdString()).isOk());
        log.setTagDefinitions(data::TableCatalogue::find("tbl_S_Naplo")->schema.tags);
    }
    dbf::Result open()
    {
        dbf::Result result = registrations.open();
        if (result) result = log.open();
        return result;
    }
    // Marks by registration (main number), as stored.
    std::map<int64_t, std::string> marks()
    {
        // Keyed by FOSZ, which holds the main number as an integer.
        std::map<int64_t, std::string> out;
        for (dbf::RecNo record = 1; record <= dbf::RecNo(registrations.physicalCount()); ++record)
            out[std::stoll(registrations.textAt(record, registrations.fieldIndex("FOSZ")))] =
                registrations.textAt(record, registrations.fieldIndex("SVE"));
        return out;
    }
};

void createBook(const QString& dir)
{
    ASSERT_TRUE(
        dbf::Table::create(QDir(dir).filePath("ADO_Ikt.dbf").toStdString(), data::BookLayout::registrations())
            .isOk());
    ASSERT_TRUE(dbf::Table::create(QDir(dir).filePath("S_naplo.DBF").toStdString(),
                                   data::TableCatalogue::find("tbl_S_Naplo")->schema)
                    .isOk());
    Book book(nullptr, dir);
    ASSERT_TRUE(book.open().isOk());
    for (int main = 1; main <= Registrations; ++main) {
        dbf::Table& ikt = book.registrations;
        ASSERT_TRUE(ikt.append().isOk());
        // 1000000 + main, minus its first digit, pads to six digits: main 7 gives "000007".
        EXPECT_TRUE(
            ikt.setText("ISZ", "ADO-" + std::to_string(1000000 + main).substr(1) + "-0000000-2009").isOk());
        EXPECT_TRUE(ikt.setInteger("FOSZ", main).isOk());
        EXPECT_TRUE(ikt.setText("MIDO", "1 év").isOk());
        // 2007.06.01 is far more than 365 days before 2009.02.10, whereas 2008.12.01 is only 71
        // days before it (30 + 31 + 10).
        EXPECT_TRUE(ikt.setText("IRLEAD", due(main) ? "2007.06.01" : "2008.12.01").isOk());
        if (main == 13) {
            EXPECT_TRUE(ikt.setLogical("SVE", true).isOk());
        }
        ASSERT_TRUE(ikt.post().isOk());
    }
}

void copyFolder(const QString& from, const QString& to)
{
    // Each attempt starts from the pristine files.
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)));
}

// A power cut at any moment of a run leaves every registration marked or not, and the log row (or
// its absence) counting exactly the marks stored; a second run completes the work without marking
// anything twice.
TEST(InterruptedRunTest, APowerCutLeavesMarksAndTheLogInStep)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString pristine = temp.filePath("pristine"), work = temp.filePath("work");
    QDir().mkpath(pristine);
    createBook(pristine);
    // Passed unopened; this test gives run the 365 days directly and never calls check.
    dbf::Table unusedRetention;

    bool finished = false;
    bool sawPartRun = false; // a cut between batches, with some marks stored and logged
    // The cap of 199 only bounds the loop; a k beyond the last sync of a full run ends it.
    for (int k = 1; k < 200 && !finished; ++k) {
        SCOPED_TRACE("power cut at sync " + std::to_string(k));
        copyFolder(pristine, work);
        {
            // A different seed for each cut point.
            dbf::CrashFileSystem fs(uint32_t(k) * 7919);
            Book book(&fs, work);
            ASSERT_TRUE(book.open().isOk());
            // The cut is armed after opening, so opening itself always succeeds.
            fs.crashAtSync(k);
            AutomaticDiscard run(book.registrations, unusedRetention, book.log, &fs, 2);
            const dbf::Result result =
                run.run("1 év", 365, AutomaticDiscard::Reference::Archive, "ADO", QDate(2009, 2, 10), {});
            // No cut means the whole run finished and marked all six.
            if (!fs.crashed()) {
                ASSERT_TRUE(result.isOk()) << result.toString();
                EXPECT_EQ(run.counters().marked, 6);
                finished = true;
            }
        }
        // The crashing file system went out of scope above; this reads what actually reached the
        // disk.
        Book book(nullptr, work);
        ASSERT_TRUE(book.open().isOk());
        int64_t marked = 0;
        for (const auto& [main, mark] : book.marks()) {
            // Registrations that are not due, and 13, must be exactly as created.
            if (main == 13 || !due(int(main))) {
                EXPECT_EQ(mark, main == 13 ? "T" : "") << main;
                continue;
            }
            EXPECT_TRUE(mark == "T" || mark.empty()) << main << ": " << mark;
            marked += mark == "T" ? 1 : 0;
        }
        // A run writes at most one log row, so after a cut there is either none or the one being
        // counted.
        ASSERT_LE(book.log.physicalCount(), 1);
        const int64_t logged =
            book.log.physicalCount() == 0 ? 0 : std::stoll(book.log.textAt(1, book.log.fieldIndex("DB")));
        // Whatever the cut, the count logged must equal the marks stored.
        EXPECT_EQ(marked, logged);
        sawPartRun = sawPartRun || (marked > 0 && marked < 6);

        AutomaticDiscard again(book.registrations, unusedRetention, book.log, nullptr, 2);
        ASSERT_TRUE(
            again.run("1 év", 365, AutomaticDiscard::Reference::Archive, "ADO", QDate(2009, 2, 10), {})
                .isOk());
        // The second run marks only what the first left undone, and counts the first run's marks
        // and 13 as already marked.
        EXPECT_EQ(again.counters().marked, 6 - marked);
        EXPECT_EQ(again.counters().alreadyMarked, marked + 1);
    }
    EXPECT_TRUE(finished);
    // At least one cut must have fallen with some but not all of the six marks stored.
    EXPECT_TRUE(sawPartRun);
}

} // namespace
