/*
 * Tests how the search index keeps up with a book's tables. An IndexKeeper is fed by a ChangeFeed,
 * a BookIndexer's isCurrent tells whether the index still matches the tables, and a Searcher reads
 * an IndexFolder. Each fixture test writes book A with two registrations and a catalogue into a
 * temporary directory. It then drives the keeper through checkBooks or feed announcements and
 * calls waitIdle before every search, so the search sees the finished work. The last two tests
 * call the indexer directly: a rebuild killed midway and a truncated database must both still
 * leave a search that answers and a rebuild that repairs it.
 */
#include "FixtureBook.h"

#include <KilledMidway.h>

#include <data/ChangeFeed.h>
#include <search/BookIndexer.h>
#include <search/IndexKeeper.h>
#include <search/Searcher.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

// Builds count registrations numbered N-1 to N-count, all arriving on the same date, whose CIM
// carries word and the running number. For example, count 2 with "régi" gives "régi ügye 1" and
// "régi ügye 2". A count of 0 or less gives an empty list.
std::vector<FixtureRegistration> manyRegistrations(int count, const std::string& word)
{
    std::vector<FixtureRegistration> regs;
    for (int i = 1; i <= count; ++i) {
        regs.push_back({{{"ISZ", "N-" + std::to_string(i)},
                         {"CIM", word + " ügye " + std::to_string(i)},
                         {"ERKDAT", "2026.01.01"}}});
    }
    return regs;
}

// Searches book A only and sorts the hit numbers, so comparisons do not depend on ranking order.
std::vector<std::string> found(const search::IndexKeeper& keeper, const std::string& query)
{
    const search::SearchAnswer answer = keeper.search(QString::fromStdString(query), {"A"});
    std::vector<std::string> out;
    for (const auto& hit : answer.hits)
        out.push_back(hit.number);
    std::sort(out.begin(), out.end());
    return out;
}

// Counts only the subdirectories directly under root, not plain files; the killed-rebuild test
// uses it to tell one index folder from two.
int indexFolders(const std::string& root)
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(root))
        n += e.is_directory();
    return n;
}

class Keeper : public ::testing::Test
{
protected:
    // Every test starts from fresh tables for A, with A-1 about "kerítés" and A-2 about
    // "fakivágás", and a catalogue naming A, none of it indexed yet.
    void SetUp() override
    {
        m_dir = m_tmp.path().toStdString();
        writeBook(m_dir, "A",
                  {{{{"ISZ", "A-1"}, {"CIM", "Levél a kerítés ügyében"}}},
                   {{{"ISZ", "A-2"}, {"CIM", "Kérelem fakivágás ügyében"}}}});
        writeCatalogue(m_dir, {"A"});
    }

    QTemporaryDir m_tmp;
    std::string m_dir;
    // One feed per test: the test announces on it and the keeper built from it picks the changes
    // up.
    data::ChangeFeed m_feed;
};

TEST_F(Keeper, FollowsAModificationThroughTheChangeFeed)
{
    search::IndexKeeper keeper(m_tmp.path(), m_feed);
    // checkBooks starts the first build of A, and waitIdle makes the assertion below see its
    // result.
    keeper.checkBooks({"A"});
    keeper.waitIdle();
    ASSERT_EQ(found(keeper, "kerítés"), std::vector<std::string>{"A-1"});

    // The modification's owner changes the table, commits, then announces.
    modifyRegistration(m_dir, "A", "A-1", {{"CIM", "Levél a járda ügyében"}});
    // The change names book A, the kind, registration A-1 and the CIM field with its old and new
    // text; it is sent only after the table was written, so the keeper can read the new text.
    m_feed.announce({{"A",
                      data::ChangeKind::Modified,
                      "A-1",
                      {{"CIM", "Levél a kerítés ügyében", "Levél a járda ügyében"}},
                      {}}});
    keeper.waitIdle();
    EXPECT_EQ(found(keeper, "járda"), std::vector<std::string>{"A-1"});
    // The old word must be gone, so the update replaced A-1's document instead of adding a second
    // one.
    EXPECT_TRUE(found(keeper, "kerítés").empty());
    // The update recorded the tables it now matches: nothing left to rebuild.
    EXPECT_TRUE(search::BookIndexer(keeper.folder(), m_dir, "A").isCurrent());
}

TEST_F(Keeper, RebuildsABookWhoseTablesWereReplacedBehindIt)
{
    search::IndexKeeper keeper(m_tmp.path(), m_feed);
    keeper.checkBooks({"A"});
    keeper.waitIdle();
    ASSERT_EQ(found(keeper, "fakivágás"), std::vector<std::string>{"A-2"});

    // A restored backup brings other tables; nothing was announced for them.
    QTemporaryDir backup;
    // The backup book has a single registration, A-9, and none of A-1 or A-2.
    writeBook(backup.path().toStdString(), "A", {{{{"ISZ", "A-9"}, {"CIM", "Visszatöltött határozat"}}}});
    for (const char* ending :
         {"_Ikt.dbf", "_Ikt.dbt", "_Ikt_tet.dbf", "_Ikt_all.dbf", "_Ikt_ball.dbf", "_Ikt_ball.dbt"}) {
        const std::string name = std::string("A") + ending;
        // Table endings the backup did not write are skipped, so only files that exist there
        // overwrite A's.
        if (!std::filesystem::exists(backup.path().toStdString() + "/" + name)) continue;
        std::filesystem::copy_file(backup.path().toStdString() + "/" + name, m_dir + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Nothing was announced, yet the indexer sees that the tables differ from the ones its index
    // recorded.
    EXPECT_FALSE(search::BookIndexer(keeper.folder(), m_dir, "A").isCurrent());
    keeper.checkBooks({"A"});
    keeper.waitIdle();
    EXPECT_EQ(found(keeper, "visszatöltött"), std::vector<std::string>{"A-9"});
    EXPECT_TRUE(found(keeper, "fakivágás").empty());
}

TEST_F(Keeper, AFailedUpdateLeavesTheUsersWorkAloneAndRebuilds)
{
    search::IndexKeeper keeper(m_tmp.path(), m_feed);
    // No index yet: the update cannot be applied, so the book is built whole.
    m_feed.announce({{"A", data::ChangeKind::Stored, "A-2", {}, {}}});
    keeper.waitIdle();
    // The whole build also finds A-1, which the announcement did not name.
    EXPECT_EQ(found(keeper, "kerítés"), std::vector<std::string>{"A-1"});
    // A whole-folder restore rebuilds every book of the catalogue.
    m_feed.announce({{"", data::ChangeKind::Restored, "", {}, "mentes.zip"}});
    keeper.waitIdle();
    EXPECT_EQ(found(keeper, "fakivágás"), std::vector<std::string>{"A-2"});
}

TEST(KilledRebuild, LeavesAWorkingSearchAndIsCleanedUpAfterRestart)
{
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    // The first index holds 700 registrations, each containing "régi".
    writeBook(dir, "A", manyRegistrations(700, "régi"));
    const search::IndexFolder folder(dir + "/index");
    search::BookIndexer::Report report;
    ASSERT_TRUE(search::BookIndexer(folder, dir, "A").rebuild(report));

    // The tables change; the rebuild that follows is killed after its first documents.
    std::filesystem::remove(dir + "/A_Ikt.dbf");
    std::filesystem::remove(dir + "/A_Ikt.dbt");
    QTemporaryDir other;
    writeBook(other.path().toStdString(), "A", manyRegistrations(700, "új"));
    std::filesystem::copy_file(other.path().toStdString() + "/A_Ikt.dbf", dir + "/A_Ikt.dbf");
    std::filesystem::copy_file(other.path().toStdString() + "/A_Ikt.dbt", dir + "/A_Ikt.dbt");
    std::mt19937 random(7);
    ASSERT_TRUE(killedMidway(
        [&] {
            search::BookIndexer::Report r;
            // In the child, the progress callback raises SIGKILL as soon as any document is done;
            // pause keeps the child from returning normally should the rebuild end without calling
            // it.
            dbf::ignoreResult(search::BookIndexer(folder, dir, "A")
                                  .rebuild(r,
                                           [](int64_t done, int64_t) {
                                               if (done > 0) raise(SIGKILL);
                                           }),
                              "the process ends inside");
            pause();
        },
        random, 1'000'000, 1000));
    EXPECT_EQ(indexFolders(folder.root()), 2); // the old index and the half new one

    // After the restart: the old index still answers, the book counts as stale, the rebuild
    // replaces it and takes the half one away.
    EXPECT_EQ(search::Searcher(folder).search("régi", {"A"}).hits.size(), 50u);
    search::BookIndexer indexer(folder, dir, "A");
    EXPECT_FALSE(indexer.isCurrent());
    ASSERT_TRUE(indexer.rebuild(report));
    // The finished rebuild replaces the old index and removes the half-built folder, leaving a
    // single folder.
    EXPECT_EQ(indexFolders(folder.root()), 1);
    EXPECT_TRUE(search::Searcher(folder).search("régi", {"A"}).hits.empty());
    EXPECT_EQ(search::Searcher(folder).search("új", {"A"}).matches, 700);
}

TEST(DamagedIndex, IsDiscardedAndRebuilt)
{
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    writeBook(dir, "A", manyRegistrations(20, "kerítés"));
    const search::IndexFolder folder(dir + "/index");
    search::BookIndexer indexer(folder, dir, "A");
    search::BookIndexer::Report report;
    ASSERT_TRUE(indexer.rebuild(report));
    ASSERT_TRUE(indexer.isCurrent());
    // Every file of the database cut to half, as a full disk might leave it.
    for (const auto& e : std::filesystem::directory_iterator(folder.currentPath("A"))) {
        if (e.is_regular_file()) std::filesystem::resize_file(e.path(), e.file_size() / 2);
    }
    // Once cut, the index no longer counts as current, and the searcher names A as unindexed
    // instead of returning an empty answer.
    EXPECT_FALSE(indexer.isCurrent());
    EXPECT_FALSE(search::Searcher(folder).search("kerítés", {"A"}).unindexed.empty());
    ASSERT_TRUE(indexer.rebuild(report));
    EXPECT_EQ(search::Searcher(folder).search("kerítés", {"A"}).matches, 20);
}

} // namespace
