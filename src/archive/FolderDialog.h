#pragma once

#include <QDialog>

class QPushButton;

namespace data {
class Config;
}

namespace archive {

class FolderBrowser;

// A dialog around a folder browser that starts in the document storage area each time it is
// opened, with its two buttons at the bottom right: the one that takes the chosen folder, then
// "Befejezés", which closes the dialog and takes nothing. The dialogs differ in what the first
// button does with the folder.
class FolderDialog : public QDialog
{
    Q_OBJECT

public:
    FolderBrowser& browser() const { return *m_browser; }
    QPushButton* finishButton() const { return m_finish; }

protected:
    // The configuration key the storage area is stored under.
    static constexpr const char* StorageAreaKey = "TART";

    // browserCaption: the text above the chosen folder.
    FolderDialog(data::Config& config, const char* objectName, const QString& caption,
                 const QString& browserCaption, QWidget* parent);

    // The dialog makes its two buttons itself, in the order its tab order wants; this lays them out.
    void placeButtons(QPushButton* take, QPushButton* finish);
    data::Config& config() const { return m_config; }

    void showEvent(QShowEvent* event) override;

private:
    data::Config& m_config;
    FolderBrowser* m_browser;
    QPushButton* m_finish = nullptr;
};

} // namespace archive
