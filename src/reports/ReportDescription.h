#pragma once

#include <string>
#include <vector>

// What a printed report is made of, as data: every report of the program is one of these, and the
// engine (layout, preview, printing, PDF) knows nothing about any particular report.
//
// Positions and widths are in millimetres from the left margin. Texts are untranslated source texts
// (context "reports"); the engine translates them when it lays the report out.
namespace reports {

struct ReportItem
{
    enum class Kind
    {
        Label, // fixed text
        Field, // the display text of a field (or of a value the caller supplies under that name)
    };
    Kind kind = Kind::Label;
    const char* text = nullptr; // Label: the text
    std::string field;          // Field: the field name
    double x = 0;               // left edge
    double width = 0;           // 0: up to the next item of the line, or to the right margin
};

// One printed line: its items left to right. A value too wide for its room is shortened with a
// visible ellipsis, never cut silently.
struct ReportLine
{
    std::vector<ReportItem> items;
};

// One band of the record block.
struct ReportBand
{
    enum class Kind
    {
        Line,    // one line of items
        Memo,    // a multi-line text: the label line, then the text wrapped to the width, as many
                 // lines as it needs (none for an empty text)
        Rule,    // a dashed rule across the width
        Details, // per detail row of section `section`: the lines of `rows`, fields read from that row
    };
    Kind kind = Kind::Line;
    ReportLine line;              // Line; Memo: the label line
    std::string field;            // Memo: the memo field
    int section = 0;              // Details
    std::vector<ReportLine> rows; // Details
};

struct ReportDescription
{
    const char* title = nullptr;         // printed bold, underlined and centred on every page
    const char* subtitle = nullptr;      // optional line under the title
    std::string subtitleField;           // or a subtitle taken from this field of the first record
    std::vector<ReportLine> columnHeads; // optional heads printed under the title on every page
    std::vector<ReportBand> block;       // printed once per record
    bool separateRecords = true;         // a thin rule after each record's block
};

} // namespace reports
