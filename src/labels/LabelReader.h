#pragma once

#include "PayloadForm.h"

#include <QStringList>

class QImage;

namespace labels {

// Finds our labels on a page image: QR codes and Code 128 in any rotation, small ones too. A label
// carries its number twice (QR and Code 128), so each number is told once; codes that are not ours
// are ignored. Reads no shared state, so pages may be read on worker threads.
class LabelReader
{
public:
    explicit LabelReader(PayloadForm form);

    // The distinct registration numbers on the page, top to bottom.
    QStringList read(const QImage& page) const;

private:
    PayloadForm m_form;
};

} // namespace labels
