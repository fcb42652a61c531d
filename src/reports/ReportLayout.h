#pragma once

#include "PrintedPages.h"
#include "ReportDescription.h"
#include "ReportFace.h"

#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace reports {

class ReportSource;

// A report laid out on A4 portrait pages with 10 mm margins: the title (and subtitle and column
// heads) at the top of every page, the footer with the printing time, "Parvela", the page number and
// the maker line at the bottom, and the record blocks between them.
//
// The constructor walks every record once to find where the pages break: a printed line is never
// split and never dropped, and the first lines of a record's block stay together when they fit on a
// page. Only each page's starting point is kept, so any page can then be drawn on its own, as often
// as needed, onto any painter (screen, printer, PDF) in the same units.
//
// Units are tenths of a millimetre with the origin at the paper's top left corner: a painter must be
// scaled so that 2100 × 2970 units cover the sheet.
class ReportLayout : public PrintedPages
{
public:
    static constexpr double PageWidth = 2100;
    static constexpr double PageHeight = 2970;
    static constexpr double Margin = 100;

    // The source must outlive the layout. printedAt is the footer's printing date and time.
    ReportLayout(const ReportDescription& report, const ReportSource& source, QString printedAt);
    // The pages of laid over source, which must answer as laid's own source does (a snapshot of it),
    // without walking the records again. The copy has fonts of its own: made, used and dropped on
    // one thread, it can draw while laid draws on another.
    ReportLayout(const ReportLayout& laid, const ReportSource& source);
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    int pageCount() const override { return int(m_pages.size()); }
    // page: 0-based. The footer shows page + 1.
    void drawPage(QPainter& painter, int page) const override;
    // A DetachedReport: the texts copied, so the tables behind the source are not read again.
    std::unique_ptr<DetachedPages> detach() const override;

    const ReportDescription& description() const { return m_report; }
    const ReportSource& source() const { return m_source; }
    QString title() const override;
    // The subtitle line; a null string when the report has none.
    QString subtitle() const;
    QString printedAt() const { return m_printedAt; }
    // The fixed line under "Parvela" in every footer.
    static QString makerLine();

private:
    enum class LineKind
    {
        Items,     // a line of the block, or one line of a detail row
        MemoText,  // one wrapped line of a memo
        Rule,      // dashed rule
        Separator, // the rule after a record
    };
    struct PrintLine
    {
        LineKind kind;
        const ReportLine* line = nullptr;
        int section = -1; // detail section of a detail row's line, else -1
        int row = 0;      // the detail row
        QString text;     // MemoText
        double x = 0;     // MemoText: left edge
        double height = 0;
    };
    struct Position
    {
        int64_t record;
        int line;
    };

    // Every printed line of a record's block; head: how many leading lines must stay together.
    std::vector<PrintLine> expand(int64_t record, int* head = nullptr) const;
    QStringList wrap(const QString& text, double width) const;
    void paginate();
    void drawFrame(QPainter& painter, int page) const;
    void drawLine(QPainter& painter, int64_t record, const PrintLine& line, double top) const;
    double bodyTop() const;
    static double bodyBottom();

    const ReportDescription m_report; // a copy: the print lines point into it
    const ReportSource& m_source;
    QString m_printedAt;
    ReportFace m_label;
    ReportFace m_value;
    ReportFace m_title;
    ReportFace m_subtitle;
    ReportFace m_footer;
    ReportFace m_footerBold;
    ReportFace m_maker;
    std::vector<Position> m_pages; // where each page begins
    Position m_end{0, 0};
};

} // namespace reports
