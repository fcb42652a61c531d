#pragma once

#include <QDialog>

class QPushButton;

namespace data {
class Config;
}

namespace archive {

class FolderBrowser;

// The document storage area ("TForm30"): the folder the file choosers of the program start in,
// chosen in a folder browser and stored under the configuration key "TART".
class StorageAreaDialog : public QDialog
{
    Q_OBJECT

public:
    // The longest storage area other parts of the program accept.
    static constexpr int MaxLength = 60;

    StorageAreaDialog(data::Config& config, QWidget* parent = nullptr);

    FolderBrowser& browser() const { return *m_browser; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* finishButton() const { return m_finish; }

    // What the program's error handler needs from this dialog: whether an object belongs to its
    // volume selector or folder tree, and a way to put the selector back on the root volume.
    bool ownsDriveWidget(const QObject* object) const;
    void resetDrive();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store();

    data::Config& m_config;
    FolderBrowser* m_browser;
    QPushButton* m_store;
    QPushButton* m_finish;
};

} // namespace archive
