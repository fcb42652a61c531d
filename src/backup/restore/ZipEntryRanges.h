#pragma once

#include <string>

namespace backup {

// Reads where each entry's bytes lie in a ZIP file from its central directory and local headers,
// before anything is unpacked. Entries that share bytes are the trick of archives that unpack to
// far more than they hold (many entries naming one stream), and an archive whose directory or
// headers lie outside the file is damaged, cut short most likely.
class ZipEntryRanges
{
public:
    enum class Verdict
    {
        Sound,
        Damaged,  // no end record, or a directory or header outside the file
        Overlaps, // two entries share bytes
    };
    struct Finding
    {
        Verdict verdict = Verdict::Sound;
        std::string entry; // the entry concerned, when one is
    };

    static Finding check(const std::string& path);
};

} // namespace backup
