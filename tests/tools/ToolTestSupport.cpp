/*
 * Runs external programs for the tests and gives each test a temporary folder. run joins the
 * program and its arguments into one shell command, each word single-quoted. It reads stdout
 * through popen, sends stderr into a file in its own scratch folder, and collects both with the
 * exit status. runTool and runPython only prepend the tool binary or the script path set at build
 * time. writeSampleTable fills a table through the engine, and lines, readFile and writeFile
 * handle the text the tests compare byte for byte.
 */
#include "ToolTestSupport.h"

#include <dbf/Table.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ToolTestSupport {

namespace {

std::string shellQuote(const std::string& word)
{
    std::string out = "'";
    for (const char c : word) {
        // A quote cannot appear inside single quotes, so it closes the quoting, adds an escaped
        // quote and reopens: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    out += '\'';
    return out;
}

} // namespace

RunResult run(const std::string& program, const std::vector<std::string>& args)
{
    ScratchDir scratch;
    const std::string errFile = scratch.file("stderr");
    std::string command = shellQuote(program);
    for (const std::string& arg : args) {
        command += ' ';
        command += shellQuote(arg);
    }
    command += " 2>";
    command += shellQuote(errFile);
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // If the shell cannot be started, the result keeps status -1 and empty output.
    if (!pipe) return result;
    char buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, got);
    const int status = pclose(pipe);
    // A program ended by a signal has no exit code and reports -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read before scratch is destroyed at return, which removes the stderr file.
    result.err = readFile(errFile);
    return result;
}

RunResult runTool(const std::vector<std::string>& args)
{
    return run(PARVELA_TABLES_BIN, args);
}

RunResult runPython(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> all{std::string(PARVELA_TOOLS_TEST_DIR) + "/" + script};
    all.insert(all.end(), args.begin(), args.end());
    return run(PARVELA_PYTHON, all);
}

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "parvela-tools-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place; if it fails, m_path stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data())) m_path = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

std::string sampleBlob()
{
    // The length is given because the first byte is NUL, which would end a plain C string.
    return std::string("\x00\x01\xFF\x1A\x83", 5);
}

void writeSampleTable(const std::string& path)
{
    dbf::TableSchema schema;
    schema.fields = {{"NEV", dbf::FieldType::Character, 20, 0},
                     {"DB", dbf::FieldType::Numeric, 6, 0},
                     {"OK", dbf::FieldType::Logical, 1, 0},
                     {"MEGJ", dbf::FieldType::Memo, 10, 0}};
    schema.tags = {{"NEV", {"NEV"}}, {"DB", {"DB"}}};
    ASSERT_TRUE(dbf::Table::create(path, schema));
    dbf::Table table;
    ASSERT_TRUE(table.setFileName(path));
    table.setTagDefinitions(schema.tags);
    ASSERT_TRUE(table.open(dbf::OpenMode::Exclusive));
    struct Row
    {
        const char* name;
        int64_t count;
        std::optional<bool> ok;
        std::string memo;
    };
    const Row rows[] = {
        {"Zoltán", 3, true, "sima"},    {"Ábel; Bt.", 10, false, "idéző \"jel\"\nmásodik sor"},
        {"Cukor", 2, std::nullopt, ""}, {"Csaba", 7, true, sampleBlob()},
        {"Ödön", 1, false, ""},         {"ödön kft", 5, true, ""}};
    for (const Row& row : rows) {
        ASSERT_TRUE(table.append());
        ASSERT_TRUE(table.setText("NEV", row.name));
        ASSERT_TRUE(table.setInteger("DB", row.count));
        ASSERT_TRUE(table.setLogical("OK", row.ok));
        // Text memos are stored in the table's code page; the stored file goes in byte for byte.
        if (row.memo == sampleBlob()) {
            ASSERT_TRUE(table.setMemo("MEGJ", row.memo));
        } else if (!row.memo.empty()) {
            ASSERT_TRUE(table.setText("MEGJ", row.memo));
        }
        ASSERT_TRUE(table.post());
    }
    // Record 5 in append order is Ödön, the row that gets deleted.
    ASSERT_TRUE(table.gotoRecord(5));
    ASSERT_TRUE(table.remove());
    ASSERT_TRUE(table.close());
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Text ending without a newline still gives its last line, and an empty text gives no
        // lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace ToolTestSupport
