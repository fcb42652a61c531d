#pragma once

#include <dbf/Schema.h>

#include <filesystem>
#include <string>
#include <vector>

// Running parvela-tables and the Python judges from tests, and a scratch folder per test.
namespace ToolTestSupport {

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

// Runs program with args (each passed as one word, no shell interpretation of their content).
RunResult run(const std::string& program, const std::vector<std::string>& args);
RunResult runTool(const std::vector<std::string>& args);
RunResult runPython(const std::string& script, const std::vector<std::string>& args);

// A fresh empty folder, removed when the object goes away.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// A small table written through the engine with every field type the program uses. Records in file
// order: Zoltán, "Ábel; Bt." (quote and line break in its memo), Cukor (logical never set),
// Csaba (binary memo of sampleBlob()), Ödön (deleted), "ödön kft". Tags NEV and DB (numeric).
void writeSampleTable(const std::string& path);
std::string sampleBlob();

std::vector<std::string> lines(const std::string& text); // split at LF, a CR before it dropped
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

} // namespace ToolTestSupport
