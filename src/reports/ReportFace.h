#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

class QPainter;

namespace reports {

// One type face of a report (body labels, body values, title, footer ...) in report units, with the
// texts it has measured or drawn kept as glyphs: a report measures a value to fit it and then draws
// it, and draws the same labels, dates and names on page after page, so each distinct text is turned
// into glyphs once instead of every time. Used by one thread at a time: each layout has its own.
class ReportFace
{
public:
    // size: the pixel size in report units (tenths of a millimetre).
    ReportFace(int size, bool bold, bool underline = false);
    ReportFace(const ReportFace& other) : ReportFace(other.m_size, other.m_bold, other.m_underline) {}
    ReportFace& operator=(const ReportFace&) = delete;

    const QFont& font() const { return m_font; }
    double ascent() const { return m_metrics.ascent(); }
    double width(const QString& text) const;
    // text, shortened with a visible "…" when wider than width.
    QString elided(const QString& text, double width) const;
    // Draws text with its baseline's left end at origin.
    void draw(QPainter& painter, const QPointF& origin, const QString& text) const;

private:
    struct Glyphs
    {
        QList<quint32> indexes;
        QList<QPointF> positions;
        double width = 0;
        bool complete = true; // every character has a glyph of this face
    };
    const Glyphs& glyphs(const QString& text) const;

    int m_size;
    bool m_bold;
    bool m_underline;
    QFont m_font;
    QFontMetricsF m_metrics;
    QRawFont m_raw;
    mutable QHash<QString, Glyphs> m_cache;
};

} // namespace reports
