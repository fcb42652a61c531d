#include "StorageAreaDialog.h"

#include "FolderBrowser.h"

#include "data/Config.h"
#include "data/StorableText.h"
#include "ui/CommandRow.h"
#include "ui/services/Services.h"

#include <QPushButton>

namespace archive {

StorageAreaDialog::StorageAreaDialog(data::Config& config, QWidget* parent)
    : FolderDialog(config, "TForm30", tr("Dokumentum tárterület beállításai:"), tr("Választott tárterület:"),
                   parent)
{
    QPushButton* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    m_store = ui::commandButton(tr("Tárol"), "BitBtn2", this);
    placeButtons(m_store, finish);
    connect(m_store, &QPushButton::clicked, this, &StorageAreaDialog::store);
}

bool StorageAreaDialog::ownsDriveWidget(const QObject* object) const
{
    return browser().ownsWidget(object);
}

void StorageAreaDialog::resetDrive()
{
    browser().resetToRoot();
}

void StorageAreaDialog::store()
{
    const QString folder = browser().chosenDirectory().trimmed();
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
    if (!config().store(QLatin1String(StorageAreaKey), folder)) return;
    ui::services().message(tr("Tárolás megtörtént:"), tr("Megadott adatok tárolva !!!"));
    accept();
}

} // namespace archive
