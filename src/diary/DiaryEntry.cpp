/*
 * Checks and stores one diary entry in the diary table. problem tests the fields in a fixed order
 * and returns the first failure with the field to point at. write fills the five text fields and
 * posts; append and replaceCurrent differ only in opening a new row or editing the current one
 * first. A failed step cancels the record buffer. markDone touches only the OK flag.
 */
#include "DiaryEntry.h"

#include "data/StorableText.h"
#include "dbf/Table.h"
#include "ui/DateText.h"

#include <QCoreApplication>

namespace diary {

namespace {

// The struct has no Q_OBJECT, so this helper translates under the "diary::DiaryEntry" context.
QString tr(const char* text)
{
    return QCoreApplication::translate("diary::DiaryEntry", text);
}

// The length of "oo:pp".
constexpr int TimeLength = 5;

} // namespace

DiaryEntry::Problem DiaryEntry::problem() const
{
    // The day comes from the calendar; a text that names no day never reaches the table.
    if (!ui::IsValidDateText(date))
        return {Field::Date, tr("Hiba történt:"),
                tr("Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!")};
    // A time with every masked place blank, such as "  :  ", leaves only ":" once the spaces are
    // removed, and counts as missing.
    if (QString(time).remove(QLatin1Char(' ')) == QLatin1String(":"))
        return {Field::Time, tr("Figyelem:"), tr("Az időpont megadása kötelező !!!")};
    // Hours and minutes are not range-checked: "99:99" is stored as typed.
    bool complete = time.size() >= TimeLength;
    // Any blank among the first five characters fails: "1 :30" is incomplete.
    for (int i = 0; complete && i < TimeLength; ++i)
        complete = !time[i].isSpace();
    if (!complete)
        return {Field::Time, tr("Figyelem:"), tr("Hibás az időpont formátuma (helyes formátum: oo:pp) !!!")};
    if (text.trimmed().isEmpty())
        return {Field::Text, tr("Figyelem:"), tr("A bejegyzéshez szöveg megadása kötelező !!!")};
    // The tables keep Windows-1250: a character it lacks would come back as "?".
    if (!data::StorableText::representable(text))
        return {Field::Text, tr("Figyelem:"), tr("Az érték nem tárolható karaktert tartalmaz !!!")};
    if (!data::StorableText::representable(description))
        return {Field::Description, tr("Figyelem:"), tr("Az érték nem tárolható karaktert tartalmaz !!!")};
    return {};
}

DiaryEntry DiaryEntry::read(const dbf::Table& diary)
{
    // An empty table gives an entry whose fields are all empty.
    if (diary.isEmpty()) return {};
    const auto field = [&diary](const char* name) { return QString::fromStdString(diary.text(name)); };
    return {field("DAT"), field("TIME"), field("ISZ"), field("SZOV"), field("LEIR")};
}

dbf::Result DiaryEntry::write(dbf::Table& diary) const
{
    dbf::Result result = diary.setText("DAT", date.toStdString());
    // Only the first five characters of the time are stored.
    if (result) result = diary.setText("TIME", time.left(TimeLength).toStdString());
    if (result) result = diary.setText("ISZ", number.toStdString());
    if (result) result = diary.setText("SZOV", text.toStdString());
    if (result) result = diary.setText("LEIR", description.toStdString());
    // Each step runs only when every step before it succeeded, so post is reached only with all
    // five fields set.
    if (result) result = diary.post();
    if (!result)
        dbf::ignoreResult(diary.cancel(),
                          "the failure is returned; cancelling only drops the unsaved buffer");
    return result;
}

dbf::Result DiaryEntry::append(dbf::Table& diary) const
{
    const dbf::Result result = diary.append();
    return result ? write(diary) : result;
}

dbf::Result DiaryEntry::replaceCurrent(dbf::Table& diary) const
{
    const dbf::Result result = diary.edit();
    return result ? write(diary) : result;
}

DiaryEntry::Marking DiaryEntry::markDone(dbf::Table& diary, dbf::Result* failure)
{
    // An OK value that cannot be read counts as not done.
    if (diary.logical("OK").value_or(false)) return Marking::AlreadyDone;
    dbf::Result result = diary.edit();
    if (result) result = diary.setLogical("OK", true);
    if (result) result = diary.post();
    if (result) return Marking::Marked;
    dbf::ignoreResult(diary.cancel(), "the failure is handed back; cancelling only drops the unsaved buffer");
    if (failure) *failure = result;
    return Marking::Failed;
}

} // namespace diary
