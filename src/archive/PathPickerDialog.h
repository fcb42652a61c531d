#pragma once

#include <QDialog>

class QPushButton;

namespace data {
class Config;
}

namespace archive {

class FolderBrowser;

// Picks the folder for the linked-file relocation ("TForm67"). "Választ" hands the chosen folder
// over and leaves the picker open, so the user sees what was taken; "Befejezés" closes it.
class PathPickerDialog : public QDialog
{
    Q_OBJECT

public:
    PathPickerDialog(data::Config& config, QWidget* parent = nullptr);

    FolderBrowser& browser() const { return *m_browser; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* finishButton() const { return m_finish; }

signals:
    void folderChosen(const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    data::Config& m_config;
    FolderBrowser* m_browser;
    QPushButton* m_choose;
    QPushButton* m_finish;
};

} // namespace archive
