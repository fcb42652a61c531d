#pragma once

#include "dbf/Table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace dbf::test {

// A fresh folder under the system's temporary directory for each test, removed afterwards; tests
// never depend on the working directory.
class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvela-dbf-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A registration-like layout: text, number, logical and memo fields, tags on text and number.
inline TableSchema bookSchema()
{
    TableSchema schema;
    schema.fields = {{"ISZ", FieldType::Character, 27, 0},
                     {"FOSZ", FieldType::Numeric, 10, 0},
                     {"CIM", FieldType::Character, 60, 0},
                     {"LEZVA", FieldType::Logical, 1, 0},
                     {"LEIR", FieldType::Memo, 10, 0}};
    schema.tags = {{"ISZ", {"ISZ"}}, {"FOSZ", {"FOSZ"}}, {"CIM", {"CIM"}}};
    return schema;
}

// Appends one record and posts it; fails the test on any error.
inline void appendRecord(Table& table, const std::string& isz, int64_t fosz, const std::string& cim = {})
{
    ASSERT_TRUE(table.insert());
    ASSERT_TRUE(table.setText("ISZ", isz));
    ASSERT_TRUE(table.setInteger("FOSZ", fosz));
    if (!cim.empty()) {
        ASSERT_TRUE(table.setText("CIM", cim));
    }
    const Result r = table.post();
    ASSERT_TRUE(r) << r.toString();
}

} // namespace dbf::test
