#pragma once

#include "FolderDialog.h"

namespace archive {

// Picks the folder for the linked-file relocation ("TForm67"). "Választ" hands the chosen folder
// over and leaves the picker open, so the user sees what was taken; "Befejezés" closes it.
class PathPickerDialog : public FolderDialog
{
    Q_OBJECT

public:
    PathPickerDialog(data::Config& config, QWidget* parent = nullptr);

    QPushButton* chooseButton() const { return m_choose; }

signals:
    void folderChosen(const QString& folder);

private:
    QPushButton* m_choose;
};

} // namespace archive
