/*
 * Marks each caption of a menu with an Alt-letter. pick() looks for a letter that is not yet in
 * the shared set of taken lowercase letters, preferring the start of a word. withMnemonics() then
 * copies the caption with "&" before that letter and adds the letter to the set.
 */
#include "Mnemonics.h"

#include <QSet>

namespace ui {

namespace {

// The position of the letter to mark, or -1.
qsizetype pick(const QString& caption, const QSet<QChar>& used)
{
    const auto free = [&](qsizetype i) {
        const QChar c = caption[i];
        return c.isLetterOrNumber() && !used.contains(c.toLower());
    };
    // The first pass looks only at word starts, so "Save As" with "s" already taken gets its "A"
    // at position 4.
    for (qsizetype i = 0; i < caption.size(); ++i)
        if ((i == 0 || !caption[i - 1].isLetterOrNumber()) && free(i)) return i;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (free(i)) return i;
    return -1;
}

} // namespace

QStringList withMnemonics(const QStringList& captions)
{
    QStringList result;
    QSet<QChar> used;
    for (const QString& caption : captions) {
        const qsizetype at = pick(caption, used);
        QString marked;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (i == at) marked += QLatin1Char('&');
            marked += caption[i];
            // A literal "&" is doubled so Qt shows it rather than treating it as a mnemonic.
            if (caption[i] == QLatin1Char('&')) marked += QLatin1Char('&');
        }
        if (at >= 0) used.insert(caption[at].toLower());
        result << marked;
    }
    return result;
}

} // namespace ui
