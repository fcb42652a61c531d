/*
 * Test fixture around a dbf::Table on the given file system: it creates Gyumolcs.dbf with a NEV
 * tag in m_dir, opens it ordered by NEV and appends the given names.
 */
#include "FruitTable.h"

#include <gtest/gtest.h>

FruitTable::FruitTable(dbf::FileSystem* fs, std::initializer_list<const char*> names) : m_table(fs)
{
    const dbf::TableSchema schema{
        {{"NEV", dbf::FieldType::Character, 20},
         {"TIP", dbf::FieldType::Character, 12},
         {"DAT", dbf::FieldType::Character, 10},
         {"LEIR", dbf::FieldType::Memo, 10}},
        {{"NEV", {"NEV"}}},
    };
    const std::string path = m_dir.filePath(QStringLiteral("Gyumolcs.dbf")).toStdString();
    const dbf::Result created = dbf::Table::create(path, schema, fs);
    // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a constructor; a
    // failure is recorded and construction goes on.
    EXPECT_TRUE(created) << created.toString();
    EXPECT_TRUE(m_table.setFileName(path));
    const dbf::Result opened = m_table.open();
    EXPECT_TRUE(opened) << opened.toString();
    EXPECT_TRUE(m_table.setTag("NEV"));
    for (const char* name : names)
        append(name);
    EXPECT_TRUE(m_table.first());
}

void FruitTable::append(const char* name, const char* kind)
{
    EXPECT_TRUE(m_table.insert());
    EXPECT_TRUE(m_table.setText("NEV", name));
    EXPECT_TRUE(m_table.setText("TIP", kind));
    const dbf::Result posted = m_table.post();
    EXPECT_TRUE(posted) << posted.toString();
}

void FruitTable::go(const char* name)
{
    // Finds name through the active NEV tag; on failure the test records a fatal failure and go
    // returns.
    ASSERT_TRUE(m_table.findKey(name)) << name;
}
