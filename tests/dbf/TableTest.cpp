/*
 * Exercises dbf::Table end to end on files and in memory: how fields are stored on disk and read
 * back, how writes are checked, cut and rounded, and how navigation, tag orders, searches,
 * filters, deleted records and master-detail links behave. It also checks which hooks fire when.
 * The TableTest fixture gives each test a freshly created Book_Ikt.dbf from bookSchema(), opened
 * with the schema's tag definitions, and visibleIsz() lists the visible rows' ISZ in the current
 * order. Tests that need another schema build their own tables.
 */
#include "TableTestSupport.h"

#include "dbf/Table.h"

#include <gtest/gtest.h>

#include <functional>

#include <vector>

using namespace dbf;
using namespace dbf::test;

namespace {

class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.file("Book_Ikt.dbf");
        ASSERT_TRUE(Table::create(path, bookSchema()));
        EXPECT_TRUE(table.setFileName(path).isOk());
        table.setTagDefinitions(bookSchema().tags);
        ASSERT_TRUE(table.open());
    }

    // Collects ISZ row by row from first(). The loop ends on eof because next() at the last record
    // sets eof without moving, so the last row is read once; a failed move also ends it.
    std::vector<std::string> visibleIsz()
    {
        std::vector<std::string> out;
        for (Result r = table.first(); r && !table.eof(); r = table.next())
            out.push_back(table.text("ISZ"));
        return out;
    }

    TempDir dir;
    std::string path;
    Table table;
};

TEST_F(TableTest, StoresFieldsInDbaseFourFormWithWindows1250Text)
{
    // The explicit length keeps the embedded NUL and 0x1A bytes; without it the string would end
    // at the leading NUL.
    const std::string blob("\x00\x1A\xFF\x1A\x1A\r\nbináris", 16);
    const std::string longMemo(1500, 'x');
    ASSERT_TRUE(table.insert());
    ASSERT_TRUE(table.setText("ISZ", "ŐRLŐ-ű/1"));
    ASSERT_TRUE(table.setInteger("FOSZ", -42));
    ASSERT_TRUE(table.setLogical("LEZVA", false));
    ASSERT_TRUE(table.setMemo("LEIR", blob));
    ASSERT_TRUE(table.post());
    ASSERT_TRUE(table.insert());
    // A lower-case field name reaches the same field, because field names match without regard to
    // case.
    ASSERT_TRUE(table.setText("isz", "második"));
    ASSERT_TRUE(table.setMemo("LEIR", longMemo));
    ASSERT_TRUE(table.post());
    ASSERT_TRUE(table.close());

    const std::string bytes = readBytes(path);
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(uint8_t(bytes[0]), 0x8B);
    EXPECT_EQ(uint8_t(bytes[29]), 0xC8);
    EXPECT_EQ(uint8_t(bytes[4]), 2); // exact record count
    EXPECT_NE(bytes[28], 0);         // production index present
    // Header and record lengths are little-endian 16-bit values at offsets 8 and 10 of the dBase
    // header.
    const size_t headerLength = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    const size_t recordLength = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    ASSERT_EQ(bytes.size(), headerLength + 2 * recordLength + 1) << "file must end right after the 0x1A";
    EXPECT_EQ(bytes.back(), '\x1A');
    // headerLength + 1 skips the record's one-byte deletion flag, so these eight bytes are the
    // start of ISZ.
    EXPECT_EQ(bytes.substr(headerLength + 1, 8), "\xD5RL\xD5-\xFB/1"); // Windows-1250 bytes

    const std::string dbt = readBytes(dir.file("Book_Ikt.dbt"));
    ASSERT_GE(dbt.size(), 1024u);
    EXPECT_EQ(dbt.substr(512, 4), std::string("\xFF\xFF\x08\x00", 4)) << "block 1 holds a memo block";

    Table again;
    EXPECT_TRUE(again.setFileName(path).isOk());
    ASSERT_TRUE(again.open());
    // The empty tag selects physical order, so the first record read is the one inserted first.
    ASSERT_TRUE(again.setTag(""));
    EXPECT_EQ(again.text("ISZ"), "ŐRLŐ-ű/1");
    EXPECT_EQ(again.integer("FOSZ"), -42);
    EXPECT_EQ(again.logical("LEZVA"), std::optional<bool>(false));
    EXPECT_EQ(again.memo("LEIR"), blob);
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.text("ISZ"), "második");
    EXPECT_EQ(again.logical("LEZVA"), std::nullopt) << "never set differs from false";
    // FOSZ was never set on the second record, so it reads as blank rather than zero.
    EXPECT_TRUE(again.isBlank("FOSZ"));
    EXPECT_EQ(again.memo("LEIR"), longMemo);
}

TEST_F(TableTest, FieldWritesAreCheckedAndCut)
{
    // Field writes need Insert or Edit state; in Browse the write is refused.
    EXPECT_EQ(table.setText("ISZ", "x").code(), ErrorCode::NotInEditMode);
    ASSERT_TRUE(table.insert());
    EXPECT_EQ(table.setText("NINCS", "x").code(), ErrorCode::NoSuchField);
    // A numeric field refuses text that is not a number, and it also refuses a value with more
    // digits than the field is wide.
    EXPECT_EQ(table.setText("FOSZ", "tizenkettő").code(), ErrorCode::InvalidParam);
    EXPECT_EQ(table.setInteger("FOSZ", 12345678901LL).code(), ErrorCode::InvalidParam);
    EXPECT_EQ(table.setLogical("ISZ", true).code(), ErrorCode::InvalidParam);
    // TextCut still stores the cut form: seventy 'a' followed by ő reads back as the first 60
    // characters.
    EXPECT_EQ(table.setText("CIM", std::string(70, 'a') + "ő").code(), ErrorCode::TextCut);
    EXPECT_EQ(table.text("CIM"), std::string(60, 'a')) << "the best form is stored all the same";
    ASSERT_TRUE(table.setText("ISZ", "  belső szóköz  "));
    EXPECT_EQ(table.text("ISZ"), "  belső szóköz") << "only trailing blanks go";
    // An unknown field reads as an empty string rather than reporting an error.
    EXPECT_EQ(table.text("NINCS"), "");
    ASSERT_TRUE(table.post());
}

TEST_F(TableTest, TextTheCodePageCannotHoldIsReportedNotSilentlyChanged)
{
    // Each case holds a field, the given text, the result setText must return and the text read
    // back afterwards.
    struct Case
    {
        const char* field;
        std::string given;
        ErrorCode code;
        std::string readBack;
    };
    // ISZ holds 27 characters. With 27 x plus blanks the write is Ok because trailing blanks are
    // dropped; with 26 x plus "őz", ő becomes the 27th character and z is cut. Characters the code
    // page lacks, and malformed UTF-8, are stored as '?'.
    const std::vector<Case> cases = {
        {"ISZ", "Árvíztűrő tükörfúrógép", ErrorCode::Ok, "Árvíztűrő tükörfúrógép"},
        {"ISZ", "Kõvári Ûrsula", ErrorCode::Ok, "Kővári Űrsula"},       // look-alikes typed for ő, Ű
        {"ISZ", "Bo\xCC\x88rzso\xCC\x88ny", ErrorCode::Ok, "Börzsöny"}, // decomposed accents composed
        {"ISZ", "Søren 日本", ErrorCode::NotRepresentable, "S?ren ??"},
        {"ISZ", "hibás \xC3(", ErrorCode::NotRepresentable, "hibás ?("},
        {"ISZ", std::string(27, 'x') + "   ", ErrorCode::Ok, std::string(27, 'x')},
        {"ISZ", std::string(26, 'x') + "őz", ErrorCode::TextCut, std::string(26, 'x') + "ő"},
        {"LEIR", "jegyzet ✓", ErrorCode::NotRepresentable, "jegyzet ?"},
    };
    // One inserted record serves every case, and each setText overwrites the one before.
    ASSERT_TRUE(table.insert());
    for (const Case& c : cases) {
        // textFit is asked before setText, so it judges the given text alone; it must report
        // lossless exactly when setText returns Ok.
        const TextFit fit = table.textFit(c.field, c.given);
        EXPECT_EQ(table.setText(c.field, c.given).code(), c.code) << c.given;
        EXPECT_EQ(table.text(c.field), c.readBack) << c.given;
        EXPECT_EQ(fit.lossless(), c.code == ErrorCode::Ok) << c.given;
    }
    EXPECT_TRUE(table.textFit("ISZ", "tükör").exact());
    EXPECT_FALSE(table.textFit("ISZ", "Kõ").exact()) << "a look-alike is stored, but not as given";
    EXPECT_TRUE(table.textFit("ISZ", "Kõ").lossless());
    ASSERT_TRUE(table.post());
}

TEST(TableValueTest, NumbersRoundToTheFieldsDecimals)
{
    TableSchema schema;
    schema.fields = {{"OSSZEG", FieldType::Numeric, 8, 2}, {"DB", FieldType::Numeric, 4, 0}};
    const auto table = Table::createInMemory(schema);
    ASSERT_TRUE(table->insert());
    // 12.345 gives 12.35 and -1,005 gives -1.01, so halves round away from zero and a comma is
    // taken as the decimal point. -0.004 rounds to 0.00 with no minus sign, and 9.999 carries to
    // 10.00.
    const std::vector<std::pair<std::string, std::string>> amounts = {{"12.345", "12.35"},
                                                                      {"12.344", "12.34"},
                                                                      {"9.999", "10.00"},
                                                                      {"-0.004", "0.00"},
                                                                      {"-1,005", "-1.01"}};
    for (const auto& [given, stored] : amounts) {
        ASSERT_TRUE(table->setText("OSSZEG", given)) << given;
        EXPECT_EQ(table->text("OSSZEG"), stored) << given;
    }
    const std::vector<std::pair<std::string, std::string>> counts = {
        {"2.5", "3"}, {"-2.5", "-3"}, {"7.49", "7"}};
    for (const auto& [given, stored] : counts) {
        ASSERT_TRUE(table->setText("DB", given)) << given;
        EXPECT_EQ(table->text("DB"), stored) << given;
    }
    // 9999.5 rounds to 10000, which is five digits in a field four wide, so the write is refused
    // instead of cut.
    EXPECT_EQ(table->setText("DB", "9999.5").code(), ErrorCode::InvalidParam) << "rounds past the width";
}

TEST_F(TableTest, NavigationFollowsDbaseRules)
{
    // An empty open table is at both eof and bof and has no current record.
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recNo(), NoRecord);
    appendRecord(table, "A", 1);
    appendRecord(table, "B", 2);
    appendRecord(table, "C", 3);

    ASSERT_TRUE(table.last());
    EXPECT_EQ(table.text("ISZ"), "C");
    // next() on the last record succeeds, sets eof and stays put; prior() on the first record does
    // the same with bof.
    ASSERT_TRUE(table.next());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.text("ISZ"), "C") << "next at the last record stays on it";
    ASSERT_TRUE(table.first());
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    ASSERT_TRUE(table.prior());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.text("ISZ"), "A");
    ASSERT_TRUE(table.next());
    EXPECT_FALSE(table.bof());
    // Rows count from 0 and record numbers from 1. After first() and next() the cursor is on row
    // 1, which is record 2, and row 2 holds record 3; rows outside 0..2 give NoRecord.
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.recordAt(2), RecNo(3));
    EXPECT_EQ(table.rowOf(3), 2);
    EXPECT_EQ(table.recordAt(3), NoRecord);
    EXPECT_EQ(table.recordAt(-1), NoRecord);
}

TEST_F(TableTest, TagsOrderAndSearch)
{
    appendRecord(table, "2024/10", 10, "Zebra");
    appendRecord(table, "2024/9", 9, "Őz");
    appendRecord(table, "2024/100", 100, "alma");
    appendRecord(table, "2024/11", -5, "Ózd");

    ASSERT_TRUE(table.setTag("fosz"));
    // FOSZ sorts as numbers, giving -5, 9, 10, 100, not the order the ISZ texts would take.
    EXPECT_EQ(visibleIsz(), (std::vector<std::string>{"2024/11", "2024/9", "2024/10", "2024/100"}));
    EXPECT_TRUE(table.findKey("100"));
    EXPECT_EQ(table.text("ISZ"), "2024/100");
    // No record has FOSZ 11 (2024/11 holds -5), so the exact search fails. findNearest then lands
    // on 100, the first key at or after 11.
    EXPECT_FALSE(table.findKey("11"));
    EXPECT_EQ(table.text("ISZ"), "2024/100") << "a failed exact search does not move";
    EXPECT_TRUE(table.findNearest("11"));
    EXPECT_EQ(table.text("ISZ"), "2024/100");

    ASSERT_TRUE(table.setTag("CIM"));
    // "alma" comes before "Zebra", so the CIM order does not follow raw byte order; Ó sorts before
    // Ő.
    EXPECT_EQ(visibleIsz(), (std::vector<std::string>{"2024/100", "2024/11", "2024/9", "2024/10"}));
    EXPECT_FALSE(table.findKey("Ó")) << "an exact search wants the whole key";
    EXPECT_TRUE(table.findNearest("Ó")) << "a partial key finds the first record at or after it";
    EXPECT_EQ(table.text("CIM"), "Ózd");
    EXPECT_TRUE(table.findKey("Ózd   ")) << "trailing blanks do not count";
    // No key lies at or after "Zz", so findNearest fails and leaves the cursor at eof.
    EXPECT_FALSE(table.findNearest("Zz"));
    EXPECT_TRUE(table.eof());

    EXPECT_EQ(table.setTag("NINCS").code(), ErrorCode::NoSuchIndex);
    EXPECT_EQ(table.tag(), "CIM");

    // Editing a key moves the record in the order.
    ASSERT_TRUE(table.findKey("alma"));
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setText("CIM", "Zsák"));
    ASSERT_TRUE(table.post());
    // Once "alma" becomes "Zsák" the record is last in the CIM order (row 3 of 0..3), and the
    // cursor is still on it.
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(visibleIsz().back(), "2024/100");
}

TEST_F(TableTest, DeletedFilteredAndCountedRecords)
{
    // Odd records get CIM "páratlan" and even ones "páros", and FOSZ equals the record's number.
    for (int i = 1; i <= 6; ++i)
        appendRecord(table, "I" + std::to_string(i), i, i % 2 ? "páratlan" : "páros");
    ASSERT_TRUE(table.setTag(""));
    ASSERT_TRUE(table.gotoRecord(2));
    // Removing hides the record in the default view. The cursor moves to record 3, recordCount
    // counts the five visible records while physicalCount still counts six, and a hidden record
    // cannot be gone to.
    ASSERT_TRUE(table.remove());
    EXPECT_EQ(table.recNo(), 3u) << "the next record takes the deleted one's place";
    EXPECT_EQ(table.recordCount(), 5);
    EXPECT_EQ(table.physicalCount(), 6);
    EXPECT_EQ(table.undelete().code(), ErrorCode::NotDeleted);
    EXPECT_EQ(table.gotoRecord(2).code(), ErrorCode::NoCurrRec);

    ASSERT_TRUE(table.setFilter("CIM = 'páros' and FOSZ > 2"));
    EXPECT_EQ(table.recordCount(), 5) << "filter text alone does nothing";
    EXPECT_TRUE(table.setFiltered(true).isOk());
    // Of the even records, record 2 is deleted (and has FOSZ 2 anyway), which leaves I4 and I6.
    EXPECT_EQ(visibleIsz(), (std::vector<std::string>{"I4", "I6"}));
    EXPECT_EQ(table.setFilter("CIM xor 'x'").code(), ErrorCode::FilterSyntax);
    EXPECT_EQ(table.filter(), "CIM = 'páros' and FOSZ > 2") << "a refused filter keeps the old one";
    EXPECT_TRUE(table.setFiltered(false).isOk());

    // With deleted records shown all six count, so record 2 can be reached and undeleted; hiding
    // deleted records again still leaves six.
    table.setShowDeleted(true);
    EXPECT_EQ(table.recordCount(), 6);
    ASSERT_TRUE(table.gotoRecord(2));
    EXPECT_TRUE(table.isDeleted());
    ASSERT_TRUE(table.undelete());
    table.setShowDeleted(false);
    EXPECT_EQ(table.recordCount(), 6);
}

TEST_F(TableTest, HooksRunInOrderAndBeforeHooksAbortSilently)
{
    std::vector<std::string> calls;
    // BeforePost hooks run in the order they were added, and the first one that returns false ends
    // the post with Aborted.
    table.addHook(TableEvent::BeforePost, [&](Table&) {
        calls.push_back("before1");
        return true;
    });
    const HookId refuse = table.addHook(TableEvent::BeforePost, [&](Table& t) {
        calls.push_back("before2");
        return t.text("ISZ") != "tilos";
    });
    table.addHook(TableEvent::AfterPost, [&](Table&) {
        calls.push_back("after");
        return true;
    });

    ASSERT_TRUE(table.insert());
    ASSERT_TRUE(table.setText("ISZ", "tilos"));
    // The refused post writes nothing, leaves the table in Insert and skips the AfterPost hook.
    EXPECT_EQ(table.post().code(), ErrorCode::Aborted);
    EXPECT_EQ(table.state(), TableState::Insert);
    EXPECT_EQ(table.physicalCount(), 0);
    ASSERT_TRUE(table.cancel());
    EXPECT_EQ(calls, (std::vector<std::string>{"before1", "before2"}));

    calls.clear();
    appendRecord(table, "szabad", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"before1", "before2", "after"}));

    table.removeHook(refuse);
    int deletes = 0;
    // The first delete makes deletes 1, and 1 > 1 is false, so it is refused; the second returns
    // true and the record goes.
    table.addHook(TableEvent::BeforeDelete, [&](Table&) { return ++deletes > 1; });
    EXPECT_EQ(table.remove().code(), ErrorCode::Aborted);
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_TRUE(table.remove());
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_F(TableTest, ModelsHearWhetherRowsMovedOrOneRowChanged)
{
    appendRecord(table, "A", 1, "a");
    appendRecord(table, "B", 2, "b");
    ASSERT_TRUE(table.setTag("CIM"));
    std::vector<std::string> events;
    table.addHook(TableEvent::LayoutChanged, [&](Table&) {
        events.push_back("layout");
        return true;
    });
    table.addHook(TableEvent::RecordChanged, [&](Table&) {
        events.push_back("record");
        return true;
    });
    const auto seen = [&] {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    };
    table.recordCount(); // a model has read the rows

    // "aa" still sorts before "b", so the record keeps its row and only RecordChanged fires; the
    // later "c" sorts after "b" and fires LayoutChanged.
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setText("CIM", "aa"));
    ASSERT_TRUE(table.post());
    EXPECT_EQ(seen(), std::vector<std::string>{"record"}) << "same row, new content";
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setText("CIM", "c"));
    ASSERT_TRUE(table.post());
    EXPECT_EQ(seen(), std::vector<std::string>{"layout"}) << "the record moved to another row";
    // Appending, deleting and showing deleted records each change which records fill the rows, so
    // each fires LayoutChanged alone.
    appendRecord(table, "C", 3, "d");
    EXPECT_EQ(seen(), std::vector<std::string>{"layout"});
    ASSERT_TRUE(table.remove());
    EXPECT_EQ(seen(), std::vector<std::string>{"layout"});
    table.setShowDeleted(true);
    EXPECT_EQ(seen(), std::vector<std::string>{"layout"});
    ASSERT_TRUE(table.last());
    // With deleted records shown, the undeleted record already has its row, so only RecordChanged
    // fires.
    ASSERT_TRUE(table.undelete());
    EXPECT_EQ(seen(), std::vector<std::string>{"record"});
}

// An edit keeps the rows as they were only while it keeps the active order's key and the record's
// visibility; the orders of other tags still follow their own keys.
TEST_F(TableTest, EditsMoveRowsOnlyWhenTheOrderOrTheFilterSaysSo)
{
    // CIM values c, a and b give the CIM order I2, I3, I1, and FOSZ 5, 6 and 7 all pass the
    // filter.
    appendRecord(table, "I1", 5, "c");
    appendRecord(table, "I2", 6, "a");
    appendRecord(table, "I3", 7, "b");
    ASSERT_TRUE(table.setTag("CIM"));
    ASSERT_TRUE(table.setFilter("FOSZ > 2"));
    ASSERT_TRUE(table.setFiltered(true));
    ASSERT_EQ(visibleIsz(), (std::vector<std::string>{"I2", "I3", "I1"}));

    // Finds the record with the given ISZ by walking the CIM order, then edits one field and
    // posts.
    const auto editAt = [&](const std::string& isz, const char* field, const std::string& value) {
        ASSERT_TRUE(table.setTag("CIM"));
        // The empty body is intended: the loop stops on the wanted record or at the end, and the
        // ASSERT_EQ after it catches a miss.
        for (Result r = table.first(); r && !table.eof() && table.text("ISZ") != isz; r = table.next()) {
        }
        ASSERT_EQ(table.text("ISZ"), isz);
        ASSERT_TRUE(table.edit());
        ASSERT_TRUE(table.setText(field, value));
        ASSERT_TRUE(table.post());
    };

    // Changing ISZ while CIM is active leaves the CIM rows as they were, with I0 in I3's place.
    editAt("I3", "ISZ", "I0"); // another tag's key
    EXPECT_EQ(visibleIsz(), (std::vector<std::string>{"I2", "I0", "I1"}));
    ASSERT_TRUE(table.setTag("ISZ"));
    EXPECT_EQ(visibleIsz(), (std::vector<std::string>{"I0", "I1", "I2"}))
        << "the ISZ order followed the edit";

    // FOSZ 1 fails "FOSZ > 2", so I1 leaves the rows.
    editAt("I1", "FOSZ", "1"); // out of the filter
    EXPECT_EQ(visibleIsz(), (std::vector<std::string>{"I2", "I0"}));

    // I2's new CIM "z" sorts after I0's "b", so I2 moves to the end and the cursor moves with it.
    editAt("I2", "CIM", "z"); // the active order's key
    EXPECT_EQ(visibleIsz(), (std::vector<std::string>{"I0", "I2"}));
    EXPECT_EQ(table.text("ISZ"), "I2");
}

// Appends take their rows in the list already built (in file or tag order, through the filter)
// instead of a rebuild: the rows and the record-to-row map must match a fresh cursor's after each.
TEST_F(TableTest, AppendedRecordsTakeTheirRowsInTheBuiltList)
{
    // A tag and filter pair under which the appends are checked; empty strings mean physical order
    // and no filter.
    struct View
    {
        std::string tag;
        std::string filter;
    };
    const std::vector<View> views = {{"", ""}, {"CIM", ""}, {"FOSZ", "FOSZ > 40"}, {"CIM", "CIM <> 'k'"}};
    for (size_t v = 0; v < views.size(); ++v) {
        const View& view = views[v];
        const std::string where = "tag '" + view.tag + "', filter '" + view.filter + "'";
        const std::string file = dir.file("View" + std::to_string(v) + ".dbf");
        ASSERT_TRUE(Table::create(file, bookSchema()));
        Table t;
        EXPECT_TRUE(t.setFileName(file).isOk());
        t.setTagDefinitions(bookSchema().tags);
        ASSERT_TRUE(t.open());
        // More than a few dozen rows, so rows are looked up through the record-to-row map.
        ASSERT_TRUE(t.beginBatch());
        for (int i = 1; i <= 100; ++i)
            appendRecord(t, "R" + std::to_string(i), i, std::string(1, char('b' + i % 20)));
        ASSERT_TRUE(t.commitBatch());
        ASSERT_TRUE(t.gotoRecord(7));
        // Record 7 is deleted before the view is set, so the row map must skip it.
        ASSERT_TRUE(t.remove());
        ASSERT_TRUE(t.setTag(view.tag));
        if (!view.filter.empty()) {
            ASSERT_TRUE(t.setFilter(view.filter));
            ASSERT_TRUE(t.setFiltered(true));
        }
        const auto rows = [](const Table& x) {
            std::vector<RecNo> out;
            for (int64_t row = 0; row < x.recordCount(); ++row)
                out.push_back(x.recordAt(row));
            return out;
        };
        t.rowOf(50); // builds the rows and the record-to-row map
        // First, middle and last of the tag orders, an equal key, and one the filter leaves out.
        const std::vector<std::pair<std::string, int64_t>> appends = {
            {"a", 1000}, {"k", 55}, {"z", 2}, {"f", 77}, {"k", 3}};
        // "a" 1000 heads CIM and ends FOSZ, and "z" 2 ends CIM and fails FOSZ > 40. The second "k"
        // equals earlier keys, and every "k" fails CIM <> 'k'.
        for (const auto& [cim, fosz] : appends) {
            appendRecord(t, "N" + std::to_string(fosz), fosz, cim);
            // A new Table opened on the same file builds its rows from scratch, which gives the
            // expected rows and map.
            Table fresh;
            EXPECT_TRUE(fresh.setFileName(file).isOk());
            fresh.setTagDefinitions(bookSchema().tags);
            ASSERT_TRUE(fresh.open());
            ASSERT_TRUE(fresh.setTag(view.tag));
            if (!view.filter.empty()) {
                ASSERT_TRUE(fresh.setFilter(view.filter));
                ASSERT_TRUE(fresh.setFiltered(true));
            }
            const std::vector<RecNo> expected = rows(fresh);
            ASSERT_EQ(rows(t), expected) << where << ", after appending " << cim << " " << fosz;
            // Every physical record is compared, including deleted record 7 and the records the
            // filter leaves out.
            for (RecNo r = 1; r <= RecNo(t.physicalCount()); ++r)
                ASSERT_EQ(t.rowOf(r), fresh.rowOf(r)) << where << ", record " << r;
            EXPECT_EQ(t.currentRow(), fresh.rowOf(t.recNo())) << where;
        }
    }
}

TEST_F(TableTest, MovingOffAnEditedRecordPostsIt)
{
    appendRecord(table, "A", 1);
    appendRecord(table, "B", 2);
    ASSERT_TRUE(table.setTag(""));
    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setText("CIM", "módosítva"));
    // next() posts the pending edit before it moves, so the state is Browse again and record 1
    // holds the new CIM.
    ASSERT_TRUE(table.next());
    EXPECT_EQ(table.state(), TableState::Browse);
    EXPECT_EQ(table.textAt(1, table.fieldIndex("CIM")), "módosítva");

    ASSERT_TRUE(table.edit());
    ASSERT_TRUE(table.setText("CIM", "elvetve"));
    // cancel throws away the unposted change; record 2's CIM was never set, so it reads empty.
    ASSERT_TRUE(table.cancel());
    EXPECT_EQ(table.text("CIM"), "");
}

// Every operation that moves off an edited record returns the failure of its post and stays put.
TEST_F(TableTest, MovesReturnAFailedPost)
{
    appendRecord(table, "A", 1);
    appendRecord(table, "B", 2);
    ASSERT_TRUE(table.setFilter("FOSZ = 2"));
    // Every post is refused from here on, so each move off the edited record must fail.
    table.addHook(TableEvent::BeforePost, [](Table&) { return false; });
    const struct
    {
        const char* what;
        std::function<Result()> move;
    } cases[] = {
        {"setFiltered", [&] { return table.setFiltered(true); }},
        {"findKey",
         [&] {
             bool found = true;
             // findKey reports through found whether it found a key; a move refused by its post
             // must leave found false.
             const Result r = table.findKey("B", found);
             EXPECT_FALSE(found);
             return r;
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(table.setTag("ISZ"));
        ASSERT_TRUE(table.edit());
        ASSERT_TRUE(table.setText("CIM", "pending"));
        EXPECT_EQ(c.move().code(), ErrorCode::Aborted) << c.what;
        EXPECT_EQ(table.state(), TableState::Edit) << c.what;
        EXPECT_EQ(table.text("ISZ"), "A") << c.what;
        // The filter was set but not switched on, and a refused setFiltered leaves it off.
        EXPECT_FALSE(table.filtered()) << c.what;
        ASSERT_TRUE(table.cancel());
    }
}

TEST_F(TableTest, DetailShowsOnlyTheMastersRecords)
{
    appendRecord(table, "M1", 1);
    appendRecord(table, "M2", 2);
    TableSchema detailSchema;
    detailSchema.fields = {{"ISZ", FieldType::Character, 27, 0}, {"FILE", FieldType::Character, 40, 0}};
    detailSchema.tags = {{"ISZ", {"ISZ"}}};
    const std::string detailPath = dir.file("Book_Ikt_all.dbf");
    ASSERT_TRUE(Table::create(detailPath, detailSchema));
    Table detail;
    EXPECT_TRUE(detail.setFileName(detailPath).isOk());
    ASSERT_TRUE(detail.open());
    // Detail records 1 to 4 hold ISZ M1, M2, M2 and M10.
    for (const char* isz : {"M1", "M2", "M2", "M10"}) {
        ASSERT_TRUE(detail.insert());
        ASSERT_TRUE(detail.setText("ISZ", isz));
        ASSERT_TRUE(detail.post());
    }
    ASSERT_TRUE(detail.setMaster(&table, "ISZ"));
    ASSERT_TRUE(table.findKey("M2"));
    // On master M2 the detail shows records 2 and 3.
    EXPECT_EQ(detail.recordCount(), 2);
    // The same records in physical order and through the link field's tag; deleted ones hidden.
    EXPECT_EQ(detail.recordAt(0), 2u);
    EXPECT_EQ(detail.recordAt(1), 3u);
    ASSERT_TRUE(detail.setTag("ISZ"));
    EXPECT_EQ(detail.recordCount(), 2);
    // remove deletes the current detail record, one of the two M2 records.
    ASSERT_TRUE(detail.remove());
    EXPECT_EQ(detail.recordCount(), 1);
    ASSERT_TRUE(detail.setTag(""));
    ASSERT_TRUE(table.findKey("M1"));
    // Only record 1 matches M1, because M10 is not taken as starting with M1.
    EXPECT_EQ(detail.recordCount(), 1);

    // A new detail record belongs to the master's current record.
    ASSERT_TRUE(detail.insert());
    EXPECT_EQ(detail.text("ISZ"), "M1");
    ASSERT_TRUE(detail.post());
    EXPECT_EQ(detail.recordCount(), 2);

    // The master does not move off its record while the detail's edit of it cannot be posted.
    ASSERT_TRUE(detail.edit());
    ASSERT_TRUE(detail.setText("FILE", "a.txt"));
    // The hook refuses the detail's post, so the master's next() returns Aborted and neither
    // cursor moves.
    const HookId refuse = detail.addHook(TableEvent::BeforePost, [](Table&) { return false; });
    const RecNo masterAt = table.recNo();
    EXPECT_EQ(table.next().code(), ErrorCode::Aborted);
    EXPECT_EQ(table.recNo(), masterAt);
    EXPECT_EQ(detail.state(), TableState::Edit);
    detail.removeHook(refuse);
    // With the hook gone, the master's move posts the detail's edit first. The edited record is
    // the one inserted above, which is the last physical record.
    ASSERT_TRUE(table.next());
    EXPECT_EQ(detail.state(), TableState::Browse);
    EXPECT_EQ(detail.textAt(detail.physicalCount(), detail.fieldIndex("FILE")), "a.txt");
    ASSERT_TRUE(table.findKey("M1"));

    // No master record passes this filter, so the master has no current record.
    ASSERT_TRUE(table.setFilter("ISZ = 'nincs ilyen'"));
    EXPECT_TRUE(table.setFiltered(true).isOk());
    EXPECT_EQ(detail.recordCount(), 0) << "no master record, no detail records";
    EXPECT_TRUE(detail.eof());
    // Nor can one be added: it would belong to no master record.
    const int64_t stored = detail.physicalCount();
    EXPECT_EQ(detail.insert().code(), ErrorCode::NoCurrRec);
    EXPECT_EQ(detail.state(), TableState::Browse);
    EXPECT_TRUE(detail.post().isOk()) << "nothing in hand to post";
    EXPECT_EQ(detail.physicalCount(), stored);

    ASSERT_TRUE(detail.setMaster(nullptr));
    // With no master, the detail shows its four non-deleted records: 1, 3, 4 and the M1 record
    // added above.
    EXPECT_EQ(detail.recordCount(), 4);
}

TEST(TableInMemoryTest, BehavesLikeAFileTable)
{
    TableSchema schema;
    // A field name with spaces is allowed; the filter names it in brackets, and setInteger finds
    // it in lower case.
    schema.fields = {{"TIP", FieldType::Character, 30, 0},
                     {"COUNT OF TIP", FieldType::Numeric, 10, 0},
                     {"NOTE", FieldType::Memo, 10, 0}};
    schema.tags = {{"TIP", {"TIP"}}};
    auto table = Table::createInMemory(schema);
    ASSERT_TRUE(table->isOpen());
    EXPECT_TRUE(table->isInMemory());
    for (const auto& [tip, count] :
         std::vector<std::pair<std::string, int>>{{"levél", 3}, {"Akta", 1}, {"ügy", 2}}) {
        ASSERT_TRUE(table->insert());
        ASSERT_TRUE(table->setText("TIP", tip));
        ASSERT_TRUE(table->setInteger("count of tip", count));
        ASSERT_TRUE(table->setMemo("NOTE", tip + " jegyzet"));
        ASSERT_TRUE(table->post());
    }
    ASSERT_TRUE(table->first());
    EXPECT_EQ(table->text("TIP"), "Akta");
    ASSERT_TRUE(table->setFilter("[COUNT OF TIP] > 1"));
    EXPECT_TRUE(table->setFiltered(true).isOk());
    // Counts 3 and 2 pass "> 1", so levél and ügy remain, and the cursor is on levél, the first of
    // them in TIP order.
    EXPECT_EQ(table->recordCount(), 2);
    EXPECT_EQ(table->text("TIP"), "levél");
    EXPECT_EQ(table->memo("NOTE"), "levél jegyzet");
    ASSERT_TRUE(table->remove());
    // pack drops the deleted levél record, which leaves two.
    ASSERT_TRUE(table->pack());
    EXPECT_EQ(table->physicalCount(), 2);
    EXPECT_TRUE(table->setFiltered(false).isOk());
    ASSERT_TRUE(table->last());
    EXPECT_EQ(table->memo("NOTE"), "ügy jegyzet");
}

TEST(TableOpenTest, MissingTableAndClosedTableGiveClearResults)
{
    TempDir dir;
    Table table;
    // With no file name set, open fails as it does for a missing file.
    EXPECT_EQ(table.open().code(), ErrorCode::NoSuchTable);
    EXPECT_TRUE(table.setFileName(dir.file("nincs.dbf")).isOk());
    EXPECT_EQ(table.open().code(), ErrorCode::NoSuchTable);
    // A table that never opened answers moves and inserts with InvalidHandle and counts no
    // records.
    EXPECT_EQ(table.first().code(), ErrorCode::InvalidHandle);
    EXPECT_EQ(table.insert().code(), ErrorCode::InvalidHandle);
    EXPECT_EQ(table.recordCount(), 0);
    // A schema with no fields is refused, and so is the field name below; neither refused create
    // leaves a .dbf behind.
    EXPECT_EQ(Table::create(dir.file("x.dbf"), TableSchema{}).code(), ErrorCode::InvalidParam);
    TableSchema badName;
    badName.fields = {{"TÚL HOSSZÚ NÉV", FieldType::Character, 10, 0}};
    EXPECT_EQ(Table::create(dir.file("x.dbf"), badName).code(), ErrorCode::InvalidParam);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.dbf")));
}

TEST(TableOpenTest, FileNamesMatchWithoutLetterCase)
{
    TempDir dir;
    ASSERT_TRUE(Table::create(dir.file("Mido.DBF"), bookSchema()));
    Table table;
    // The file was created as Mido.DBF but opens as mido.dbf, because file names match without
    // letter case.
    EXPECT_TRUE(table.setFileName(dir.file("mido.dbf")).isOk());
    ASSERT_TRUE(table.open());
    appendRecord(table, "x", 1);
    // A record whose memo was never set reads back an empty memo.
    EXPECT_EQ(table.memo("LEIR"), "");
    ASSERT_TRUE(table.close());
    // A name that differs only in case counts as existing, so create refuses it.
    EXPECT_EQ(Table::create(dir.file("MIDO.dbf"), bookSchema()).code(), ErrorCode::AlreadyExists);
}

} // namespace
