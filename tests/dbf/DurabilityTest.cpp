/*
 * Checks that tables keep committed work and never show half a change when the writer dies, a file
 * operation fails, the disk fills or the power goes. Child processes that append and edit are
 * killed at random moments while the parent reads through a pipe what was committed.
 * FaultyFileSystem fails the k-th changing operation or every one from k on, and CrashFileSystem
 * cuts power at the k-th sync. Several tests run an operation once cleanly to learn its whole
 * result, then move the fault one step later per round until the operation finishes untouched.
 * Each round's reopened snapshot is compared with the earlier content and the whole result, and a
 * reopen is what plays back a journal left beside the table.
 */
#include "TableTestSupport.h"

#include "dbf/CrashFileSystem.h"
#include "dbf/FaultyFileSystem.h"
#include "dbf/Table.h"
#include "dbf/Transaction.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace dbf;
using namespace dbf::test;

namespace {

// Memo content that tells records apart and spans one to several blocks.
std::string memoFor(int64_t n)
{
    // The filler is n*37 mod 1500 copies of one letter picked by n: for n = 41 that is 1517 mod
    // 1500 = 17 copies of p, after the prefix memo 41:.
    std::string memo = "memo " + std::to_string(n) + ":";
    memo.append(size_t(n * 37 % 1500), char('a' + n % 26));
    return memo;
}

// One record's ISZ, FOSZ and CIM texts, its deletion mark and its LEIR memo; the defaulted == lets
// whole snapshots be compared at once.
struct Row
{
    std::string isz;
    int64_t fosz;
    std::string cim;
    bool deleted;
    std::string memo;
    bool operator==(const Row&) const = default;
};

std::vector<Row> snapshot(const Table& table)
{
    // Walks record numbers 1 to physicalCount, so deleted records are included and no tag's order
    // plays a part.
    std::vector<Row> rows;
    const int isz = table.fieldIndex("ISZ"), fosz = table.fieldIndex("FOSZ"), cim = table.fieldIndex("CIM"),
              leir = table.fieldIndex("LEIR");
    for (RecNo r = 1; r <= RecNo(table.physicalCount()); ++r) {
        // Prefixing 0 lets an empty FOSZ read as 0 instead of making stoll throw.
        rows.push_back({table.textAt(r, isz), std::stoll("0" + table.textAt(r, fosz)), table.textAt(r, cim),
                        table.isDeletedAt(r), table.memoAt(r, leir)});
    }
    return rows;
}

std::vector<Row> snapshotOf(const std::string& path)
{
    // A fresh open of the files, so whatever the open does with a journal left by an interrupted
    // change has happened before the rows are read.
    Table table;
    EXPECT_TRUE(table.setFileName(path).isOk());
    table.setTagDefinitions(bookSchema().tags);
    const Result r = table.open();
    EXPECT_TRUE(r) << r.toString();
    return snapshot(table);
}

// The writer run in a child process: appends records (some in batches) and edits earlier ones,
// telling the parent through the pipe what is committed.
[[noreturn]] void runWriter(const std::string& path, int out, unsigned seed)
{
    // The parent passes a different seed each round, so the child's choices vary while the whole
    // test stays repeatable.
    std::mt19937 random(seed);
    Table table;
    EXPECT_TRUE(table.setFileName(path).isOk());
    table.setTagDefinitions(bookSchema().tags);
    // Each failing step ends the child with its own code through _exit, which also skips the
    // static destructors and stdio flushes that belong to the parent's copy of the process; the
    // parent shows that code when the child was not killed.
    if (!table.open()) _exit(2);
    const auto say = [out](const std::string& line) {
        const std::string text = line + "\n";
        // Each message is one whole line; a short write ends the child, since the parent parses
        // the pipe line by line.
        if (write(out, text.data(), text.size()) != ssize_t(text.size())) _exit(3);
    };
    // Numbering continues after the records earlier rounds left, so record n always carries ISZ R
    // followed by n and FOSZ n.
    for (int64_t n = table.physicalCount() + 1;; ++n) {
        // About one loop in four edits a random earlier record. editing is sent before the post
        // and edited after it, so a kill in between leaves the parent accepting either value.
        if (n > 1 && random() % 4 == 0) {
            const RecNo target = RecNo(1 + random() % (n - 1));
            const std::string value = "E" + std::to_string(n);
            say("editing " + std::to_string(target) + " " + value);
            if (!table.setTag("") || !table.gotoRecord(target) || !table.edit() ||
                !table.setText("CIM", value) || !table.post())
                _exit(4);
            say("edited " + std::to_string(target) + " " + value);
        }
        // About one loop in five writes three records, n to n+2, in one batch.
        const bool batch = random() % 5 == 0;
        const int64_t last = batch ? n + 2 : n;
        // A batch also changes an earlier record: it must appear exactly when the batch's records do.
        const RecNo batchTarget = batch && n > 1 ? RecNo(1 + random() % (n - 1)) : NoRecord;
        const std::string batchValue = "B" + std::to_string(last);
        // The batch edit is announced before beginBatch, so the parent knows of it before any part
        // of it can reach the disk.
        if (batchTarget != NoRecord) say("batch " + std::to_string(batchTarget) + " " + batchValue);
        if (batch && !table.beginBatch()) _exit(5);
        if (batchTarget != NoRecord && (!table.setTag("") || !table.gotoRecord(batchTarget) ||
                                        !table.edit() || !table.setText("CIM", batchValue) || !table.post()))
            _exit(8);
        for (int64_t i = n; i <= last; ++i) {
            if (!table.insert() || !table.setText("ISZ", "R" + std::to_string(i)) ||
                !table.setInteger("FOSZ", i) || !table.setMemo("LEIR", memoFor(i)) || !table.post())
                _exit(6);
        }
        if (batch && !table.commitBatch()) _exit(7);
        // Sent only once the post or commitBatch has returned, so every record up to last must
        // survive a kill from here on.
        say("committed " + std::to_string(last));
        // The loop's ++n then starts the next records right after last.
        n = last;
    }
}

TEST(DurabilityTest, CommittedPostsSurviveAKillAtAnyMoment)
{
    TempDir dir;
    const std::string path = dir.file("Crash_Ikt.dbf");
    ASSERT_TRUE(Table::create(path, bookSchema()));
    // A fixed seed keeps the rounds, line counts and delays the same from run to run.
    std::mt19937 random(20240611);
    // Highest record number the parent knows to be committed; after each round it is raised to the
    // count found on disk.
    int64_t committed = 0;
    // CIM values known to be committed, by record; cimInFlight holds edits announced but not yet
    // confirmed, and after a kill a record may show either.
    std::map<RecNo, std::string> cimCommitted;
    std::map<RecNo, std::string> cimInFlight;
    struct BatchEdit
    {
        RecNo target;
        std::string value;
        int64_t last;
    };
    std::optional<BatchEdit> batchInFlight;

    for (int round = 0; round < 30; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            runWriter(path, pipeFds[1], random());
        }
        close(pipeFds[1]);
        FILE* in = fdopen(pipeFds[0], "r");
        // The parent reads 1 to 12 lines and then waits up to 3 ms, so the kill falls at varied
        // points of the writer's work.
        const int wantLines = 1 + int(random() % 12);
        int lines = 0;
        char line[256];
        const auto take = [&](const std::string& text) {
            unsigned long target = 0;
            char value[64] = {};
            long long n = 0;
            if (std::sscanf(text.c_str(), "committed %lld", &n) == 1) {
                committed = n;
                // A batch edit counts as committed only when the commit of the batch's last record
                // is heard.
                if (batchInFlight && batchInFlight->last == n) {
                    cimCommitted[batchInFlight->target] = batchInFlight->value;
                    batchInFlight.reset();
                }
            } else if (std::sscanf(text.c_str(), "batch %lu %63s", &target, value) == 2) {
                // The batch's last record number is read back from the value: B17 gives 17.
                batchInFlight = BatchEdit{RecNo(target), value, std::stoll(std::string(value).substr(1))};
            } else if (std::sscanf(text.c_str(), "editing %lu %63s", &target, value) == 2) {
                cimInFlight[RecNo(target)] = value;
            } else if (std::sscanf(text.c_str(), "edited %lu %63s", &target, value) == 2) {
                cimCommitted[RecNo(target)] = value;
                cimInFlight.erase(RecNo(target));
            }
        };
        while (lines < wantLines && std::fgets(line, sizeof line, in)) {
            take(line);
            ++lines;
        }
        usleep(useconds_t(random() % 3000));
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy whatever it was
        // writing.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A writer that exited by itself failed one of its steps; its exit code names which one.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, code " << WEXITSTATUS(status);
        // Lines written before the kill still sit in the pipe and may report further commits.
        while (std::fgets(line, sizeof line, in))
            take(line);
        fclose(in);

        Table table;
        EXPECT_TRUE(table.setFileName(path).isOk());
        table.setTagDefinitions(bookSchema().tags);
        const Result opened = table.open();
        ASSERT_TRUE(opened) << "round " << round << ": " << opened.toString();
        const int64_t count = table.physicalCount();
        // At least every committed record; at most three more, the size of the largest batch that
        // can be under way at the kill.
        ASSERT_GE(count, committed) << "round " << round << " lost committed records";
        ASSERT_LE(count, committed + 3) << "round " << round;
        const std::vector<Row> rows = snapshot(table);
        for (int64_t i = 1; i <= count; ++i) {
            const Row& row = rows[size_t(i - 1)];
            // Records come in order, so the i-th holds R i, FOSZ i and memoFor(i), whichever round
            // wrote it.
            ASSERT_EQ(row.isz, "R" + std::to_string(i)) << "round " << round;
            ASSERT_EQ(row.fosz, i);
            ASSERT_EQ(row.memo, memoFor(i)) << "round " << round << " record " << i;
            // The batch's target record is judged by whether the batch landed, ahead of the
            // ordinary edit rules below.
            if (batchInFlight && batchInFlight->target == RecNo(i)) {
                // All of a batch or nothing of it: its edit shows exactly when its records do.
                const bool batchLanded = count >= batchInFlight->last;
                const auto done = cimCommitted.find(RecNo(i));
                ASSERT_EQ(row.cim, batchLanded ? batchInFlight->value
                                               : (done == cimCommitted.end() ? std::string() : done->second))
                    << "round " << round << " record " << i;
                // Whatever this record shows now becomes the value later rounds expect.
                cimCommitted[RecNo(i)] = row.cim;
                continue;
            }
            const auto done = cimCommitted.find(RecNo(i));
            const auto flying = cimInFlight.find(RecNo(i));
            // An announced edit that did land is accepted and counts as committed from now on.
            if (flying != cimInFlight.end() && row.cim == flying->second) {
                cimCommitted[RecNo(i)] = row.cim;
                continue;
            }
            // Otherwise the record must show its last committed value, or an empty CIM if it was
            // never edited.
            ASSERT_EQ(row.cim, done == cimCommitted.end() ? std::string() : done->second)
                << "round " << round << " record " << i;
        }
        // Nothing is pending once the files have been checked; the next writer starts from what is
        // on disk.
        cimInFlight.clear();
        batchInFlight.reset();
        // The in-flight records that made it count as committed from now on.
        committed = count;
        // No record is deleted here, so the FOSZ tag must list as many records as the file holds;
        // a tag missing records appended before the kill would count fewer.
        ASSERT_TRUE(table.setTag("FOSZ"));
        ASSERT_EQ(table.recordCount(), count);
        ASSERT_TRUE(table.close());
    }
}

// Whether the .dbf ends right behind its counted records and their end mark.
bool endsAtItsCount(const std::string& path)
{
    // Reads the dBASE header's little-endian fields: the record count at offset 4, the header
    // length at 8 and the record length at 10.
    const std::string bytes = readBytes(path);
    // A file shorter than 32 bytes is too short for all of those header fields.
    if (bytes.size() < 32) return false;
    const auto le = [&](size_t at, int n) {
        uint64_t v = 0;
        for (int i = n; i-- > 0;)
            v = v << 8 | uint8_t(bytes[at + size_t(i)]);
        return v;
    };
    // Header, then count records of the record length, then one byte for the end mark: with a
    // 320-byte header and 5 records of 109 bytes, the file must be 320 + 545 + 1 = 866 bytes long.
    const uint64_t end = le(8, 2) + le(4, 4) * le(10, 2) + 1;
    return bytes.size() == end && bytes.back() == 0x1A;
}

// Sets up a table of four records with memos and record 3 deleted, and keeps its three files'
// bytes and its snapshot, so each try starts from the same files and is judged against the same
// earlier content.
class FaultInjectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file("Fault.dbf");
        ASSERT_TRUE(Table::create(path, bookSchema()));
        Table table;
        EXPECT_TRUE(table.setFileName(path).isOk());
        ASSERT_TRUE(table.open());
        for (int i = 1; i <= 4; ++i) {
            appendRecord(table, "F" + std::to_string(i), i);
            ASSERT_TRUE(table.edit());
            ASSERT_TRUE(table.setMemo("LEIR", memoFor(i)));
            ASSERT_TRUE(table.post());
        }
        ASSERT_TRUE(table.gotoRecord(3));
        ASSERT_TRUE(table.remove());
        ASSERT_TRUE(table.close());
        for (const char* ext : {".dbf", ".dbt", ".mdx"})
            baseline[ext] = readBytes(dir.file(std::string("Fault") + ext));
        before = snapshotOf(path);
    }

    // Rewrites only the three files kept in baseline; any other file in the folder is left as it
    // is.
    void restoreBaseline()
    {
        for (const auto& [ext, bytes] : baseline)
            writeBytes(dir.file("Fault" + ext), bytes);
    }

    // Runs op with the k-th changing file operation failing, for every k until op gets through
    // untouched. After a failure the table must still hold its earlier content, in memory and on
    // disk; after a success the new content. retried: after a failure the same cursor runs op
    // again, which must go through as on an untouched table (what the cursor knows of its files
    // still matches them).
    void checkEveryFailurePoint(const std::string& name, const std::function<Result(Table&)>& op,
                                ErrorCode code, bool retried = false)
    {
        // Filled only when retried: the content op gives on the untouched files, which a retry
        // after a failure must reach too.
        std::vector<Row> whole;
        if (retried) {
            restoreBaseline();
            Table table;
            EXPECT_TRUE(table.setFileName(path).isOk());
            ASSERT_TRUE(table.open(OpenMode::Exclusive));
            ASSERT_TRUE(op(table)) << name;
            ASSERT_TRUE(table.close());
            whole = snapshotOf(path);
        }
        // Each k gets fresh files, a fresh FaultyFileSystem and a fresh cursor, so only the
        // planted failure differs between rounds.
        for (int k = 1; k < 200; ++k) {
            restoreBaseline();
            FaultyFileSystem fs;
            Table table(&fs);
            EXPECT_TRUE(table.setFileName(path).isOk());
            table.setTagDefinitions(bookSchema().tags);
            ASSERT_TRUE(table.open(OpenMode::Exclusive));
            fs.failChangingOperation(k, code);
            const Result result = op(table);
            const bool faulted = fs.faultHappened();
            fs.clearFaults();
            // No fault means op finished before its k-th changing operation: it must then have
            // succeeded, and k above 1 proves it changed something on disk.
            if (!faulted) {
                ASSERT_TRUE(result) << name << ": " << result.toString();
                ASSERT_GT(k, 1) << name << " changed nothing on disk";
                return;
            }
            // A failed op must leave the open cursor reading the earlier content, not its
            // half-made change.
            if (!result && table.isOpen()) {
                EXPECT_EQ(snapshot(table), before) << name << ", failure " << k << ": memory";
            }
            // With faults cleared, the same cursor cancels and runs op again; the files must then
            // equal the clean run's, with no bytes behind the counted records.
            if (retried && !result && table.isOpen()) {
                ASSERT_TRUE(table.cancel());
                const Result again = op(table);
                ASSERT_TRUE(again) << name << ", failure " << k << ", then again: " << again.toString();
                ASSERT_TRUE(table.close());
                EXPECT_EQ(snapshotOf(path), whole) << name << ", failure " << k << ", then again";
                EXPECT_TRUE(endsAtItsCount(path)) << name << ", failure " << k << ", then again";
                continue;
            }
            if (table.isOpen()) {
                if (table.state() != TableState::Browse)
                    dbf::ignoreResult(table.cancel(),
                                      "only drops the unsaved buffer before the files are compared");
                ASSERT_TRUE(table.close()) << name << ", failure " << k;
            }
            const std::vector<Row> after = snapshotOf(path);
            // A reported failure must leave the files as before; a success reported despite the
            // fault must show a change.
            if (!result)
                EXPECT_EQ(after, before) << name << ", failure " << k << ": " << result.toString();
            else
                EXPECT_NE(after, before) << name << ", failure " << k << " was reported as success";
        }
        // Two hundred failure points without op finishing means it never gets through.
        FAIL() << name << " never finished";
    }

    TempDir dir;
    std::string path;
    // File bytes keyed by extension: .dbf, .dbt and .mdx.
    std::map<std::string, std::string> baseline;
    std::vector<Row> before;
};

// Runs every step in order, as a user's sequence of operations would, and gives the first failure.
Result firstFailure(std::initializer_list<Result> steps)
{
    // The steps are the braced list's elements, evaluated left to right before the call, so each
    // one has already run even after an earlier one failed; the loop only picks out the first
    // failure.
    for (const Result& step : steps)
        if (!step) return step;
    // When every step succeeded, a default Result is returned, which the callers treat as success.
    return {};
}

// Returns at the first failing step, leaving the cursor in insert state for the caller to cancel.
Result appendWithMemo(Table& table)
{
    if (Result r = table.insert(); !r) return r;
    if (Result r = table.setText("ISZ", "ÚJ"); !r) return r;
    std::string memo;
    for (int i = 0; i < 1500; ++i)
        memo += "ű"; // 3000 bytes: several memo blocks
    if (Result r = table.setMemo("LEIR", memo); !r) return r;
    return table.post();
}

// Changes a field and a memo of record 2, so both the .dbf and the .dbt are written.
Result editRecord(Table& table)
{
    if (Result r = table.gotoRecord(2); !r) return r;
    if (Result r = table.edit(); !r) return r;
    if (Result r = table.setText("CIM", "más"); !r) return r;
    if (Result r = table.setMemo("LEIR", "új jegyzet"); !r) return r;
    return table.post();
}

// Appends without memos: they take the way without the undo journal.
Result appendPlain(Table& table)
{
    if (Result r = table.insert(); !r) return r;
    if (Result r = table.setText("ISZ", "SIMA"); !r) return r;
    if (Result r = table.setInteger("FOSZ", 90); !r) return r;
    return table.post();
}

// Once beginBatch has succeeded, both appends and commitBatch run even if an earlier one failed.
Result appendPlainBatch(Table& table)
{
    if (Result r = table.beginBatch(); !r) return r;
    return firstFailure({appendPlain(table), appendPlain(table), table.commitBatch()});
}

// Appends are also retried on the same cursor after each failure; DiskFull is planted for the
// batches.
TEST_F(FaultInjectionTest, FailedWritesAndSyncsLeaveTheEarlierContent)
{
    checkEveryFailurePoint("append", appendWithMemo, ErrorCode::IoError, true);
    checkEveryFailurePoint("append without memo", appendPlain, ErrorCode::IoError, true);
    checkEveryFailurePoint("appends in a batch", appendPlainBatch, ErrorCode::DiskFull, true);
    checkEveryFailurePoint("edit", editRecord, ErrorCode::IoError);
    // The tag is cleared before remove; if clearing fails, the operation is reported as an
    // IoError.
    checkEveryFailurePoint(
        "delete", [](Table& t) { return t.setTag("") ? t.remove() : Result(ErrorCode::IoError); },
        ErrorCode::IoError);
    checkEveryFailurePoint(
        "batch",
        [](Table& t) {
            // An append with a memo and an edit inside one batch.
            return firstFailure({t.beginBatch(), appendWithMemo(t), editRecord(t), t.commitBatch()});
        },
        ErrorCode::DiskFull);
    checkEveryFailurePoint(
        "pack", [](Table& t) { return t.pack(); }, ErrorCode::IoError);
}

// The disk goes away in the middle of a change, so nothing can be put back then: the next open
// must find the journal and undo the half-written change. Whatever moment it happens, the table
// holds all of the change or none of it (when the very last step, retiring the journal, cannot be
// made durable, either outcome is possible).
TEST_F(FaultInjectionTest, HalfWrittenChangeIsUndoneAtTheNextOpen)
{
    const std::vector<std::pair<std::string, std::function<Result(Table&)>>> operations = {
        {"append", appendWithMemo},
        {"append without memo", appendPlain},
        {"appends in a batch", appendPlainBatch},
        {"edit", editRecord},
        {"batch", [](Table& t) {
             return firstFailure({t.beginBatch(), appendWithMemo(t), editRecord(t), t.commitBatch()});
         }}};
    for (const auto& [name, op] : operations) {
        // A clean run first gives the whole result to compare against.
        restoreBaseline();
        {
            Table table;
            EXPECT_TRUE(table.setFileName(path).isOk());
            ASSERT_TRUE(table.open());
            // Leaving the block destroys the table, which closes it.
            ASSERT_TRUE(op(table));
        }
        const std::vector<Row> whole = snapshotOf(path);
        for (int k = 1;; ++k) {
            ASSERT_LT(k, 200) << name << " never finished";
            restoreBaseline();
            FaultyFileSystem fs;
            auto table = std::make_unique<Table>(&fs);
            EXPECT_TRUE(table->setFileName(path).isOk());
            table->setTagDefinitions(bookSchema().tags);
            ASSERT_TRUE(table->open());
            // From k on every changing operation fails, so no undo can be written within the
            // process either.
            fs.failChangingOperationsFrom(k);
            const Result result = op(*table);
            const bool faulted = fs.faultHappened();
            // Destroying the table while the faults still hold leaves the files as an ending
            // program would.
            table.reset(); // closing fails too: the program is gone
            if (!faulted) break;
            const std::vector<Row> after = snapshotOf(path);
            // Only the reopen in snapshotOf can repair the files here.
            EXPECT_TRUE(after == before || after == whole)
                << name << ", disk gone at " << k << ": torn change";
            // A success reported to the caller must have reached the disk in full.
            if (result) {
                EXPECT_EQ(after, whole) << name << ", disk gone at " << k;
            }
        }
    }
}

TEST_F(FaultInjectionTest, FullDiskAtSeveralPointsLeavesTheEarlierContent)
{
    // A record of the book takes 109 bytes: the budgets without memos end before, inside and
    // right after the appended record, and inside the header count written last.
    const std::vector<std::tuple<std::string, std::function<Result(Table&)>, std::vector<uint64_t>>> cases = {
        {"append", appendWithMemo, {0, 10, 600, 2000, 3200}},
        {"append without memo", appendPlain, {0, 10, 109, 110, 120, 141}},
        {"appends in a batch", appendPlainBatch, {0, 150, 219, 230}},
    };
    for (const auto& [name, op, budgets] : cases) {
        for (const uint64_t budget : budgets) {
            const std::string where = name + ", budget " + std::to_string(budget);
            restoreBaseline();
            FaultyFileSystem fs;
            Table table(&fs);
            EXPECT_TRUE(table.setFileName(path).isOk());
            table.setTagDefinitions(bookSchema().tags);
            ASSERT_TRUE(table.open());
            // The first budget bytes of writes go through, then DiskFull; a budget of 0 fails the
            // very first write.
            fs.setWriteBudget(budget);
            const Result result = op(table);
            // Each budget is too small for the whole operation, so each run must report DiskFull.
            EXPECT_EQ(result.code(), ErrorCode::DiskFull) << where;
            EXPECT_EQ(snapshot(table), before) << where;
            fs.clearFaults();
            // Cancel drops the unsaved record buffer before the files are closed and compared.
            ASSERT_TRUE(table.cancel());
            ASSERT_TRUE(table.close());
            EXPECT_EQ(snapshotOf(path), before) << where;
            // The failed append must leave no records beyond the header count.
            EXPECT_TRUE(endsAtItsCount(path)) << where;
        }
    }
}

} // namespace

namespace {

// Leaves a change half written with its journal on disk, as a crash in the middle of it would:
// the disk goes away from the k-th changing operation of an edit on.
void leaveInterruptedEdit(const std::string& path, int k)
{
    // The table is destroyed at the return while its disk is still gone, so the edit's journal
    // stays on disk.
    FaultyFileSystem fs;
    Table table(&fs);
    EXPECT_TRUE(table.setFileName(path).isOk());
    table.setTagDefinitions(bookSchema().tags);
    ASSERT_TRUE(table.open());
    fs.failChangingOperationsFrom(k);
    ASSERT_FALSE(editRecord(table));
}

uint64_t fileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Gives 0 also when the file is missing, which the journal checks treat as no journal.
    return error ? 0 : size;
}

// Restores the working folder a test changed.
class WorkingFolder
{
public:
    // The folder current at construction is put back in the destructor, also when an ASSERT ends
    // the test early.
    WorkingFolder() : m_saved(std::filesystem::current_path()) {}
    ~WorkingFolder() { std::filesystem::current_path(m_saved); }
    const std::filesystem::path& saved() const { return m_saved; }

private:
    std::filesystem::path m_saved;
};

} // namespace

// A pack interrupted at any step is completed (or forgotten) before the table is read, whichever
// folder the next program runs in; the reopened table then takes posts into its live files.
TEST_F(FaultInjectionTest, InterruptedPackIsCompletedBeforeTheTableIsRead)
{
    restoreBaseline();
    {
        Table table;
        EXPECT_TRUE(table.setFileName(path).isOk());
        ASSERT_TRUE(table.open(OpenMode::Exclusive));
        // A clean pack gives the packed content; it differs from before because record 3 is
        // deleted in setup.
        ASSERT_TRUE(table.pack());
    }
    const std::vector<Row> packed = snapshotOf(path);
    ASSERT_NE(packed, before);
    const WorkingFolder folder;
    // The faulty pack always runs in the table's folder with a relative name; in the second pass
    // the recovering open runs from the saved folder with the full path, so completing the pack
    // cannot depend on the working folder.
    for (const bool fromAnotherFolder : {false, true}) {
        for (int k = 1;; ++k) {
            ASSERT_LT(k, 200) << "pack never finished";
            restoreBaseline();
            std::filesystem::current_path(dir.path());
            bool faulted = false;
            {
                // The table is destroyed at the block's end with the faults still in place, as the
                // program would end at that point.
                FaultyFileSystem fs;
                Table table(&fs);
                EXPECT_TRUE(table.setFileName("Fault.dbf").isOk());
                ASSERT_TRUE(table.open(OpenMode::Exclusive));
                fs.failChangingOperationsFrom(k);
                dbf::ignoreResult(
                    table.pack(),
                    "the planted fault makes it fail; what the files hold afterwards is checked below");
                faulted = fs.faultHappened();
            }
            if (fromAnotherFolder) std::filesystem::current_path(folder.saved());
            const std::string where = (fromAnotherFolder ? "from another folder" : "from the same folder") +
                                      std::string(", disk gone at ") + std::to_string(k);
            Table table;
            EXPECT_TRUE(table.setFileName(fromAnotherFolder ? path : "Fault.dbf").isOk());
            table.setTagDefinitions(bookSchema().tags);
            const Result opened = table.open();
            ASSERT_TRUE(opened) << where << ": " << opened.toString();
            std::vector<Row> rows = snapshot(table);
            // Either the old records or the packed ones, never a mix.
            EXPECT_TRUE(rows == before || rows == packed) << where;
            ASSERT_TRUE(table.insert());
            ASSERT_TRUE(table.setText("ISZ", "UTANA"));
            ASSERT_TRUE(table.setMemo("LEIR", memoFor(77)));
            ASSERT_TRUE(table.post()) << where;
            ASSERT_TRUE(table.close());
            // The new record's FOSZ was never set, so it reads as 0, and its CIM is empty.
            rows.push_back({"UTANA", 0, "", false, memoFor(77)});
            EXPECT_EQ(snapshotOf(path), rows) << where << ": the post went astray";
            // The folder goes back before the next round; the loop ends after the first round in
            // which the pack finished without a fault.
            std::filesystem::current_path(folder.saved());
            if (!faulted) break;
        }
    }
}

// A journal only ever plays back onto the table it was written for.
TEST_F(FaultInjectionTest, JournalIsTiedToItsTable)
{
    const std::string journal = dir.file("Fault.jnl");
    const auto interrupted = [&] {
        restoreBaseline();
        // An edit stopped from its ninth changing operation on leaves a journal; the assertion
        // makes sure one exists.
        leaveInterruptedEdit(path, 9);
        ASSERT_GT(fileSize(journal), 0u) << "no interrupted change to work with";
    };
    // A new table of the same name does not inherit the old one's journal.
    interrupted();
    // The table's files go but its journal stays; a new empty table takes the same name.
    for (const char* ext : {".dbf", ".dbt", ".mdx"})
        std::filesystem::remove(dir.file(std::string("Fault") + ext));
    ASSERT_TRUE(Table::create(path, bookSchema()));
    {
        Table table;
        EXPECT_TRUE(table.setFileName(path).isOk());
        ASSERT_TRUE(table.open());
        appendRecord(table, "UJ", 1);
    }
    // Only the new record shows, so the old journal was not played onto it.
    std::vector<Row> rows = snapshotOf(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].isz, "UJ");

    // A journal beside a table of other fields (copied, or left from a table long gone) is not
    // played back onto it.
    interrupted();
    const std::string other = dir.file("Other.dbf");
    TableSchema otherSchema = bookSchema();
    // A longer third field gives Other a different layout from the journal's table.
    otherSchema.fields[2].length = 40;
    ASSERT_TRUE(Table::create(other, otherSchema));
    {
        Table table;
        EXPECT_TRUE(table.setFileName(other).isOk());
        ASSERT_TRUE(table.open());
        appendRecord(table, "MAS", 2, "cím");
    }
    const std::string otherBytes = readBytes(other);
    // The journal, copied under Other's name, now sits beside a table of other fields.
    std::filesystem::copy_file(journal, dir.file("Other.jnl"));
    rows = snapshotOf(other);
    EXPECT_EQ(readBytes(other), otherBytes) << "a foreign journal was played back";

    // Renaming would part the table from its journal: refused until an open completes the change.
    interrupted();
    Table table;
    EXPECT_TRUE(table.setFileName(path).isOk());
    // Before any open has completed the change, rename is refused with FileLocked and the files
    // stay where they are.
    EXPECT_EQ(table.rename("Renamed").code(), ErrorCode::FileLocked);
    EXPECT_TRUE(std::filesystem::exists(path));
    // This open plays the journal back and gives the earlier content; after it, rename goes
    // through.
    EXPECT_EQ(snapshotOf(path), before);
    EXPECT_TRUE(table.rename("Renamed"));
    EXPECT_EQ(snapshotOf(dir.file("Renamed.dbf")), before);
}

// When a change fails and even putting it back fails, only the journal knows the way back: the
// table must not write again (a new journal would replace the only undo copy) until a reopen
// has played it back.
TEST_F(FaultInjectionTest, TableRefusesWritesAfterAFailedUndoUntilReopened)
{
    // Failure points 7, 9 and 10 of an edit of record 2.
    for (const int k : {7, 9, 10}) {
        restoreBaseline();
        FaultyFileSystem fs;
        auto table = std::make_unique<Table>(&fs);
        EXPECT_TRUE(table->setFileName(path).isOk());
        table->setTagDefinitions(bookSchema().tags);
        ASSERT_TRUE(table->open());
        fs.failChangingOperationsFrom(k);
        ASSERT_FALSE(editRecord(*table));
        // The disk works again, yet the cursor must not write until it is reopened.
        fs.clearFaults();
        ASSERT_TRUE(table->cancel());
        ASSERT_TRUE(table->gotoRecord(4));
        // Both an edit and a delete of record 4 are refused with IoError.
        EXPECT_EQ(table->edit().code(), ErrorCode::IoError) << "disk gone at " << k;
        EXPECT_EQ(table->remove().code(), ErrorCode::IoError) << "disk gone at " << k;
        EXPECT_TRUE(table->close());
        // The same cursor reopens the files, which plays the journal back.
        ASSERT_TRUE(table->open()) << "a reopen plays the journal back";
        EXPECT_EQ(snapshot(*table), before) << "disk gone at " << k;
        ASSERT_TRUE(table->gotoRecord(4));
        ASSERT_TRUE(table->remove()) << "writable again";
        table.reset();
        // Record 4 is the fourth row, now deleted.
        EXPECT_TRUE(snapshotOf(path)[3].deleted);
    }
}

// A transaction over two tables fails at every step in turn (one failure, or the disk gone from
// then on): afterwards both tables hold all of it or none of it, in memory and after a reopen.
TEST_F(FaultInjectionTest, TransactionOverTwoTablesIsAllOrNothing)
{
    const std::string items = dir.file("Tetel.dbf");
    // A second table with the book's fields and two records.
    ASSERT_TRUE(Table::create(items, bookSchema()));
    {
        Table table;
        EXPECT_TRUE(table.setFileName(items).isOk());
        ASSERT_TRUE(table.open());
        appendRecord(table, "T1", 1);
        appendRecord(table, "T2", 2);
    }
    std::map<std::string, std::string> itemBaseline;
    for (const char* ext : {".dbf", ".dbt", ".mdx"})
        itemBaseline[ext] = readBytes(dir.file(std::string("Tetel") + ext));
    const std::vector<Row> itemsBefore = snapshotOf(items);
    const auto restoreBoth = [&] {
        restoreBaseline();
        for (const auto& [ext, bytes] : itemBaseline)
            writeBytes(dir.file("Tetel" + ext), bytes);
    };
    // One transaction over both tables: an append and an edit in the book, then an append and a
    // delete of record 1 in the other; it returns at the first failing step without reaching
    // commit.
    const auto change = [](Table& book, Table& lines) -> Result {
        Transaction tx;
        if (Result r = tx.add(book); !r) return r;
        if (Result r = tx.add(lines); !r) return r;
        if (Result r = appendWithMemo(book); !r) return r;
        if (Result r = editRecord(book); !r) return r;
        if (Result r = appendWithMemo(lines); !r) return r;
        if (Result r = lines.gotoRecord(1); !r) return r;
        if (Result r = lines.remove(); !r) return r;
        return tx.commit();
    };
    const auto openBoth = [&](FileSystem* fs, std::unique_ptr<Table>& book, std::unique_ptr<Table>& lines) {
        book = std::make_unique<Table>(fs);
        lines = std::make_unique<Table>(fs);
        EXPECT_TRUE(book->setFileName(path).isOk());
        EXPECT_TRUE(lines->setFileName(items).isOk());
        ASSERT_TRUE(book->open());
        ASSERT_TRUE(lines->open());
    };
    restoreBoth();
    {
        std::unique_ptr<Table> book, lines;
        // The clean run passes no file system.
        openBoth(nullptr, book, lines);
        ASSERT_TRUE(change(*book, *lines));
    }
    const std::vector<Row> bookWhole = snapshotOf(path), itemsWhole = snapshotOf(items);
    ASSERT_NE(itemsWhole, itemsBefore);

    // First one failure at step k, then the disk gone from step k on.
    for (const bool diskGone : {false, true}) {
        for (int k = 1;; ++k) {
            ASSERT_LT(k, 300) << "the transaction never finished";
            restoreBoth();
            FaultyFileSystem fs;
            std::unique_ptr<Table> book, lines;
            openBoth(&fs, book, lines);
            if (diskGone)
                fs.failChangingOperationsFrom(k);
            else
                fs.failChangingOperation(k);
            const Result result = change(*book, *lines);
            const bool faulted = fs.faultHappened();
            const std::string where = std::string(diskGone ? "disk gone at " : "failure ") +
                                      std::to_string(k) + ": " + result.toString();
            // Only with a single failure is the in-memory content checked: both cursors must again
            // show their earlier records.
            if (!diskGone && !result) {
                EXPECT_EQ(snapshot(*book), before) << where << ": memory";
                EXPECT_EQ(snapshot(*lines), itemsBefore) << where << ": memory";
            }
            // In the first pass the faults are cleared so the tables close normally; in the
            // second, closing fails too.
            if (!diskGone) fs.clearFaults();
            book.reset();
            lines.reset();
            const std::vector<Row> bookAfter = snapshotOf(path), itemsAfter = snapshotOf(items);
            // Reopened, both tables together must hold none of the transaction or all of it.
            const bool none = bookAfter == before && itemsAfter == itemsBefore;
            const bool all = bookAfter == bookWhole && itemsAfter == itemsWhole;
            EXPECT_TRUE(none || all) << where << ": half a transaction";
            if (result) {
                EXPECT_TRUE(all) << where << ": reported as committed";
            }
            // A failure reported while the disk still worked afterwards must leave nothing of the
            // transaction.
            if (!result && !diskGone) {
                EXPECT_TRUE(none) << where << ": reported as failed";
            }
            // The loop ends after the first k that the transaction passes without a fault.
            if (!faulted) break;
        }
    }
}

// The writer of the transaction test: each transaction appends record n to both tables and
// changes an earlier record of the second; the parent hears what is committed.
[[noreturn]] void runTransactionWriter(const std::string& book, const std::string& items, int out,
                                       unsigned seed)
{
    std::mt19937 random(seed);
    Table a, b;
    EXPECT_TRUE(a.setFileName(book).isOk());
    EXPECT_TRUE(b.setFileName(items).isOk());
    if (!a.open() || !b.open()) _exit(2);
    // n continues after what earlier rounds left in the first table.
    for (int64_t n = a.physicalCount() + 1;; ++n) {
        Transaction tx;
        if (!tx.add(a) || !tx.add(b)) _exit(3);
        for (Table* table : {&a, &b}) {
            if (!table->insert() || !table->setText("ISZ", "R" + std::to_string(n)) ||
                !table->setInteger("FOSZ", n) || !table->setMemo("LEIR", memoFor(n)) || !table->post())
                _exit(4);
        }
        // The second table also gets T followed by n written into a random earlier record's CIM,
        // inside the same transaction.
        if (n > 1 && (!b.gotoRecord(RecNo(1 + random() % (n - 1))) || !b.edit() ||
                      !b.setText("CIM", "T" + std::to_string(n)) || !b.post()))
            _exit(5);
        if (!tx.commit()) _exit(6);
        const std::string text = "committed " + std::to_string(n) + "\n";
        // Sent only after commit has returned.
        if (write(out, text.data(), text.size()) != ssize_t(text.size())) _exit(7);
    }
}

TEST(DurabilityTest, TransactionsSurviveAKillAllOrNothing)
{
    TempDir dir;
    const std::string book = dir.file("Konyv.dbf"), items = dir.file("Tetel.dbf");
    ASSERT_TRUE(Table::create(book, bookSchema()));
    ASSERT_TRUE(Table::create(items, bookSchema()));
    std::mt19937 random(20261215);
    int64_t committed = 0;
    for (int round = 0; round < 25; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            runTransactionWriter(book, items, pipeFds[1], random());
        }
        close(pipeFds[1]);
        FILE* in = fdopen(pipeFds[0], "r");
        // The parent reads 1 to 8 lines, then waits up to 4 ms before the kill.
        const int wantLines = 1 + int(random() % 8);
        char line[128];
        long long n = 0;
        for (int lines = 0; lines < wantLines && std::fgets(line, sizeof line, in); ++lines) {
            if (std::sscanf(line, "committed %lld", &n) == 1) committed = n;
        }
        usleep(useconds_t(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, code " << WEXITSTATUS(status);
        while (std::fgets(line, sizeof line, in)) {
            if (std::sscanf(line, "committed %lld", &n) == 1) committed = n;
        }
        fclose(in);

        const std::vector<Row> a = snapshotOf(book), b = snapshotOf(items);
        // Both tables must hold the same number of records, since each transaction appends one to
        // each.
        ASSERT_EQ(a.size(), b.size()) << "round " << round << ": half a transaction";
        ASSERT_GE(int64_t(a.size()), committed) << "round " << round << " lost a committed transaction";
        // At most one transaction beyond those heard committed may have landed.
        ASSERT_LE(int64_t(a.size()), committed + 1) << "round " << round;
        for (size_t i = 0; i < a.size(); ++i) {
            const int64_t n = int64_t(i) + 1;
            for (const Row* row : {&a[i], &b[i]}) {
                ASSERT_EQ(row->isz, "R" + std::to_string(n)) << "round " << round;
                ASSERT_EQ(row->memo, memoFor(n)) << "round " << round << " record " << n;
            }
            // The second table's edits come from the transactions that were kept, never later ones.
            if (!b[i].cim.empty()) {
                // T17 gives 17, which must not exceed the record count: an edit of transaction 17
                // shows only together with its records.
                ASSERT_LE(std::stoll(b[i].cim.substr(1)), int64_t(a.size())) << "round " << round;
            }
        }
        // What is on disk counts as committed from now on.
        committed = int64_t(a.size());
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // No file with .sjnl in its name may remain after the reopens above.
        for (const std::string& name : names)
            EXPECT_EQ(name.find(".sjnl"), std::string::npos)
                << "round " << round << ": " << name << " left behind";
    }
}

// The power fails at every sync point of each operation in turn, with the unsynced writes landing
// in several random subsets and the folder entries made since the last folder fsync lost from a
// random point on. After a reopen every table holds all of the operation or none of it, and its
// tags agree with its records.
TEST_F(FaultInjectionTest, PowerCutAtAnySyncPointLeavesWholeTables)
{
    const std::string items = dir.file("Tetel.dbf");
    ASSERT_TRUE(Table::create(items, bookSchema()));
    {
        Table table;
        EXPECT_TRUE(table.setFileName(items).isOk());
        ASSERT_TRUE(table.open());
        appendRecord(table, "T1", 1);
    }
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files[entry.path().string()] = readBytes(entry.path().string());
    // Removes files the setup did not have, such as journals, then rewrites every kept file.
    const auto restoreAll = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (!files.count(entry.path().string())) std::filesystem::remove(entry.path());
        for (const auto& [name, bytes] : files)
            writeBytes(name, bytes);
    };
    const std::vector<Row> itemsBefore = snapshotOf(items);
    const std::vector<std::pair<std::string, std::function<Result(Table&, Table&)>>> operations = {
        {"append", [](Table& book, Table&) { return appendWithMemo(book); }},
        {"append without memo", [](Table& book, Table&) { return appendPlain(book); }},
        {"appends in a batch", [](Table& book, Table&) { return appendPlainBatch(book); }},
        {"edit", [](Table& book, Table&) { return editRecord(book); }},
        {"batch",
         [](Table& book, Table&) {
             return firstFailure(
                 {book.beginBatch(), appendWithMemo(book), editRecord(book), book.commitBatch()});
         }},
        {"pack", [](Table& book, Table&) { return book.pack(); }},
        {"empty", [](Table& book, Table&) { return book.empty(); }},
        {"transaction",
         [](Table& book, Table& lines) {
             Transaction tx;
             if (Result r = tx.add(book); !r) return r;
             if (Result r = tx.add(lines); !r) return r;
             return firstFailure(
                 {appendWithMemo(book), appendWithMemo(lines), lines.first(), lines.remove(), tx.commit()});
         }},
    };
    for (const auto& [name, op] : operations) {
        restoreAll();
        {
            Table book, lines;
            EXPECT_TRUE(book.setFileName(path).isOk());
            EXPECT_TRUE(lines.setFileName(items).isOk());
            // The book is opened exclusively for every operation, pack and empty included.
            ASSERT_TRUE(book.open(OpenMode::Exclusive));
            ASSERT_TRUE(lines.open());
            ASSERT_TRUE(op(book, lines)) << name;
        }
        const std::vector<Row> bookWhole = snapshotOf(path), itemsWhole = snapshotOf(items);
        bool finished = false;
        for (int k = 1; !finished; ++k) {
            ASSERT_LT(k, 100) << name << " never finished";
            // Four seeds per sync point pick different subsets of unsynced writes and lost folder
            // entries.
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                restoreAll();
                // k stays below 100 and 7919 is larger, so seed*7919+k differs for every seed and
                // k.
                CrashFileSystem fs(seed * 7919 + uint32_t(k));
                Result result;
                {
                    Table book(&fs), lines(&fs);
                    EXPECT_TRUE(book.setFileName(path).isOk());
                    EXPECT_TRUE(lines.setFileName(items).isOk());
                    ASSERT_TRUE(book.open(OpenMode::Exclusive));
                    ASSERT_TRUE(lines.open());
                    fs.crashAtSync(k);
                    result = op(book, lines);
                }
                // No crash means the operation passed all its sync points before k, so it must
                // have succeeded and no later k is needed.
                if (!fs.crashed()) {
                    ASSERT_TRUE(result) << name << ": " << result.toString();
                    finished = true;
                    break;
                }
                const std::string where =
                    name + ", power cut at sync " + std::to_string(k) + ", seed " + std::to_string(seed);
                Table book, lines;
                EXPECT_TRUE(book.setFileName(path).isOk());
                // Tag definitions are given to the book only, before its open.
                book.setTagDefinitions(bookSchema().tags);
                EXPECT_TRUE(lines.setFileName(items).isOk());
                const Result opened = book.open();
                ASSERT_TRUE(opened) << where << ": " << opened.toString();
                ASSERT_TRUE(lines.open()) << where;
                const std::vector<Row> bookRows = snapshot(book), itemRows = snapshot(lines);
                const bool none = bookRows == before && itemRows == itemsBefore;
                const bool all = bookRows == bookWhole && itemRows == itemsWhole;
                EXPECT_TRUE(none || all) << where;
                EXPECT_TRUE(endsAtItsCount(path)) << where << ": records left behind the count";
                // Tags built from or read with the records agree with them.
                ASSERT_TRUE(book.setTag("FOSZ"));
                // -1 lies below every FOSZ value stored here, so the first record passes.
                int64_t live = 0, last = -1;
                for (const Row& row : bookRows)
                    live += row.deleted ? 0 : 1;
                // Under the FOSZ tag exactly the live records are counted, and their FOSZ values
                // must ascend.
                EXPECT_EQ(book.recordCount(), live) << where;
                for (Result moved = book.first(); moved && !book.eof(); moved = book.next()) {
                    EXPECT_LE(last, book.integer("FOSZ")) << where;
                    last = book.integer("FOSZ");
                }
            }
        }
    }
}

// The power fails while one writer appends records (at every sync point, so also between the
// records and their count) and another writer has the table open all along: it then appends to
// whatever the crash left, and after a reopen the table holds the first writer's records whole or
// not at all, the second writer's record, and nothing behind them.
TEST_F(FaultInjectionTest, PowerCutDuringAppendsThenAnotherWriterAppends)
{
    // The whole result: the earlier records plus the two SIMA records of appendPlainBatch.
    std::vector<Row> whole = before;
    for (int i = 0; i < 2; ++i)
        whole.push_back({"SIMA", 90, "", false, ""});
    bool finished = false;
    for (int k = 1; !finished; ++k) {
        ASSERT_LT(k, 20) << "the appends never finished";
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            const std::string where =
                "power cut at sync " + std::to_string(k) + ", seed " + std::to_string(seed);
            restoreBaseline();
            // The other writer opens on the real file system before the crash and stays open
            // through it.
            Table other;
            EXPECT_TRUE(other.setFileName(path).isOk());
            ASSERT_TRUE(other.open());
            // k stays below 20, so seed*104729+k differs for every seed and k.
            CrashFileSystem fs(seed * 104729 + uint32_t(k));
            Result result;
            {
                Table writer(&fs);
                EXPECT_TRUE(writer.setFileName(path).isOk());
                ASSERT_TRUE(writer.open());
                fs.crashAtSync(k);
                result = appendPlainBatch(writer);
            }
            if (!fs.crashed()) {
                ASSERT_TRUE(result) << result.toString();
                finished = true;
                break;
            }
            const auto appendOther = [&] {
                if (Result r = other.insert(); !r) return r;
                if (Result r = other.setText("ISZ", "MASIK"); !r) return r;
                if (Result r = other.setInteger("FOSZ", 91); !r) return r;
                return other.post();
            };
            Result appended = appendOther();
            // FileLocked when the crashed writer's count landed; the other writer then drops its
            // insert and refreshes before trying again.
            if (appended.code() == ErrorCode::FileLocked) {
                // The crashed writer's count landed: the other writer has to take it in first.
                ASSERT_TRUE(other.cancel());
                ASSERT_TRUE(other.refresh()) << where;
                appended = appendOther();
            }
            ASSERT_TRUE(appended) << where << ": " << appended.toString();
            // The count the other writer ends with must equal the record count a fresh open finds.
            const int64_t seen = other.physicalCount();
            ASSERT_TRUE(other.close());
            std::vector<Row> rows = snapshotOf(path);
            ASSERT_EQ(int64_t(rows.size()), seen) << where;
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.back(), (Row{"MASIK", 91, "", false, ""})) << where;
            rows.pop_back();
            // Below the other writer's record, the first writer's appends are either all there or
            // none of them are.
            EXPECT_TRUE(rows == before || rows == whole) << where;
            EXPECT_TRUE(endsAtItsCount(path)) << where << ": records left behind the count";
        }
    }
}

// Undoing a failed change puts back only what that change wrote: memos another writer appended
// since this cursor read the table stay.
TEST_F(FaultInjectionTest, UndoLeavesAnotherWritersMemosAlone)
{
    // Failure points 5 to 7 of the stale cursor's post.
    for (int k = 5; k <= 7; ++k) {
        restoreBaseline();
        FaultyFileSystem fs;
        // Opened before the other writer's memo, so what it knows of the memo file is out of date.
        Table stale(&fs);
        EXPECT_TRUE(stale.setFileName(path).isOk());
        ASSERT_TRUE(stale.open());
        {
            Table other;
            EXPECT_TRUE(other.setFileName(path).isOk());
            ASSERT_TRUE(other.open());
            ASSERT_TRUE(other.setTag(""));
            // Edits the current record after clearing the tag; the check below expects the memo on
            // record 1.
            ASSERT_TRUE(other.edit());
            ASSERT_TRUE(other.setMemo("LEIR", "from the other writer"));
            ASSERT_TRUE(other.post());
        }
        ASSERT_TRUE(stale.setTag(""));
        ASSERT_TRUE(stale.gotoRecord(2));
        ASSERT_TRUE(stale.edit());
        ASSERT_TRUE(stale.setText("CIM", "más"));
        // Planted after the edit buffer is set, so only the post's changing operations count.
        fs.failChangingOperation(k);
        EXPECT_FALSE(stale.post()) << "failure " << k;
        ASSERT_TRUE(stale.cancel());
        ASSERT_TRUE(stale.close());
        const std::vector<Row> rows = snapshotOf(path);
        // The other writer's memo on record 1 survives the undo, and record 2 is as before.
        EXPECT_EQ(rows[0].memo, "from the other writer") << "failure " << k;
        EXPECT_EQ(rows[1], before[1]) << "failure " << k;
    }
}
