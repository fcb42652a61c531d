/*
 * Lays a report description out over a report source on A4 pages and draws any page on demand. The
 * constructor calls paginate, which expands each record into its print lines with expand, adds up
 * their heights, and keeps only a (record, line) position for where each page starts, plus m_end
 * past the last record. drawPage expands again just the records between one page's start and the
 * next, so expand must give the same lines for a record every time. The copy constructor takes the
 * positions as they are, trusting that the new source answers as the old one did.
 */
#include "ReportLayout.h"

#include "DetachedReport.h"
#include "ReportSource.h"

#include <QCoreApplication>
#include <QPainter>

namespace reports {

namespace {

// Type sizes and line heights, in tenths of a millimetre.
constexpr int BodySize = 28; // about 8 pt
constexpr int TitleSize = 46;
constexpr int SubtitleSize = 34;
constexpr int FooterSize = 28;
constexpr int MakerSize = 22;
constexpr double LineHeight = 40;
constexpr double RuleHeight = 22;
constexpr double SeparatorHeight = 28;
constexpr double TitleHeight = 64;
constexpr double SubtitleHeight = 48;
constexpr double HeaderGap = 24;
constexpr double FooterLineHeight = 40;
constexpr double MakerLineHeight = 30;
constexpr double FooterRuleGap = 12;
constexpr double ItemGap = 15;    // between an item and the next one's left edge
constexpr double MemoIndent = 50; // memo text under its label
// 2100 − 100 = 2000: the right edge of everything printed inside the margins.
constexpr double ContentRight = ReportLayout::PageWidth - ReportLayout::Margin;

// Report texts are stored untranslated. They are looked up here under the context "reports" only
// when they are laid out or drawn.
QString tr(const char* text)
{
    return QCoreApplication::translate("reports", text);
}

} // namespace

// Paginates at once, so the source must already hold its records. pageCount is valid as soon as
// the constructor returns.
ReportLayout::ReportLayout(const ReportDescription& report, const ReportSource& source, QString printedAt)
    : m_report(report), m_source(source), m_printedAt(std::move(printedAt)), m_label(BodySize, true),
      m_value(BodySize, false), m_title(TitleSize, true, true), m_subtitle(SubtitleSize, true),
      m_footer(FooterSize, false), m_footerBold(FooterSize, true), m_maker(MakerSize, false)
{
    paginate();
}

// Does not paginate. The ReportFace copies build fonts and glyph caches of their own rather than
// sharing laid's.
ReportLayout::ReportLayout(const ReportLayout& laid, const ReportSource& source)
    : m_report(laid.m_report), m_source(source), m_printedAt(laid.m_printedAt), m_label(laid.m_label),
      m_value(laid.m_value), m_title(laid.m_title), m_subtitle(laid.m_subtitle), m_footer(laid.m_footer),
      m_footerBold(laid.m_footerBold), m_maker(laid.m_maker), m_pages(laid.m_pages), m_end(laid.m_end)
{
}

std::unique_ptr<DetachedPages> ReportLayout::detach() const
{
    return std::make_unique<DetachedReport>(*this);
}

QString ReportLayout::title() const
{
    return m_report.title ? tr(m_report.title) : QString();
}

// A field subtitle is never null, even with no records or a null field text. The subtitle line is
// therefore still reserved by bodyTop and drawFrame, which test isNull.
QString ReportLayout::subtitle() const
{
    if (m_report.subtitle) return tr(m_report.subtitle);
    if (!m_report.subtitleField.empty()) {
        const QString text =
            m_source.recordCount() > 0 ? m_source.text(0, m_report.subtitleField) : QString();
        return text.isNull() ? QLatin1String("") : text;
    }
    return {};
}

QString ReportLayout::makerLine()
{
    return tr("Parvela V1.0.0.0 – iktató és dokumentumkezelő program");
}

// With a subtitle and one column-head line: 100 + 64 + 48 + 40 + 24 = 276 units from the paper's
// top. This must match the offsets drawFrame steps through.
double ReportLayout::bodyTop() const
{
    double top = Margin + TitleHeight;
    if (!subtitle().isNull()) top += SubtitleHeight;
    top += LineHeight * double(m_report.columnHeads.size());
    return top + HeaderGap;
}

// 2970 − 100 − 30 − 40 − 12 = 2788. The footer rule, footer line and maker line sit below it.
double ReportLayout::bodyBottom()
{
    return PageHeight - Margin - MakerLineHeight - FooterLineHeight - FooterRuleGap;
}

// Newlines are normalised and trailing newlines and spaces are dropped, so an all-blank memo gives
// no lines. Each paragraph is kept whole if it fits. Otherwise it is filled word by word, and an
// empty paragraph stays as a blank line.
QStringList ReportLayout::wrap(const QString& text, double width) const
{
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalised.replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (normalised.endsWith(QLatin1Char('\n')) || normalised.endsWith(QLatin1Char(' ')))
        normalised.chop(1);
    if (normalised.isEmpty()) return lines;
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        if (m_value.width(paragraph) <= width) {
            lines << paragraph;
            continue;
        }
        QString current;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (m_value.width(candidate) <= width) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty()) lines << current;
            current = word;
            // A word wider than the line is broken where it reaches the edge.
            while (m_value.width(current) > width && current.size() > 1) {
                int fits = 1;
                while (fits < current.size() && m_value.width(current.left(fits + 1)) <= width)
                    ++fits;
                lines << current.left(fits);
                current = current.mid(fits);
            }
        }
        // What is left of the paragraph always becomes its last line.
        lines << current;
    }
    return lines;
}

// head is the index of the first line from a Memo, Rule or Details band, so only the leading Line
// bands count as the head. Print lines point at ReportLines inside m_report, the layout's own
// copy, so the pointers last as long as the layout.
std::vector<ReportLayout::PrintLine> ReportLayout::expand(int64_t record, int* head) const
{
    std::vector<PrintLine> lines;
    int together = -1;
    for (const ReportBand& band : m_report.block) {
        switch (band.kind) {
        case ReportBand::Kind::Line:
            lines.push_back({LineKind::Items, &band.line, -1, 0, {}, 0, LineHeight});
            break;
        case ReportBand::Kind::Memo: {
            if (together < 0) together = int(lines.size());
            lines.push_back({LineKind::Items, &band.line, -1, 0, {}, 0, LineHeight});
            // Item positions are in millimetres, so they are multiplied by 10 to give units. The
            // memo text starts MemoIndent right of its label's first item.
            const double x =
                Margin + (band.line.items.empty() ? 0 : band.line.items.front().x * 10) + MemoIndent;
            for (QString& text : wrap(m_source.text(record, band.field), ContentRight - x))
                lines.push_back({LineKind::MemoText, nullptr, -1, 0, std::move(text), x, LineHeight});
            break;
        }
        case ReportBand::Kind::Rule:
            if (together < 0) together = int(lines.size());
            lines.push_back({LineKind::Rule, nullptr, -1, 0, {}, 0, RuleHeight});
            break;
        case ReportBand::Kind::Details: {
            if (together < 0) together = int(lines.size());
            const int rows = m_source.detailCount(record, band.section);
            for (int row = 0; row < rows; ++row)
                for (const ReportLine& line : band.rows)
                    lines.push_back({LineKind::Items, &line, band.section, row, {}, 0, LineHeight});
            break;
        }
        }
    }
    // A block of Line bands only is all head, but the separator is never part of it.
    if (together < 0) together = int(lines.size());
    if (m_report.separateRecords)
        lines.push_back({LineKind::Separator, nullptr, -1, 0, {}, 0, SeparatorHeight});
    if (head) *head = together;
    return lines;
}

// The first page always starts at (0, 0), so even a source with no records gives one page: the
// frame alone.
void ReportLayout::paginate()
{
    const double top = bodyTop();
    const double bottom = bodyBottom();
    m_pages.push_back({0, 0});
    double y = top;
    const int64_t records = m_source.recordCount();
    for (int64_t record = 0; record < records; ++record) {
        int head = 0;
        const std::vector<PrintLine> lines = expand(record, &head);
        double headHeight = 0;
        for (int i = 0; i < head; ++i)
            headHeight += lines[size_t(i)].height;
        // A record starts on a new page when its first lines would not fit together on this one.
        if (y > top && headHeight <= bottom - top && y + headHeight > bottom) {
            m_pages.push_back({record, 0});
            y = top;
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line that does not fit starts the next page at itself. On an empty page it is
            // placed even if taller than the body, so no line is dropped.
            if (y > top && y + lines[i].height > bottom) {
                m_pages.push_back({record, int(i)});
                y = top;
            }
            y += lines[i].height;
        }
    }
    // drawPage uses this as the last page's end.
    m_end = {records, 0};
}

void ReportLayout::drawLine(QPainter& painter, int64_t record, const PrintLine& line, double top) const
{
    switch (line.kind) {
    case LineKind::Rule: {
        QPen pen(Qt::black, 2, Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(Margin, top + RuleHeight / 2), QPointF(ContentRight, top + RuleHeight / 2));
        return;
    }
    case LineKind::Separator:
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(QPointF(Margin, top + SeparatorHeight / 2),
                         QPointF(ContentRight, top + SeparatorHeight / 2));
        return;
    case LineKind::MemoText:
        painter.setPen(Qt::black);
        m_value.draw(painter, QPointF(line.x, top + m_value.ascent()), line.text);
        return;
    case LineKind::Items:
        break;
    }
    painter.setPen(Qt::black);
    const std::vector<ReportItem>& items = line.line->items;
    for (size_t i = 0; i < items.size(); ++i) {
        const ReportItem& item = items[i];
        // Width rule, for example two items at x 0 and 40 with no width: the first runs from 100
        // to 100 + 400 − 15 = 485. The last item runs to ContentRight, and an explicit width is
        // capped there.
        const double left = Margin + item.x * 10;
        double right = ContentRight;
        if (item.width > 0)
            right = std::min(right, left + item.width * 10);
        else if (i + 1 < items.size())
            right = Margin + items[i + 1].x * 10 - ItemGap;
        const bool label = item.kind == ReportItem::Kind::Label;
        QString text;
        if (label)
            text = tr(item.text);
        else if (line.section >= 0)
            text = m_source.detailText(record, line.section, line.row, item.field);
        else
            text = m_source.text(record, item.field);
        // An empty text draws nothing, for labels and values alike.
        if (text.isEmpty()) continue;
        const ReportFace& face = label ? m_label : m_value;
        face.draw(painter, QPointF(left, top + face.ascent()), face.elided(text, right - left));
    }
}

// The header steps must stay in step with bodyTop, or the body would overlap the heads or leave a
// gap.
void ReportLayout::drawFrame(QPainter& painter, int page) const
{
    painter.setPen(Qt::black);
    const double centre = PageWidth / 2;
    const auto centred = [&](const ReportFace& face, double top, const QString& text) {
        face.draw(painter, QPointF(centre - face.width(text) / 2, top + face.ascent()), text);
    };
    double y = Margin;
    centred(m_title, y, title());
    y += TitleHeight;
    if (const QString text = subtitle(); !text.isNull()) {
        centred(m_subtitle, y, text);
        y += SubtitleHeight;
    }
    for (const ReportLine& heads : m_report.columnHeads) {
        // Field items in a column-head line read record 0.
        drawLine(painter, 0, {LineKind::Items, &heads, -1, 0, {}, 0, LineHeight}, y);
        y += LineHeight;
    }

    // Footer: a thin rule, then time, "Parvela" and the page number, then the maker line.
    const double ruleY = bodyBottom() + FooterRuleGap / 2;
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(Margin, ruleY), QPointF(ContentRight, ruleY));
    painter.setPen(Qt::black);
    const double footerTop = bodyBottom() + FooterRuleGap + 4;
    const double footerBase = footerTop + m_footer.ascent();
    m_footer.draw(painter, QPointF(Margin, footerBase), m_printedAt);
    const QString number = tr("%1. oldal").arg(page + 1);
    m_footer.draw(painter, QPointF(ContentRight - m_footer.width(number), footerBase), number);
    // centred adds the face's ascent to top, so subtracting it first puts "Parvela" on the same
    // baseline as the time and page number.
    centred(m_footerBold, footerBase - m_footerBold.ascent(), QStringLiteral("Parvela"));
    centred(m_maker, bodyBottom() + FooterRuleGap + FooterLineHeight, makerLine());
}

void ReportLayout::drawPage(QPainter& painter, int page) const
{
    // A page outside the range draws nothing. save and restore leave the caller's pen and font as
    // they were.
    if (page < 0 || page >= pageCount()) return;
    painter.save();
    drawFrame(painter, page);
    const Position begin = m_pages[size_t(page)];
    // A page ends where the next one begins. The last page ends at m_end.
    const Position end = size_t(page) + 1 < m_pages.size() ? m_pages[size_t(page) + 1] : m_end;
    double y = bodyTop();
    for (int64_t record = begin.record; record < m_source.recordCount(); ++record) {
        if (record > end.record || (record == end.record && end.line == 0)) break;
        const std::vector<PrintLine> lines = expand(record);
        const size_t from = record == begin.record ? size_t(begin.line) : 0;
        const size_t to = record == end.record ? size_t(end.line) : lines.size();
        for (size_t i = from; i < to && i < lines.size(); ++i) {
            drawLine(painter, record, lines[i], y);
            y += lines[i].height;
        }
    }
    painter.restore();
}

} // namespace reports
