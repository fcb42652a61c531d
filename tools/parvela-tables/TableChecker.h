#pragma once

#include <dbf/Result.h>

#include <string>
#include <vector>

// Looks a table's file set over for damage: opens it through the engine first (which rolls back an
// interrupted write, as the program does at start), then reads the files itself to compare the
// header with the file size, every record's flags, numbers and logicals, every memo pointer with
// the memo file, and walks every tag to see that it holds each live record once, in key order.
class TableChecker
{
public:
    struct Finding
    {
        bool problem = true; // false: a remark that needs no repair
        std::string text;
    };

    explicit TableChecker(std::string dbfPath) : m_dbfPath(std::move(dbfPath)) {}

    // Fails (NoSuchTable, FileLocked) only when the check could not be made at all; damage comes
    // back as findings.
    dbf::Result run(std::vector<Finding>& findings) const;
    static bool hasProblems(const std::vector<Finding>& findings);

private:
    std::string m_dbfPath;
};
