/*
 * Makes the preregistration and group modification dialogs once, both parented to the given
 * window, and registers an opener for each under its form name. Each opener prepares its dialog
 * before running it modally.
 */
#include "BulkDialogs.h"

#include "GroupModificationDialog.h"
#include "PreregistrationDialog.h"

#include <QWidget>

namespace bulk {

BulkDialogs::BulkDialogs(data::DataModule& data, std::function<QString()> currentBook,
                         std::function<void(const QString&)> openTarget, QWidget* parent)
    : QObject(parent)
{
    // openTarget is copied here so that it can still be moved into the second dialog.
    m_preregistration = new PreregistrationDialog(data, std::move(currentBook), openTarget, parent);
    m_groupModification = new GroupModificationDialog(data, std::move(openTarget), parent);
}

void BulkDialogs::registerOpeners(const OpenerSink& sink)
{
    sink(QStringLiteral("TForm151"), [this] {
        m_preregistration->prepareForOpening();
        m_preregistration->exec();
    });
    sink(QStringLiteral("TForm152"), [this] {
        m_groupModification->prepareForOpening();
        m_groupModification->exec();
    });
}

// The returned object is owned by parent through the QObject parent it is given, so the reference
// stays valid as long as parent lives.
BulkDialogs& registerCommands(data::DataModule& data, std::function<QString()> currentBook,
                              std::function<void(const QString&)> openTarget, const OpenerSink& sink,
                              QWidget* parent)
{
    auto* dialogs = new BulkDialogs(data, std::move(currentBook), std::move(openTarget), parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace bulk
