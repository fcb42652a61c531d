#include "StorageAreaDialog.h"

#include "FolderBrowser.h"

#include "data/Config.h"
#include "data/StorableText.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace archive {

namespace {

const QString StorageAreaKey = QStringLiteral("TART");

} // namespace

StorageAreaDialog::StorageAreaDialog(data::Config& config, QWidget* parent)
    : QDialog(parent), m_config(config)
{
    setObjectName(QStringLiteral("TForm30"));
    setWindowTitle(tr("Dokumentum tárterület beállításai:"));
    m_browser = new FolderBrowser(tr("Választott tárterület:"), this);
    m_finish = new QPushButton(tr("Befejezés"), this);
    m_finish->setObjectName(QStringLiteral("BitBtn1"));
    m_finish->setAutoDefault(false);
    m_store = new QPushButton(tr("Tárol"), this);
    m_store->setObjectName(QStringLiteral("BitBtn2"));
    m_store->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_store);
    buttons->addWidget(m_finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    connect(m_finish, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_store, &QPushButton::clicked, this, &StorageAreaDialog::store);
}

bool StorageAreaDialog::ownsDriveWidget(const QObject* object) const
{
    return m_browser->ownsWidget(object);
}

void StorageAreaDialog::resetDrive()
{
    m_browser->resetToRoot();
}

void StorageAreaDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_browser->refreshVolumes();
        m_browser->startAt(m_config.lookup(StorageAreaKey));
    }
    QDialog::showEvent(event);
}

void StorageAreaDialog::store()
{
    const QString folder = m_browser->chosenDirectory().trimmed();
    // Nothing to store while the volume shown cannot be read.
    if (folder.isEmpty()) return;
    if (folder.size() > MaxLength) {
        ui::services().message(tr("Hibás adatok:"),
                               tr("A tárterület (könyvtár) maximum 60 karakter lehet !!!"));
        return;
    }
    // The choosers would start from a path with "?" in place of such a character.
    if (!data::StorableText::representable(folder)) {
        ui::services().message(tr("Hibás adatok:"),
                               tr("A tárterület (könyvtár) neve nem tárolható karaktert tartalmaz !!!"));
        return;
    }
    // A failed write was reported by the configuration; the dialog stays open for another try.
    if (!m_config.store(StorageAreaKey, folder)) return;
    ui::services().message(tr("Tárolás megtörtént:"), tr("Megadott adatok tárolva !!!"));
    accept();
}

} // namespace archive
