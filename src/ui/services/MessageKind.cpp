#include "MessageKind.h"

#include <QString>
#include <QStringList>

namespace ui {

MessageKind messageKindOf(const QString& caption, const QString& text)
{
    // "Hiba történt:", "Hibás adatok:", "Tárolási hiba:"; and failures reported under a place's
    // caption ("Partner keresés:" / "Hiba történt !!!", "Hiba: DBIERR_… !!!").
    if (caption.contains(QLatin1String("hib"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("Hiba"), Qt::CaseInsensitive))
        return MessageKind::Error;
    // The refusals of checks and preconditions ("Figylem:" is how the registration dialogs spell it).
    static const QStringList warnings{QStringLiteral("Figyelem:"), QStringLiteral("Figylem:"),
                                      QStringLiteral("Eljárás nem hajtható végre:")};
    if (warnings.contains(caption.trimmed())) return MessageKind::Warning;
    return MessageKind::Information;
}

} // namespace ui
