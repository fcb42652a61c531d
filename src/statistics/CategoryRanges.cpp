#include "CategoryRanges.h"

#include "ui/DateText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace statistics {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("statistics::CategoryRanges", text);
}

// An untouched date editor trims to ".  ." (four characters); a size editor to nothing.
bool isGiven(CategoryKind kind, const QString& bound)
{
    return bound.trimmed().size() > (kind == CategoryKind::Date ? 4 : 0);
}

// A lower date bound may stop after the year or the month ("2008.  .", "2008.05."): as a text it
// sorts before every date of that year or month, so the range starts there. An upper bound must be
// whole, since "2008.  ." would sort before the year's dates and leave all of them out.
bool isValidLowerDate(const QString& bound)
{
    if (ui::IsValidDateText(bound)) return true;
    static const QRegularExpression partial(QStringLiteral("^(\\d{4})\\.(  |\\d{2})\\.$"));
    const QRegularExpressionMatch match = partial.match(bound);
    if (!match.hasMatch()) return false;
    if (match.captured(2) == QLatin1String("  ")) return true;
    const int month = match.captured(2).toInt();
    return month >= 1 && month <= 12;
}

CategoryRanges::Outcome refused(const QString& message)
{
    CategoryRanges::Outcome outcome;
    outcome.caption = tr("Hiba:");
    outcome.message = message;
    return outcome;
}

} // namespace

CategoryRanges::Outcome CategoryRanges::check(CategoryKind kind, const std::vector<CategoryBounds>& rows)
{
    const bool dates = kind == CategoryKind::Date;
    bool any = false;
    for (const CategoryBounds& row : rows)
        any = any || isGiven(kind, row.lower) || isGiven(kind, row.upper);
    if (!any)
        return refused(dates ? tr("Nincs megadva dátum kategória !!!") : tr("Nincs megadva kategória !!!"));

    Outcome outcome;
    for (const CategoryBounds& row : rows) {
        const bool lowerGiven = isGiven(kind, row.lower);
        const bool upperGiven = isGiven(kind, row.upper);
        if (!lowerGiven && !upperGiven) continue;
        if (!lowerGiven || !upperGiven)
            return refused(dates ? tr("A dátum kategória alsó és felső értékét is meg kell adni !!!")
                                 : tr("A kategória alsó és felső értékét is meg kell adni !!!"));
        const QString lower = row.lower.trimmed();
        const QString upper = row.upper.trimmed();
        if (dates) {
            if (!isValidLowerDate(lower) || !ui::IsValidDateText(upper))
                return refused(tr("Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!"));
            // Date texts order as the dates they name.
            if (lower > upper)
                return refused(tr("A dátum kategória alsó értéke nem lehet nagyobb mint a felső érték !!!"));
        } else {
            bool lowerNumber = false;
            bool upperNumber = false;
            const qlonglong low = lower.toLongLong(&lowerNumber);
            const qlonglong high = upper.toLongLong(&upperNumber);
            if (!lowerNumber) return refused(tr("Hibás szám: %1 !!!").arg(lower));
            if (!upperNumber) return refused(tr("Hibás szám: %1 !!!").arg(upper));
            if (low > high)
                return refused(tr("A kategória alsó értéke nem lehet nagyobb mint a felső érték !!!"));
        }
        outcome.ranges.push_back({lower.toStdString(), upper.toStdString()});
    }
    return outcome;
}

} // namespace statistics
