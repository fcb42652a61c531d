/*
 * Builds the system dialogs once against one data module and gives the main window's command
 * registry one opener per dialog object name. Each opener first puts its dialog back in a fresh
 * state (reset, prepare or refresh) and then runs it modally, so a dialog kept between openings
 * starts clean. The data-file dialog prints through the printLabel hook, and the update request
 * uses the quit hook.
 */
#include "SystemDialogs.h"

#include "AboutDialog.h"
#include "DataFileInfoDialog.h"
#include "MaintenanceDialog.h"
#include "ReindexDialog.h"
#include "UpdateRequest.h"

#include "data/DataModule.h"

#include <QWidget>

namespace sys {

// The dialogs take parent, not this, as their Qt parent, so the window owns and deletes them.
SystemDialogs::SystemDialogs(data::DataModule& data, SystemHooks hooks, QWidget* parent)
    : QObject(parent), m_data(data), m_hooks(std::move(hooks)),
      m_restore(new MaintenanceDialog(MaintenanceDialog::Kind::Restore, data, parent)),
      m_purge(new MaintenanceDialog(MaintenanceDialog::Kind::Purge, data, parent)),
      m_reindex(new ReindexDialog(data, parent)),
      m_dataFiles(new DataFileInfoDialog(
          data,
          [this](const QHash<QString, QString>& values) {
              // With no printLabel hook set, printing does nothing instead of calling an empty
              // function.
              if (m_hooks.printLabel) m_hooks.printLabel(QStringLiteral("TQuickReport116"), values);
          },
          parent)),
      m_about(new AboutDialog(data.programDir(), parent))
{
}

void SystemDialogs::registerOpeners(const OpenerSink& sink)
{
    sink(QStringLiteral("TForm43"), [this] {
        m_restore->reset();
        m_restore->exec();
    });
    sink(QStringLiteral("TForm44"), [this] {
        m_purge->reset();
        m_purge->exec();
    });
    sink(QStringLiteral("TForm45"), [this] {
        m_reindex->reset();
        m_reindex->exec();
    });
    sink(QStringLiteral("TForm115"), [this] {
        m_dataFiles->prepare();
        m_dataFiles->exec();
    });
    // Unlike the other openers, this one makes a new update request on each opening.
    sink(QStringLiteral("UpdateRequest"), [this] { UpdateRequest(m_data.config(), m_hooks.quit).run(); });
    sink(QStringLiteral("TForm3"), [this] {
        m_about->refresh();
        m_about->exec();
    });
}

SystemDialogs& registerCommands(data::DataModule& data, SystemHooks hooks, const OpenerSink& sink,
                                QWidget* parent)
{
    // No delete follows, because the QObject parent takes ownership; the returned reference stays
    // valid as long as parent lives.
    auto* dialogs = new SystemDialogs(data, std::move(hooks), parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace sys
