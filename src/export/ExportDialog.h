#pragma once

#include "ExportWriter.h"

#include "ui/CountStep.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace data {
class DataModule;
}

namespace exports {

struct ExportKind;

// The six export dialogs ("Partner adatok exportálása:" … "Iktatás adatok exportálása:"): one class,
// the kind says which table and layouts. Shows whether the table's filter is on and how many records
// it shows, lets the user choose a CSV or TXT file, and writes it with a running count; the
// registration CSV export then offers its three companion files.
class ExportDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDialog(data::DataModule& data, const ExportKind& kind, QWidget* parent = nullptr);

    const ExportKind& kind() const { return m_kind; }
    // What opening the dialog and "Alaphelyzet" do.
    void reset();
    // The file button: the save-file chooser, then the name and type shown.
    void chooseFile();
    // "Indul".
    void start();

    QLabel* filterStateLabel() const { return m_filterState; }
    QLabel* exportableLabel() const { return m_exportable; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* typeLabel() const { return m_type; }
    QLabel* doneLabel() const { return m_done; }
    QLabel* percentLabel() const { return m_percent; }
    QProgressBar* progressBar() const { return m_bar; }
    QToolButton* fileButton() const { return m_choose; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* resetButton() const { return m_reset; }

private:
    void showProgress(int64_t done, int64_t total);
    bool writeCompanion(ExportWriter& writer, Companion companion);
    void offerCompanions(ExportWriter& writer);
    void reportFailure(const QString& path, const ExportWriter::Outcome& outcome);

    data::DataModule& m_data;
    const ExportKind& m_kind;
    ExportFormat m_chosenType = ExportFormat::Csv;
    ui::CountStep m_step;
    QElapsedTimer m_clock; // runs from the dialog's making: the display step's steady clock
    QLabel* m_filterState;
    QLabel* m_exportable;
    QToolButton* m_choose;
    QLabel* m_name;
    QLabel* m_type;
    QLabel* m_done;
    QLabel* m_percent;
    QProgressBar* m_bar;
    QPushButton* m_start;
    QPushButton* m_reset;
};

} // namespace exports
