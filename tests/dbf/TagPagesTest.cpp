// The production index follows every commit in place: a long random mix of changes leaves in the
// .mdx exactly the orders built from the records, the file stays walkable by other dBase readers,
// closing does not rewrite it, and a power cut at any sync point never leaves an index that is
// believed but wrong.
#include "TableTestSupport.h"
#include "dbf/CrashFileSystem.h"
#include "dbf/MdxFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace dbf;
using namespace dbf::test;
namespace fsys = std::filesystem;

namespace {

// Long text keys make small nodes (15 keys), so a few thousand records grow trees of three levels
// and every change splits or empties nodes often.
TableSchema tagSchema()
{
    TableSchema schema;
    schema.fields = {{"NEV", FieldType::Character, 60, 0},
                     {"SZAM", FieldType::Numeric, 8, 0},
                     {"DATUM", FieldType::Character, 10, 0},
                     {"ORA", FieldType::Character, 5, 0}};
    schema.tags = {{"NEV", {"NEV"}}, {"SZAM", {"SZAM"}}, {"DATIDO", {"DATUM", "ORA"}}};
    return schema;
}

// Names with many repeats, letter case and the Hungarian letters that collation orders apart from
// their bytes.
std::string randomName(std::mt19937& rng)
{
    static const std::vector<std::string> stems = {"Ábel", "abel", "Öböl", "Ő",  "Zsófia", "Cs",
                                                   "cz",   "Tóth", "toth", "Űr", "ur",     "Lajos"};
    std::string name = stems[rng() % stems.size()];
    if (rng() % 3 != 0) name += " " + std::to_string(rng() % 40);
    return name;
}

struct Values
{
    std::string nev;
    int64_t szam;
    std::string datum, ora;
};

Values randomValues(std::mt19937& rng)
{
    char datum[16], ora[8];
    std::snprintf(datum, sizeof datum, "2024.%02u.%02u", unsigned(1 + rng() % 12), unsigned(1 + rng() % 28));
    std::snprintf(ora, sizeof ora, "%02u:%02u", unsigned(rng() % 24), unsigned(rng() % 4 * 15));
    return {randomName(rng), int64_t(1 + rng() % 700), datum, ora};
}

Result setValues(Table& table, const Values& v)
{
    for (Result r : {table.setText("NEV", v.nev), table.setInteger("SZAM", v.szam),
                     table.setText("DATUM", v.datum), table.setText("ORA", v.ora)})
        if (!r) return r;
    return {};
}

Result append(Table& table, const Values& v)
{
    if (Result r = table.insert(); !r) return r;
    if (Result r = setValues(table, v); !r) return r;
    return table.post();
}

// One step of the random mix: an append, a key edit, a delete or an undelete of a random record.
Result randomStep(Table& table, std::mt19937& rng)
{
    const int64_t count = table.physicalCount();
    const unsigned kind = rng() % 10;
    if (count == 0 || kind < 4) return append(table, randomValues(rng));
    const RecNo recno = RecNo(1 + rng() % uint64_t(count));
    if (Result r = table.gotoRecord(recno); !r) return r;
    if (kind < 8) {
        if (Result r = table.edit(); !r) return r;
        const Values v = randomValues(rng);
        Result set;
        switch (rng() % 3) {
        case 0:
            set = table.setText("NEV", v.nev);
            break;
        case 1:
            set = table.setInteger("SZAM", v.szam);
            break;
        default:
            set = setValues(table, v);
            break;
        }
        if (!set) return set;
        return table.post();
    }
    return table.isDeleted() ? table.undelete() : table.remove();
}

// Each tag's order (deleted records included) as the engine shows it.
std::map<std::string, std::vector<RecNo>> ordersOf(Table& table)
{
    std::map<std::string, std::vector<RecNo>> orders;
    table.setShowDeleted(true);
    for (const TagDef& tag : table.tags()) {
        EXPECT_TRUE(table.setTag(tag.name));
        std::vector<RecNo>& order = orders[tag.name];
        for (int64_t row = 0; row < table.recordCount(); ++row)
            order.push_back(table.recordAt(row));
    }
    return orders;
}

// The orders built from the records alone: the table opened in a copy without its index file.
std::map<std::string, std::vector<RecNo>> builtOrders(const TempDir& dir, const std::string& base)
{
    TempDir copy;
    fsys::copy_file(dir.file(base + ".dbf"), copy.file(base + ".dbf"));
    Table table;
    EXPECT_TRUE(table.setFileName(copy.file(base + ".dbf")));
    table.setTagDefinitions(tagSchema().tags);
    EXPECT_TRUE(table.open(OpenMode::ReadOnly));
    return ordersOf(table);
}

// The orders as the .mdx holds them, provided its stamp vouches for the table as it is.
std::map<std::string, std::vector<RecNo>> fileOrders(const TempDir& dir, const std::string& base)
{
    std::vector<MdxTag> tags;
    MdxStamp stamp;
    const Result read = readMdx(FileSystem::native(), dir.file(base + ".mdx"), tags, stamp);
    EXPECT_TRUE(read) << read.toString();
    uint64_t size = 0;
    int64_t mtime = 0;
    EXPECT_TRUE(FileSystem::native().stat(dir.file(base + ".dbf"), size, mtime));
    EXPECT_EQ(stamp.dbfSize, size);
    EXPECT_EQ(stamp.dbfMtimeNs, mtime);
    std::map<std::string, std::vector<RecNo>> orders;
    for (const MdxTag& tag : tags)
        orders[tag.def.name] = tag.order;
    return orders;
}

// Runs the independent walker of the dBase layout; its ERROR lines, or "" when sound.
std::string walkerErrors(const std::string& mdx)
{
    const std::string command =
        "python3 " + (fsys::path(PARVELA_DBF_TEST_DIR) / "mdx_walk.py").string() + " " + mdx + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "cannot run the walker";
    std::string errors, line;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (line.back() != '\n') continue;
        if (line.rfind("ERROR", 0) == 0 || line.rfind("Traceback", 0) == 0) errors += line;
        line.clear();
    }
    const int status = pclose(pipe);
    if (status != 0 && errors.empty()) errors = "walker failed";
    return errors;
}

// One tag's order as Perl's XBase::Index walks it; nullopt when that module is not installed.
std::optional<std::vector<RecNo>> xbaseOrder(const std::string& mdx, const std::string& tag)
{
    if (std::system("perl -MXBase::Index -e 1 2>/dev/null") != 0) return std::nullopt;
    const std::string command =
        "perl " + (fsys::path(PARVELA_DBF_TEST_DIR) / "mdx_xbase.pl").string() + " " + mdx + " " + tag;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::vector<RecNo> order;
    unsigned long recno = 0;
    while (fscanf(pipe, "%lu", &recno) == 1)
        order.push_back(RecNo(recno));
    pclose(pipe);
    return order;
}

ino_t inodeOf(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class TagPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Table::create(path(), tagSchema()));
        Table table;
        ASSERT_TRUE(table.setFileName(path()));
        ASSERT_TRUE(table.open());
        std::mt19937 rng(7);
        ASSERT_TRUE(table.beginBatch());
        for (int i = 0; i < 1500; ++i)
            ASSERT_TRUE(append(table, randomValues(rng)));
        ASSERT_TRUE(table.commitBatch());
        ASSERT_TRUE(table.close()); // written whole once, current from here on
    }

    std::string path() const { return dir.file("T.dbf"); }

    TempDir dir;
};

TEST_F(TagPagesTest, RandomChangesKeepTheIndexFileEqualToTheRecords)
{
    std::mt19937 rng(20261217);
    for (int session = 0; session < 6; ++session) {
        const ino_t before = inodeOf(dir.file("T.mdx"));
        {
            Table table;
            ASSERT_TRUE(table.setFileName(path()));
            ASSERT_TRUE(table.open());
            table.setShowDeleted(true); // deleted records can be reached to undelete them
            for (int step = 0; step < 300; ++step) {
                // Now and then a batch, so one commit moves many keys at once.
                const bool batch = rng() % 40 == 0;
                if (batch) ASSERT_TRUE(table.beginBatch());
                for (int i = 0; i < (batch ? 25 : 1); ++i) {
                    const Result r = randomStep(table, rng);
                    ASSERT_TRUE(r) << "session " << session << " step " << step << ": " << r.toString();
                }
                if (batch) ASSERT_TRUE(table.commitBatch());
            }
            // The tags read from the file while open already agree with the records.
            EXPECT_EQ(ordersOf(table), builtOrders(dir, "T")) << "session " << session;
            ASSERT_TRUE(table.close());
        }
        EXPECT_EQ(inodeOf(dir.file("T.mdx")), before) << "closing rewrote the index file";
        EXPECT_EQ(fileOrders(dir, "T"), builtOrders(dir, "T")) << "session " << session;
        EXPECT_EQ(walkerErrors(dir.file("T.mdx")), "") << "session " << session;
    }
    std::vector<MdxTag> tags;
    MdxStamp stamp;
    ASSERT_TRUE(readMdx(FileSystem::native(), dir.file("T.mdx"), tags, stamp));
    EXPECT_GT(tags[0].order.size(), 2000u); // the trees did grow
    // Another program's reader of the layout walks the changed trees to the same orders.
    for (const MdxTag& tag : tags) {
        const auto walked = xbaseOrder(dir.file("T.mdx"), tag.def.name);
        if (!walked) break;
        EXPECT_EQ(*walked, tag.order) << tag.def.name;
    }
}

// Reading a tag straight from the .mdx's pages (first record, stepping on, seeking a key, with and
// without a filter, deleted records hidden) gives what the order built from the records gives.
TEST_F(TagPagesTest, WalkingTheIndexFileMatchesTheBuiltOrders)
{
    std::mt19937 rng(5);
    {
        Table table;
        ASSERT_TRUE(table.setFileName(path()));
        ASSERT_TRUE(table.open());
        table.setShowDeleted(true);
        for (int step = 0; step < 200; ++step)
            ASSERT_TRUE(randomStep(table, rng));
        ASSERT_TRUE(table.close());
    }
    TempDir copy; // the same records without an index file: every order built from them
    fsys::copy_file(path(), copy.file("T.dbf"));
    const auto open = [](Table& table, const std::string& file) {
        ASSERT_TRUE(table.setFileName(file));
        table.setTagDefinitions(tagSchema().tags);
        ASSERT_TRUE(table.open(OpenMode::ReadOnly));
    };
    const auto stepped = [](Table& table) {
        std::vector<RecNo> rows;
        for (Result r = table.first(); r && !table.eof(); r = table.next())
            rows.push_back(table.recNo());
        return rows;
    };
    for (const char* filter : {"", "SZAM > 300 and NEV = 'T*'"}) {
        for (const TagDef& tag : tagSchema().tags) {
            Table walked, built;
            open(walked, path());
            open(built, copy.file("T.dbf"));
            for (Table* t : {&walked, &built}) {
                ASSERT_TRUE(t->setTag(tag.name));
                if (*filter) {
                    ASSERT_TRUE(t->setFilter(filter));
                    ASSERT_TRUE(t->setFiltered(true));
                }
            }
            const std::vector<RecNo> expected = stepped(built);
            ASSERT_GT(expected.size(), 10u);
            EXPECT_EQ(stepped(walked), expected) << tag.name << " " << filter;
            if (tag.name != "NEV") continue;
            // Seeks in a fresh cursor, so each goes through the file's pages.
            Table seeking;
            open(seeking, path());
            ASSERT_TRUE(seeking.setTag("NEV"));
            if (*filter) {
                ASSERT_TRUE(seeking.setFilter(filter));
                ASSERT_TRUE(seeking.setFiltered(true));
            }
            for (const std::string key : {"Tóth 3", "toth", "Ábel", "ur 39", "Zsófia 12", "nincs ilyen"}) {
                bool found = false;
                ASSERT_TRUE(seeking.findKey(key, found));
                bool builtFound = false;
                ASSERT_TRUE(built.findKey(key, builtFound));
                EXPECT_EQ(found, builtFound) << key << " " << filter;
                if (found && builtFound) EXPECT_EQ(seeking.recNo(), built.recNo()) << key << " " << filter;
            }
        }
    }
}

// A cut at every sync point of a run of commits: after the reboot the table opens, and the orders
// it shows (read from an index file whose stamp still holds, else rebuilt) are the ones built from
// the records; once closed, the index file is sound again.
TEST_F(TagPagesTest, PowerCutAtAnySyncLeavesNoWrongIndex)
{
    const std::string baseline = dir.file("baseline");
    fsys::create_directories(baseline);
    for (const char* ext : {".dbf", ".mdx"})
        fsys::copy_file(dir.file(std::string("T") + ext), baseline + "/T" + ext);
    const auto restore = [&] {
        for (const char* ext : {".dbf", ".mdx"})
            fsys::copy_file(baseline + "/T" + ext, dir.file(std::string("T") + ext),
                            fsys::copy_options::overwrite_existing);
        fsys::remove(dir.file("T.jnl"));
    };
    bool finished = false;
    for (int k = 1; !finished; ++k) {
        ASSERT_LT(k, 200) << "the changes never finished";
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            restore();
            CrashFileSystem fs(seed * 7919 + uint32_t(k));
            Result result;
            {
                Table table(&fs);
                ASSERT_TRUE(table.setFileName(path()));
                ASSERT_TRUE(table.open());
                table.setShowDeleted(true);
                fs.crashAtSync(k);
                std::mt19937 rng(99);
                for (int step = 0; step < 6 && result; ++step)
                    result = randomStep(table, rng);
                if (result) result = table.close();
            }
            const std::string where =
                "power cut at sync " + std::to_string(k) + ", seed " + std::to_string(seed);
            if (!fs.crashed()) {
                ASSERT_TRUE(result) << result.toString();
                finished = true;
            }
            Table table;
            ASSERT_TRUE(table.setFileName(path()));
            table.setTagDefinitions(tagSchema().tags);
            const Result opened = table.open();
            ASSERT_TRUE(opened) << where << ": " << opened.toString();
            EXPECT_EQ(ordersOf(table), builtOrders(dir, "T")) << where;
            ASSERT_TRUE(table.close());
            EXPECT_EQ(fileOrders(dir, "T"), builtOrders(dir, "T")) << where;
            EXPECT_EQ(walkerErrors(dir.file("T.mdx")), "") << where;
            if (finished) break;
        }
    }
}

// A large table's stamp digests its last records and those changed in place lately, not every
// record: another program's change must still make the index stale, through the time stamp it
// moves on or, with the time set back, through the records the digest covers.
TEST(LargeTableStampTest, AnotherProgramsChangeMakesTheIndexStale)
{
    if (std::system("perl -MXBase -e 1 2>/dev/null") != 0) GTEST_SKIP() << "Perl's XBase is not installed";
    TableSchema schema;
    schema.fields = {{"NEV", FieldType::Character, 20, 0}};
    for (const char* filler : {"T1", "T2", "T3", "T4"})
        schema.fields.push_back({filler, FieldType::Character, 250, 0});
    schema.tags = {{"NEV", {"NEV"}}};
    constexpr RecNo Records = 8400; // over the size up to which a stamp digests every record
    TempDir baseline;
    const std::string base = baseline.file("L.dbf");
    {
        ASSERT_TRUE(Table::create(base, schema));
        Table table;
        ASSERT_TRUE(table.setFileName(base));
        ASSERT_TRUE(table.open());
        ASSERT_TRUE(table.beginBatch());
        for (RecNo r = 1; r <= Records; ++r) {
            ASSERT_TRUE(table.insert());
            char name[16];
            std::snprintf(name, sizeof name, "N%05u", unsigned(r));
            ASSERT_TRUE(table.setText("NEV", name));
            ASSERT_TRUE(table.post());
        }
        ASSERT_TRUE(table.commitBatch());
        ASSERT_TRUE(table.close());
        // One change in place, closed at once: the stamp is written in the same second as the
        // table's change, so the next open looks at the records it digests.
        ASSERT_TRUE(table.open());
        ASSERT_TRUE(table.gotoRecord(200));
        ASSERT_TRUE(table.edit());
        ASSERT_TRUE(table.setText("NEV", "N00200b"));
        ASSERT_TRUE(table.post());
        ASSERT_TRUE(table.close());
    }
    struct Case
    {
        const char* what;
        RecNo record;
        bool timeSetBack;
    };
    for (const Case& c :
         {Case{"a record in the middle", 4000, false}, Case{"one of the last records", 8390, true},
          Case{"the record changed lately", 200, true}}) {
        TempDir dir;
        for (const char* ext : {".dbf", ".mdx"}) { // copied with their time stamps, which the stamp names
            const std::string from = baseline.file(std::string("L") + ext),
                              to = dir.file(std::string("L") + ext);
            fsys::copy_file(from, to);
            fsys::last_write_time(to, fsys::last_write_time(from));
        }
        const std::string path = dir.file("L.dbf");
        const auto stamp = fsys::last_write_time(path);
        const std::string command = "perl " + (fsys::path(PARVELA_DBF_TEST_DIR) / "xbase_write.pl").string() +
                                    " " + path + " " + std::to_string(c.record) + " NEV 'A first'";
        ASSERT_EQ(std::system(command.c_str()), 0) << c.what;
        if (c.timeSetBack) fsys::last_write_time(path, stamp);
        ASSERT_EQ(fsys::file_size(path), fsys::file_size(base)) << c.what;

        Table table;
        ASSERT_TRUE(table.setFileName(path));
        ASSERT_TRUE(table.open());
        ASSERT_TRUE(table.setTag("NEV"));
        EXPECT_EQ(table.recNo(), c.record) << c.what;
        EXPECT_EQ(table.text("NEV"), "A first") << c.what;
    }
}

} // namespace
