/*
 * Tests data::Config against tbl_Config, whose records hold a key in field A and its value in B.
 * The fixture reads the table directly, so what Config wrote is compared with the file's real
 * content rather than with Config's own lookup. Cases cover PRDIR written at every start, one
 * record per key on store, and failures reported through the host while the table stays as it was.
 */
#include "TestProgram.h"

#include "data/Config.h"

#include <map>

namespace {

using Records = std::map<QString, QString>;

class ConfigTable : public StartedProgram
{
protected:
    // Every Config record by key; a key stored twice fails the test.
    Records records()
    {
        // Reads in the table's physical order with the tag cleared.
        Records all;
        dbf::Table& config = table("tbl_Config");
        EXPECT_TRUE(config.setTag("").isOk());
        // more starts false on an empty table; after that it stays true while next succeeds
        // without reaching the end.
        for (bool more = !config.isEmpty(); more; more = config.next().isOk() && !config.eof()) {
            const QString key = QString::fromStdString(config.text("A"));
            EXPECT_FALSE(all.count(key)) << "key stored twice: " << key.toStdString();
            all[key] = QString::fromStdString(config.text("B"));
        }
        return all;
    }

    data::Config& config() { return m_module->config(); }
};

struct PrdirCase
{
    const char* situation;
    Records before;
    QString startedIn;
    Records after;
};

} // namespace

TEST_F(ConfigTable, PrdirIsWrittenAtEveryStartAndTartIsLeftAlone)
{
    // The second case starts from "/uj/hely/" and expects "/uj/hely": a trailing slash is dropped.
    // TART is always kept.
    const PrdirCase cases[] = {
        {"first start", {}, "/home/iktato/Parvela", {{"PRDIR", "/home/iktato/Parvela"}}},
        {"started from another directory",
         {{"PRDIR", "/regi/hely"}, {"TART", "/dokumentumok"}},
         "/uj/hely/",
         {{"PRDIR", "/uj/hely"}, {"TART", "/dokumentumok"}}},
        {"only a storage area",
         {{"TART", "/dokumentumok"}},
         "/p",
         {{"PRDIR", "/p"}, {"TART", "/dokumentumok"}}},
    };
    dbf::Table& table = this->table("tbl_Config");
    for (const PrdirCase& c : cases) {
        SCOPED_TRACE(c.situation);
        // Emptying needs the table to itself.
        ASSERT_TRUE(table.close().isOk());
        ASSERT_TRUE(table.open(dbf::OpenMode::Exclusive).isOk());
        ASSERT_TRUE(table.empty().isOk());
        for (const auto& [key, value] : c.before)
            ASSERT_TRUE(appendRow(table, {{"A", key.toStdString()}, {"B", value.toStdString()}}).isOk());

        EXPECT_TRUE(config().writePrdir(c.startedIn).isOk());
        EXPECT_EQ(records(), c.after);
    }
    EXPECT_TRUE(m_host.shown.empty());
}

TEST_F(ConfigTable, StoreAndLookUpKeepOneRecordPerKey)
{
    EXPECT_EQ(config().lookup("TART"), std::nullopt);
    ASSERT_TRUE(config().store("TART", "/dokumentumok/régi").isOk());
    ASSERT_TRUE(config().store("TART", "/dokumentumok/új").isOk());
    EXPECT_EQ(config().lookup("TART"), "/dokumentumok/új");
    EXPECT_EQ(records(), (Records{{"TART", "/dokumentumok/új"}}));
    EXPECT_TRUE(m_host.shown.empty());
}

TEST_F(ConfigTable, FailuresAreReportedAndChangeNothing)
{
    ASSERT_TRUE(config().store("TART", "/dokumentumok").isOk());

    // A value cut to the field's width would name another directory.
    EXPECT_FALSE(config().store("TART", "/" + QString(300, u'x')).isOk());
    EXPECT_EQ(records(), (Records{{"TART", "/dokumentumok"}}));
    EXPECT_EQ(table("tbl_Config").state(), dbf::TableState::Browse);

    // With the table closed, lookup yields nullopt and writePrdir fails; together with the refused
    // store that makes the three messages checked below.
    ASSERT_TRUE(table("tbl_Config").close().isOk());
    EXPECT_EQ(config().lookup("TART"), std::nullopt);
    EXPECT_FALSE(config().writePrdir("/p").isOk());

    ASSERT_EQ(m_host.shown.size(), 3u);
    for (const auto& shown : m_host.shown) {
        EXPECT_EQ(shown.caption, "Config állomány:");
        EXPECT_EQ(shown.text, "Hiba történt !!!");
        EXPECT_FALSE(shown.question);
    }
}
