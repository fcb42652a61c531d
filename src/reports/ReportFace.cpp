#include "ReportFace.h"

#include <QGlyphRun>
#include <QPainter>

namespace reports {

namespace {

// Enough for the labels, dates, names and code values of a long list; a list of all-different values
// starts again rather than growing without end.
constexpr qsizetype CacheLimit = 20000;

QFont reportFont(int size, bool bold, bool underline)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    font.setBold(bold);
    font.setUnderline(underline);
    // Unhinted outlines measure the same on every device, so a page laid out once draws the same
    // on the screen, a printer and a PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

} // namespace

ReportFace::ReportFace(int size, bool bold, bool underline)
    : m_size(size), m_bold(bold), m_underline(underline), m_font(reportFont(size, bold, underline)),
      m_metrics(m_font), m_raw(QRawFont::fromFont(m_font))
{
}

const ReportFace::Glyphs& ReportFace::glyphs(const QString& text) const
{
    if (const auto it = m_cache.constFind(text); it != m_cache.constEnd()) return *it;
    if (m_cache.size() >= CacheLimit) m_cache.clear();
    Glyphs g;
    g.indexes = m_raw.glyphIndexesForString(text);
    // A character the face lacks is left to the painter's own font fallback.
    g.complete = m_raw.isValid() && g.indexes.size() == text.size() && !g.indexes.contains(0u);
    if (g.complete) {
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(g.indexes, QRawFont::KernedAdvances);
        g.positions.reserve(advances.size());
        double x = 0;
        for (const QPointF& advance : advances) {
            g.positions.append(QPointF(x, 0));
            x += advance.x();
        }
        g.width = x;
    } else {
        g.indexes.clear();
        g.width = m_metrics.horizontalAdvance(text);
    }
    return *m_cache.insert(text, std::move(g));
}

double ReportFace::width(const QString& text) const
{
    return text.isEmpty() ? 0 : glyphs(text).width;
}

QString ReportFace::elided(const QString& text, double width) const
{
    if (text.isEmpty() || this->width(text) <= width) return text;
    return m_metrics.elidedText(text, Qt::ElideRight, width);
}

void ReportFace::draw(QPainter& painter, const QPointF& origin, const QString& text) const
{
    if (text.isEmpty()) return;
    const Glyphs& g = glyphs(text);
    if (!g.complete) {
        painter.setFont(m_font);
        painter.drawText(origin, text);
        return;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(g.indexes);
    run.setPositions(g.positions);
    run.setUnderline(m_underline);
    painter.drawGlyphRun(origin, run);
}

} // namespace reports
