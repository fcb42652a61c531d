/*
 * Turns the verifier's report into the Hungarian lines the check dialog shows. Each finding gets
 * one sentence, chosen by its problem kind. After the findings come the first broken link, a
 * cancel note, the row and registration counts, and an all-clear line when the report is clean.
 * Every text goes through the translator under one context.
 */
#include "HistoryFindingText.h"

#include <QCoreApplication>
#include <QDir>

namespace history {

namespace {

// The translation files must list these texts under the context "history::HistoryFindingText", or
// they show untranslated.
QString tr(const char* text)
{
    return QCoreApplication::translate("history::HistoryFindingText", text);
}

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString rows(const HistoryVerifier::Finding& f)
{
    // A single row reads "12. sor". A run such as rows 12 to 15, which RowsMissing findings carry,
    // reads "12-15. sor".
    return f.sequence == f.lastSequence ? tr("%1. sor").arg(f.sequence)
                                        : tr("%1-%2. sor").arg(f.sequence).arg(f.lastSequence);
}

} // namespace

QString HistoryFindingText::describe(const HistoryVerifier::Finding& f)
{
    using P = HistoryVerifier::Problem;
    switch (f.problem) {
    case P::Damaged:
        return tr("Sérült adattábla, nem olvasható: %1 (%2)")
            .arg(QDir::toNativeSeparators(q(f.file)), q(f.reason));
    case P::RowEdited:
        return tr("Napló %1: a tartalma utólag megváltozott.").arg(rows(f));
    case P::BrokenLink:
        return tr("Napló %1: nem az előző sor folytatása (megszakadt lánc).").arg(rows(f));
    case P::RowsMissing:
        return tr("Napló %1: hiányzik.").arg(rows(f));
    case P::RowMoved:
        return tr("Napló %1: nem a helyén áll.").arg(rows(f));
    case P::RowAdded:
        return tr("Napló %1: nem a program írta (többször szerepel).").arg(rows(f));
    case P::RowDeleted:
        return tr("Napló %1: törlésre jelölték.").arg(rows(f));
    case P::ChangedOutside:
        return tr("%1 (%2): az adatai a programon kívül megváltoztak.").arg(q(f.number), q(f.book));
    case P::RemovedOutside:
        return tr("%1 (%2): a programon kívül eltávolították.").arg(q(f.number), q(f.book));
    case P::Unrecorded:
        return tr("%1 (%2): nincs előzménye a naplóban.").arg(q(f.number), q(f.book));
    case P::BackupMismatch:
        return tr("A %1 mentés óta a napló átíródott.").arg(q(f.file));
    }
    // Reached only for a value outside the listed problems; such a finding becomes an empty line.
    return {};
}

QString HistoryFindingText::report(const HistoryVerifier::Report& report)
{
    QStringList lines;
    for (const HistoryVerifier::Finding& finding : report.findings)
        lines << describe(finding);
    // firstBrokenLink stays 0 when nothing in the chain broke, so 0 adds no line.
    if (report.firstBrokenLink > 0)
        lines << tr("Az első hibás láncszem: %1. sor.").arg(report.firstBrokenLink);
    if (report.cancelled) lines << tr("Az ellenőrzés megszakítva.");
    lines << tr("Napló sorok: %1, iktatások: %2.").arg(report.rows).arg(report.registrations);
    if (report.clean()) lines << tr("A napló és az iktatókönyvek rendben, eltérés nem található.");
    return lines.join(u'\n');
}

} // namespace history
