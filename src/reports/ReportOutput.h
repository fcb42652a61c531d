#pragma once

#include <QString>

class QPrinter;

namespace reports {

class ReportLayout;

// Puts the pages of a laid-out report onto paper or into a PDF file, one page at a time.
class ReportOutput
{
public:
    // Prints onto printer as it is set up (its page range when one was chosen, all pages otherwise);
    // false when the printer could not start.
    static bool print(const ReportLayout& layout, QPrinter& printer);
    // Writes every page into a PDF file at path; false when the file could not be written.
    static bool writePdf(const ReportLayout& layout, const QString& path);
};

} // namespace reports
