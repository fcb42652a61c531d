#pragma once

#include "RunProgress.h"
#include "TickedField.h"

#include "ui/Percent.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QLabel;
class QLayout;
class QPushButton;
class QToolButton;

namespace data {
class DataModule;
}

namespace bulk {

class TickedFields;

// What the bulk dialogs share: the count of the book's registrations with the master-data button
// above, the tick rows, the progress display, and "Indul", "Alaphelyzet", "Befejezés" below. A run
// locks the buttons and holds off close requests until it ends.
class BulkRunDialog : public QDialog
{
    Q_OBJECT

public:
    TickedFields& fields() const { return *m_fields; }
    RunProgress& progress() const { return *m_progress; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* resetButton() const { return m_reset; }

    // The command's opening path (and "Alaphelyzet").
    virtual void prepareForOpening() = 0;
    // "Indul": false when a check refused or the run stopped before its end.
    virtual bool start() = 0;
    void done(int result) override;

protected:
    struct Parts
    {
        const std::vector<TickedField>& rows;
        size_t secondColumnFrom; // see TickedFields
        RunProgress::Numbers numbers;
        QWidget* headerTool = nullptr; // beside the master-data button
        QLayout* inputs = nullptr;     // the dialog's own inputs, above the tick rows
    };

    // openTarget: opens another dialog by object name (the master data, the registration filter).
    BulkRunDialog(data::DataModule& data, std::function<void(const QString&)> openTarget, QWidget* parent);

    // Makes the shared parts and lays the dialog out. Called once the dialog has made its own
    // widgets, so Tab reaches those first, as it does in the dialog's rows from top to bottom.
    void assemble(const Parts& parts);
    void openDialog(const QString& objectName) const;
    // Called after the master data was open, before the tick rows' lists are read again.
    virtual void masterDataChanged() {}

    // The label beside "Iktatókönyvben tárolt bejegyzések száma".
    QLabel* countLabel() const { return m_count; }
    // Locks "Indul" and "Alaphelyzet" and starts the progress display on total units; the run's
    // end unlocks "Alaphelyzet" (and close requests) again, "Indul" stays locked.
    void beginRun(int64_t total);
    void endRun();
    bool running() const { return m_running; }
    // Shows the units done, repainting the window each time the percentage moves.
    void showDone(int64_t done, int64_t total);
    // The message of a run an engine failure stopped after done units.
    void reportFailure(std::string_view code, int64_t done);

private:
    data::DataModule& m_data;
    std::function<void(const QString&)> m_openTarget;
    QLabel* m_count;
    QToolButton* m_masterData = nullptr;
    TickedFields* m_fields = nullptr;
    RunProgress* m_progress = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_reset = nullptr;
    ui::PercentStep m_step;
    bool m_running = false;
};

} // namespace bulk
