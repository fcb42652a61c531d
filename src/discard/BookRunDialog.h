#pragma once

#include "dbf/Result.h"
#include "registration/SavedFilter.h"
#include "ui/Percent.h"
#include "ui/RunStatus.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace data {
class DataModule;
}

namespace discard {

// What the dialogs share that run once over the whole book: the number of registrations and of
// those marked as discarded at the top, the run's status box, "Indul" and "Befejezés" below. The
// registration filter is off while the dialog is open and comes back when it closes; a close
// request during a run waits for its end. "Indul" stays off after a run that went through.
class BookRunDialog : public QDialog
{
    Q_OBJECT

public:
    QPushButton* startButton() const { return m_start; }
    QLabel* totalCount() const { return m_total; }
    QLabel* markedBefore() const { return m_markedBefore; }
    QLabel* percent() const { return m_status->share(); }
    QProgressBar* progressBar() const { return m_status->bar(); }

    // "Indul".
    virtual void start() = 0;
    void done(int result) override;

protected:
    struct Parts
    {
        QString markedCaption; // of the marked registrations' count
        std::vector<ui::RunStatus::Line> counters;
        const char* shareName;        // object name of the percentage
        QBoxLayout* inputs = nullptr; // the dialog's own inputs, between the counts and the status
    };

    // currentBook: the chosen book's identifier; totalName, markedName: object names of the counts.
    BookRunDialog(data::DataModule& data, std::function<QString()> currentBook, const char* totalName,
                  const char* markedName, QWidget* parent);

    // Makes the shared parts and lays the dialog out. Called once the dialog has made its own
    // inputs, so Tab reaches those before "Indul".
    void assemble(Parts parts);
    // The opening's own resets, after the counts and the status were shown.
    virtual void prepare(int64_t total, int64_t marked) = 0;

    QString currentBook() const { return m_currentBook ? m_currentBook() : QString(); }
    ui::RunStatus& status() const { return *m_status; }
    // Runs with close requests held; then an engine failure is shown, and a run that went through
    // leaves "Indul" off.
    void runOnce(const std::function<dbf::Result()>& run);
    // Calls show and repaints the window when visited of total moves the shown percentage.
    void showStep(int64_t visited, int64_t total, const std::function<void()>& show);

    void showEvent(QShowEvent* event) override;

private:
    data::DataModule& m_data;
    std::function<QString()> m_currentBook;
    std::optional<registration::SavedFilter> m_saved;
    QLabel* m_total;
    QLabel* m_markedBefore;
    ui::RunStatus* m_status = nullptr;
    QPushButton* m_start = nullptr;
    ui::PercentStep m_step;
    bool m_running = false;
};

} // namespace discard
