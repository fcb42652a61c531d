/*
 * A folder dialog whose take button emits folderChosen with the browser's folder and leaves the
 * dialog open.
 */
#include "PathPickerDialog.h"

#include "FolderBrowser.h"

#include "ui/CommandRow.h"

#include <QPushButton>

namespace archive {

PathPickerDialog::PathPickerDialog(data::Config& config, QWidget* parent)
    : FolderDialog(config, "TForm67", tr("Elérési útvonal kiválasztása:"), tr("Útvonal:"), parent)
{
    m_choose = ui::commandButton(tr("Választ"), "BitBtn1", this);
    placeButtons(m_choose, ui::commandButton(tr("Befejezés"), "BitBtn2", this));
    connect(m_choose, &QPushButton::clicked, this, [this] {
        const QString folder = browser().chosenDirectory();
        // The folder is empty while an unreadable volume is shown, and nothing is emitted then.
        if (!folder.isEmpty()) emit folderChosen(folder);
    });
}

} // namespace archive
