#pragma once

#include <vector>

namespace exports {

// One field of an export: its name and, for the TXT listing, its label.
struct ExportField
{
    const char* field;
    const char* label; // untranslated; complete with its padding and ": " unless labelWidth is set
};

// One of the six export dialogs with what it writes. Texts are untranslated (context "exports");
// headers and labels are the file layouts and are written as they stand.
struct ExportKind
{
    const char* objectName;  // "TForm37"
    const char* caption;     // " Partner adatok exportálása:"
    const char* tableObject; // "tbl_T_Partner"
    const char* csvHeader;
    // The TXT listing's lines in order; also the CSV fields unless csvFields names them.
    std::vector<ExportField> fields;
    const char* memoField = nullptr; // the TXT listing's memo after the fields; none when null
    const char* memoLabel = nullptr;
    // Registrations: labels are padded to this width and followed by ": "; the listing also shows
    // each registration's item lines, linked and stored files, and the CSV export offers them as
    // companion files. 0 for the simple tables.
    int labelWidth = 0;
    // The CSV line's fields where their order differs from the listing's.
    std::vector<const char*> csvFields;

    bool isRegistrations() const { return labelWidth > 0; }
    std::vector<const char*> csvFieldNames() const;

    // In the order of the menu: partners, officers, books, registrations, address book, backup log.
    static const std::vector<ExportKind>& all();
    static const ExportKind* find(const char* objectName);
};

} // namespace exports
