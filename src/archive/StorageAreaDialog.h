#pragma once

#include "FolderDialog.h"

namespace archive {

// The document storage area ("TForm30"): the folder the file choosers of the program start in,
// chosen in a folder browser and stored under the configuration key "TART".
class StorageAreaDialog : public FolderDialog
{
    Q_OBJECT

public:
    // The longest storage area other parts of the program accept.
    static constexpr int MaxLength = 60;

    StorageAreaDialog(data::Config& config, QWidget* parent = nullptr);

    QPushButton* storeButton() const { return m_store; }

    // What the program's error handler needs from this dialog: whether an object belongs to its
    // volume selector or folder tree, and a way to put the selector back on the root volume.
    bool ownsDriveWidget(const QObject* object) const;
    void resetDrive();

private:
    void store();

    QPushButton* m_store;
};

} // namespace archive
