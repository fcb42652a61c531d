#pragma once

#include <string>
#include <vector>

namespace search {

// One registration with everything that is searched in it, read from a book's four tables.
struct Registration
{
    struct File
    {
        std::string name;
        std::string path;  // a linked file: where it lies (folder + name); empty for a stored file
        std::string bytes; // a stored file: its content
        bool stored = false;
    };

    std::string number;  // ISZ
    std::string date;    // ERKDAT, "ÉÉÉÉ.HH.NN" or blank
    std::string title;   // CIM
    std::string partner; // PARTNER
    std::string partnerOfficer;
    std::string caseOfficer;        // UINT
    std::string reference;          // HIVSZ
    std::vector<std::string> texts; // the other text fields: subject lines, keyword, memo, ...
    std::vector<std::string> itemLines;
    std::vector<File> files;
    bool storno = false;
    bool discarded = false;
};

} // namespace search
