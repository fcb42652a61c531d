#pragma once

#include "TableMaintenance.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace data {
class DataModule;
}

namespace sys {

// "Törlés visszaállítás" (TForm43) and "Törlés véglegesítés" (TForm44): one dialog with a tick and a
// result count per table; the kind decides the run, the captions and whether a progress bar shows.
class MaintenanceDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind
    {
        Restore,
        Purge
    };

    MaintenanceDialog(Kind kind, data::DataModule& data, QWidget* parent = nullptr);

    QCheckBox* checkBox(int row) const { return m_checks.at(size_t(row)); }
    QLabel* resultLabel(int row) const { return m_results.at(size_t(row)); }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* finishButton() const { return m_finish; }

    // Ticks every table, sets the counts (and the progress) to 0: on opening and by "Alaphelyzet".
    void reset();

private:
    void start();

    Kind m_kind;
    TableMaintenance m_maintenance;
    std::vector<QCheckBox*> m_checks;
    std::vector<QLabel*> m_results;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_start;
    QPushButton* m_reset;
    QPushButton* m_finish;
};

} // namespace sys
