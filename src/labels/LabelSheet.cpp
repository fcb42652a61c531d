#include "LabelSheet.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace labels {

namespace {

// Report units are tenths of a millimetre.
constexpr double Unit = 10;
// Room kept free inside each label's edge: sheets are never cut exactly, and the codes need a quiet
// zone against the next label.
constexpr double Padding = 20;
// The QR code as large as the label allows: its modules (about 0.8 mm) stay five pixels wide in a
// 150 dpi scan.
constexpr double QrSide = 225;
constexpr double BarHeight = 75;
constexpr double Gap = 15;
// Code 128 wants ten modules of white on either side.
constexpr int BarQuietModules = 10;

// Dark modules of one row drawn as runs: far fewer shapes in the PDF than one square per module.
void fillRuns(QPainter& painter, const std::vector<bool>& modules, size_t from, size_t count, double x,
              double y, double moduleWidth, double height)
{
    size_t start = 0;
    bool inRun = false;
    for (size_t i = 0; i <= count; ++i) {
        const bool dark = i < count && modules[from + i];
        if (dark && !inRun) {
            start = i;
            inRun = true;
        } else if (!dark && inRun) {
            painter.fillRect(
                QRectF(x + double(start) * moduleWidth, y, double(i - start) * moduleWidth, height),
                Qt::black);
            inRun = false;
        }
    }
}

class DetachedSheet : public reports::DetachedPages
{
public:
    explicit DetachedSheet(const LabelSheet& sheet) : m_sheet(sheet) {}
    int pageCount() const override { return m_sheet.pageCount(); }
    std::unique_ptr<reports::PrintedPages> newPages() const override
    {
        return std::make_unique<LabelSheet>(m_sheet);
    }

private:
    const LabelSheet m_sheet;
};

} // namespace

LabelSheet::LabelSheet(QStringList numbers, const LabelSheetSettings& settings)
    : m_numbers(std::move(numbers)), m_settings(settings)
{
    m_codes.reserve(size_t(m_numbers.size()));
    for (const QString& number : m_numbers)
        m_codes.push_back(LabelCodes::of(number));
}

int LabelSheet::pageCount() const
{
    if (m_numbers.isEmpty()) return 0;
    return sheetOf(int(m_numbers.size()) - 1) + 1;
}

int LabelSheet::sheetOf(int index) const
{
    return (index + m_settings.firstFree - 1) / m_settings.perSheet();
}

QRectF LabelSheet::labelRect(int index) const
{
    const int place = (index + m_settings.firstFree - 1) % m_settings.perSheet();
    const int row = place / m_settings.columns;
    const int column = place % m_settings.columns;
    return QRectF((m_settings.leftMargin + column * m_settings.labelWidth) * Unit,
                  (m_settings.topMargin + row * m_settings.labelHeight) * Unit, m_settings.labelWidth * Unit,
                  m_settings.labelHeight * Unit);
}

QString LabelSheet::title() const
{
    return QCoreApplication::translate("labels::LabelSheet", "Címke nyomtatás");
}

std::unique_ptr<reports::DetachedPages> LabelSheet::detach() const
{
    return std::make_unique<DetachedSheet>(*this);
}

void LabelSheet::drawPage(QPainter& painter, int page) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < int(m_numbers.size()); ++index) {
        const int sheet = sheetOf(index);
        if (sheet < page) continue;
        if (sheet > page) break;
        drawLabel(painter, labelRect(index), index);
    }
    painter.restore();
}

void LabelSheet::drawLabel(QPainter& painter, const QRectF& box, int index) const
{
    const LabelCodes& codes = m_codes[size_t(index)];
    const QRectF inner = box.adjusted(Padding, Padding, -Padding, -Padding);
    // Small labels shrink the codes with them.
    const double barHeight = codes.code128.empty() ? 0 : std::min(BarHeight, inner.height() * 0.25);
    const double qrSide =
        std::min({QrSide, inner.height() - (barHeight > 0 ? barHeight + Gap : 0), inner.width() / 2});

    if (codes.qrSize > 0) {
        const double module = qrSide / codes.qrSize;
        for (int y = 0; y < codes.qrSize; ++y)
            fillRuns(painter, codes.qr, size_t(y) * size_t(codes.qrSize), size_t(codes.qrSize), inner.left(),
                     inner.top() + y * module, module, module);
    }
    if (barHeight > 0) {
        const double module = inner.width() / double(codes.code128.size() + 2 * BarQuietModules);
        fillRuns(painter, codes.code128, 0, codes.code128.size(), inner.left() + BarQuietModules * module,
                 inner.bottom() - barHeight, module, barHeight);
    }

    // The number beside the QR code, as large as its room allows.
    const QRectF textRoom(inner.left() + qrSide + Gap, inner.top(), inner.width() - qrSide - Gap, qrSide);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(45);
    const QString text = m_numbers[index];
    const double wide = QFontMetricsF(font).horizontalAdvance(text);
    if (wide > textRoom.width()) font.setPixelSize(std::max(12, int(45 * textRoom.width() / wide)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(textRoom, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.setPen(Qt::NoPen);
}

} // namespace labels
