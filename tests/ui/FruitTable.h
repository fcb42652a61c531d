#pragma once

#include "dbf/Table.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <string>

// A small shared table for the data-aware widget tests: fruit names with a kind
// code, a date and a memo, in order of the NEV tag.
class FruitTable
{
public:
    // fs: nullptr = the real file system.
    explicit FruitTable(dbf::FileSystem* fs = nullptr, std::initializer_list<const char*> names = {
                                                           "Eper", "Alma", "Dió", "Barack", "Cseresznye"});

    dbf::Table& operator*() { return m_table; }
    dbf::Table* operator->() { return &m_table; }
    dbf::Table& table() { return m_table; }

    // Moves the cursor onto the record whose NEV is name.
    void go(const char* name);
    void append(const char* name, const char* kind = "");

private:
    QTemporaryDir m_dir;
    dbf::Table m_table;
};
