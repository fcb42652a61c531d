// Feeds arbitrary text to local SQL over a scratch folder holding one small table: nothing may
// crash, a refusal must say why, and no accepted query may read a file outside the folder.
#include "dbf/LocalSql.h"
#include "dbf/Table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

std::string g_folder;

void makeScratchTable()
{
    g_folder =
        (std::filesystem::temp_directory_path() / ("parvela-sqlfuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(g_folder);
    const std::string path = g_folder + "/Tip.dbf";
    const dbf::TableSchema schema{{{"TIP", dbf::FieldType::Character, 20, 0},
                                   {"FSIZE", dbf::FieldType::Numeric, 9, 0},
                                   {"OK", dbf::FieldType::Logical, 1, 0}},
                                  {}};
    if (!std::filesystem::exists(path) && !dbf::Table::create(path, schema)) std::abort();
    dbf::Table table;
    if (!table.setFileName(path) || !table.open()) std::abort();
    const char* values[][3] = {
        {"Levél", "900", "T"}, {"", "", ""}, {"Akta", "10000", "F"}, {"Levél", "12", ""}};
    if (table.physicalCount() == 0) {
        for (const auto& row : values) {
            if (!table.insert() || !table.setText("TIP", row[0]) || !table.setText("FSIZE", row[1]) ||
                !table.setText("OK", row[2]) || !table.post())
                std::abort();
        }
    }
    if (!table.close()) std::abort();
}

void removeScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    makeScratchTable();
    std::atexit(removeScratchFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const dbf::SqlParams params = {{"Kezd", std::string("2008.01.01")}, {"Zar", int64_t{5000}}};
    std::unique_ptr<dbf::Table> result;
    const dbf::Result r = dbf::runLocalSql(g_folder, text, params, result);
    if (r) {
        if (!result) std::abort();
        // The folder holds one table: any success read Tip.dbf, whatever the name's letter case.
        if (result->fields().size() != 2) std::abort();
        return 0;
    }
    if (result || r.message().empty()) std::abort();
    return 0;
}
