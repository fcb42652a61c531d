#pragma once

#include <QString>

class QPrinter;

namespace reports {

class DetachedPages;
class OutputProgress;
class PrintedPages;

// Puts the pages of a laid-out report (or any other printed pages) onto paper or into a PDF file, one page at
// a time. Neither touches a widget, so both may run on a worker thread (with a layout of that thread's own).
class ReportOutput
{
public:
    // Prints onto printer as it is set up (its page range when one was chosen, all pages otherwise);
    // false when the printer could not start or progress asked to stop. A printer that writes into
    // a file writes it under a temporary name beside it, renamed when complete; a file stopped
    // halfway is removed, and a file of that name already there stays as it was.
    static bool print(const PrintedPages& layout, QPrinter& printer, OutputProgress* progress = nullptr);
    // Writes every page into a PDF file at path; false when the file could not be written or progress
    // asked to stop. The file is written under a temporary name and renamed when complete, so path
    // never holds half a report.
    static bool writePdf(const PrintedPages& layout, const QString& path, OutputProgress* progress = nullptr);
    // The same for a detached report, on both halves of the pages at once where the machine has more
    // than one processor (the halves are joined when both are done).
    static bool writePdf(const DetachedPages& report, const QString& path,
                         OutputProgress* progress = nullptr);
    // The pages print() puts on printer as it is set up now (0-based, last included).
    static void printedRange(const PrintedPages& layout, const QPrinter& printer, int& first, int& last);
};

} // namespace reports
