#pragma once

#include "dbf/Result.h"

#include <QString>

namespace dbf {
class Table;
}

namespace diary {

// One deadline-diary entry as the entry dialogs hold it, with the checks it must pass before it is
// stored and the writes that store it. Widget-free; the dialogs show what it says.
struct DiaryEntry
{
    QString date;        // "ÉÉÉÉ.HH.NN"
    QString time;        // "oo:pp" as typed through the mask; untyped places are blanks
    QString number;      // registration number; empty for an entry of its own
    QString text;        // the short text, required
    QString description; // free text

    // Why the entry cannot be stored, in the order the user is told; both empty when it can.
    enum class Field
    {
        None,
        Date,
        Time,
        Text,
        Description,
    };
    struct Problem
    {
        Field field = Field::None;
        QString caption;
        QString text;
        bool isEmpty() const { return text.isEmpty(); }
    };
    Problem problem() const;

    // The current record of the diary.
    static DiaryEntry read(const dbf::Table& diary);
    // A new row; its done marker stays unset. On failure nothing is added.
    dbf::Result append(dbf::Table& diary) const;
    // Writes the fields into the current row; the done marker is left as it is. On failure the row
    // stays as it was.
    dbf::Result replaceCurrent(dbf::Table& diary) const;

    enum class Marking
    {
        Marked,
        AlreadyDone,
        Failed,
    };
    // Sets the current row's done marker; a row marked before is left alone.
    static Marking markDone(dbf::Table& diary, dbf::Result* failure = nullptr);

private:
    dbf::Result write(dbf::Table& diary) const;
};

} // namespace diary
