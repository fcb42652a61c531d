#pragma once

#include <QString>

namespace app {

// A hint "short|long": the short part is the tool tip, the long part goes to the status bar. A hint
// without '|' is both.
class HintText
{
public:
    explicit HintText(const QString& hint);

    const QString& shortText() const { return m_short; }
    const QString& longText() const { return m_long; }

private:
    QString m_short;
    QString m_long;
};

} // namespace app
