/*
 * Creates the four discarding dialogs and the individual-discard run once, and hands the command
 * registry an opener for each dialog under its object name. The individual dialog works through
 * the IndividualDiscard that DiscardDialogs owns, while the dialogs themselves are given parent as
 * their parent. openTarget lets the automatic and individual dialogs open another dialog by name.
 */
#include "DiscardDialogs.h"

#include "AutomaticDiscardDialog.h"
#include "DiscardLogDialog.h"
#include "IndividualDiscard.h"
#include "UnmarkingDialog.h"

#include "data/DataModule.h"
#include "retrieval/MarkingDialog.h"
#include "retrieval/MarkingKind.h"

#include <QWidget>

namespace discard {

DiscardDialogs::DiscardDialogs(data::DataModule& data, std::function<QString()> currentBook,
                               std::function<void(const QString&)> openTarget, QWidget* parent)
    : QObject(parent)
{
    // m_individualRun is made before the dialogs because the marking dialog is given a reference
    // to it.
    m_individualRun = std::make_unique<IndividualDiscard>(data.table("tbl_Ikt"), data.table("tbl_HInaplo"),
                                                          data.table("tbl_S_Naplo"), currentBook);
    m_individualRun->setFeed(&data.changes());
    // Each opener lambda copies openTarget, so it stays usable after the constructor returns.
    m_automatic = new AutomaticDiscardDialog(
        data, currentBook, [openTarget] { openTarget(QStringLiteral("TForm12")); }, parent);
    m_individual = new retrieval::MarkingDialog(
        data, retrieval::MarkingKind::discarding(), *m_individualRun,
        [openTarget] { openTarget(QStringLiteral("TForm97")); }, parent);
    m_unmarking = new UnmarkingDialog(data, currentBook, parent);
    m_log = new DiscardLogDialog(data.table("tbl_S_Naplo"), parent);
}

DiscardDialogs::~DiscardDialogs() = default;

void DiscardDialogs::registerOpeners(const OpenerSink& sink)
{
    // exec opens each dialog modally, and the same dialog object is reused on every opening.
    sink(QStringLiteral("TForm108"), [this] { m_automatic->exec(); });
    sink(QStringLiteral("TForm145"), [this] { m_individual->exec(); });
    sink(QStringLiteral("TForm87"), [this] { m_unmarking->exec(); });
    sink(QStringLiteral("TForm149"), [this] { m_log->exec(); });
}

DiscardDialogs& registerCommands(data::DataModule& data, std::function<QString()> currentBook,
                                 std::function<void(const QString&)> openTarget, const OpenerSink& sink,
                                 QWidget* parent)
{
    // The returned reference is to an object parented to parent through QObject.
    auto* dialogs = new DiscardDialogs(data, std::move(currentBook), std::move(openTarget), parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace discard
