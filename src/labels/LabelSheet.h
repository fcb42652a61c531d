#pragma once

#include "LabelCodes.h"
#include "LabelSheetSettings.h"

#include "reports/PrintedPages.h"

#include <QRectF>
#include <QStringList>

#include <vector>

namespace labels {

// Registration-number labels laid out on label sheets, as pages of the report engine: the preview,
// the printer and PDF files take them like any report. Each label carries the number's QR code, its
// Code 128 (when the number is plain ASCII) and the number as text.
//
// Everything a page needs is made when the sheet is made and never changed, and fonts are made by
// each drawing, so copies of a sheet can draw on several threads at once.
class LabelSheet : public reports::PrintedPages
{
public:
    // settings must have no problem().
    LabelSheet(QStringList numbers, const LabelSheetSettings& settings);

    int pageCount() const override;
    void drawPage(QPainter& painter, int page) const override;
    QString title() const override;
    std::unique_ptr<reports::DetachedPages> detach() const override;

    const QStringList& numbers() const { return m_numbers; }
    // Where the index-th number's label lies: its sheet (0-based) and its rectangle in report units
    // (tenths of a millimetre from the sheet's top left corner).
    int sheetOf(int index) const;
    QRectF labelRect(int index) const;

private:
    void drawLabel(QPainter& painter, const QRectF& box, int index) const;

    QStringList m_numbers;
    LabelSheetSettings m_settings;
    std::vector<LabelCodes> m_codes;
};

} // namespace labels
