/*
 * Base of the folder dialogs: the constructor makes the browser, a subclass makes its two buttons
 * and calls placeButtons, which builds the whole layout, so placeButtons is needed once before the
 * dialog is shown. Each show requested by the program re-reads the mounted volumes and starts the
 * browser at the configured storage area.
 */
#include "FolderDialog.h"

#include "FolderBrowser.h"

#include "data/Config.h"
#include "ui/CommandRow.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace archive {

FolderDialog::FolderDialog(data::Config& config, const char* objectName, const QString& caption,
                           const QString& browserCaption, QWidget* parent)
    : QDialog(parent), m_config(config)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    m_browser = new FolderBrowser(browserCaption, this);
}

void FolderDialog::placeButtons(QPushButton* take, QPushButton* finish)
{
    m_finish = finish;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(ui::rightRow({take, finish}));
    resize(460, 420);
    connect(finish, &QPushButton::clicked, this, &QDialog::reject);
}

void FolderDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only those requested by the program reset the browser, so otherwise the user's place is
    // kept.
    if (!event->spontaneous()) {
        m_browser->refreshVolumes();
        m_browser->startAt(m_config.lookup(QLatin1String(StorageAreaKey)));
    }
    QDialog::showEvent(event);
}

} // namespace archive
