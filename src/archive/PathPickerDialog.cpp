#include "PathPickerDialog.h"

#include "FolderBrowser.h"

#include "data/Config.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace archive {

PathPickerDialog::PathPickerDialog(data::Config& config, QWidget* parent) : QDialog(parent), m_config(config)
{
    setObjectName(QStringLiteral("TForm67"));
    setWindowTitle(tr("Elérési útvonal kiválasztása:"));
    m_browser = new FolderBrowser(tr("Útvonal:"), this);
    m_choose = new QPushButton(tr("Választ"), this);
    m_choose->setObjectName(QStringLiteral("BitBtn1"));
    m_choose->setAutoDefault(false);
    m_finish = new QPushButton(tr("Befejezés"), this);
    m_finish->setObjectName(QStringLiteral("BitBtn2"));
    m_finish->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_choose);
    buttons->addWidget(m_finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    connect(m_finish, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        const QString folder = m_browser->chosenDirectory();
        if (!folder.isEmpty()) emit folderChosen(folder);
    });
}

void PathPickerDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_browser->refreshVolumes();
        m_browser->startAt(m_config.lookup(QStringLiteral("TART")));
    }
    QDialog::showEvent(event);
}

} // namespace archive
