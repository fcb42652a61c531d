#pragma once

#include "PathRelocation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace data {
class DataModule;
}

namespace ui {
class RunStatus;
}

namespace archive {

class PathPickerDialog;

// Rewrites the folder of the current book's linked files in one run ("TForm66"). While it is open
// the linked files are shown for the whole book in file-name order; closing it puts the book tables
// back in registration-number order with the link between them.
class PathRelocationDialog : public QDialog
{
    Q_OBJECT

public:
    PathRelocationDialog(data::DataModule& data, QWidget* parent = nullptr);

    QLineEdit* pathEdit() const { return m_path; }
    QLineEdit* oldPathEdit() const { return m_oldPath; }
    QToolButton* pickButton() const { return m_pick; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* finishButton() const { return m_finish; }
    QLabel* registrationCount() const { return m_registrationCount; }
    QLabel* fileCount() const { return m_fileCount; }
    QLabel* doneCount() const;
    QLabel* percent() const;
    QProgressBar* progressBar() const;
    PathPickerDialog& picker() const { return *m_picker; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    void start();
    void showProgress(const PathRelocation::Progress& progress);
    void reportFailure(const dbf::Result& result);

    data::DataModule& m_data;
    PathRelocation m_relocation;
    PathPickerDialog* m_picker;
    QLabel* m_registrationCount;
    QLabel* m_fileCount;
    QLineEdit* m_path;
    QToolButton* m_pick;
    QLineEdit* m_oldPath;
    ui::RunStatus* m_status;
    QPushButton* m_start;
    QPushButton* m_finish;
    // The book tables were rearranged for this opening and must be put back on closing.
    bool m_prepared = false;
    bool m_running = false;
};

} // namespace archive
