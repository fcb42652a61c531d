#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace data {
class DataModule;
}

namespace backup {

// "Mentés készítése az adatállományokról:" (TForm242) and "Mentett adatállományok visszaállítása:"
// (TForm243): one dialog, two modes. The archive is chosen, optionally protected by a password, and
// "Indul" hands the work to BackupRunner while the two bars show the current file and the whole run.
class BackupDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        Backup,
        Restore,
    };

    BackupDialog(data::DataModule& data, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // What opening the dialog and "Alaphelyzet" do: nothing chosen, no password, bars at 0.
    void reset();
    // The choose button: the file dialog, then the name and type shown.
    void chooseArchive();
    // "Indul".
    void start();

    QLabel* nameLabel() const { return m_name; }
    QLabel* typeLabel() const { return m_type; }
    QCheckBox* protectBox() const { return m_protect; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* confirmationEdit() const { return m_confirmation; } // null when restoring
    QPushButton* startButton() const { return m_start; }
    QProgressBar* fileBar() const { return m_fileBar; }
    QProgressBar* totalBar() const { return m_totalBar; }
    QLabel* filePercent() const { return m_filePercent; }
    QLabel* totalPercent() const { return m_totalPercent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void protectToggled(bool on);
    void showProgress(int file, int total);

    data::DataModule& m_data;
    Mode m_mode;
    QToolButton* m_choose;
    QLabel* m_name;
    QLabel* m_type;
    QCheckBox* m_protect;
    QLineEdit* m_password;
    QLineEdit* m_confirmation = nullptr;
    QProgressBar* m_fileBar;
    QProgressBar* m_totalBar;
    QLabel* m_filePercent;
    QLabel* m_totalPercent;
    QPushButton* m_start;
    QPushButton* m_reset;
    QPushButton* m_finish;
};

} // namespace backup
