#pragma once

#include "Unmarking.h"

#include "registration/SavedFilter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace data {
class DataModule;
}

namespace discard {

// "Selejtezett iktatási tételekről a jelölés visszavonása:" ("TForm87"): "Indul" revokes every
// discard mark of the book (Unmarking), once per opening. The registration filter is off while the
// dialog is open and comes back when it closes.
class UnmarkingDialog : public QDialog
{
    Q_OBJECT

public:
    UnmarkingDialog(data::DataModule& data, std::function<QString()> currentBook, QWidget* parent = nullptr);

    QPushButton* startButton() const { return m_start; }
    QLabel* totalCount() const { return m_total; }
    QLabel* markedCount() const { return m_markedBefore; }
    QLabel* unmarkedCount() const { return m_unmarked; }
    QLabel* percent() const { return m_percent; }
    QProgressBar* progressBar() const { return m_progress; }

    // "Indul".
    void start();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    void showProgress(const Unmarking::Progress& progress);

    data::DataModule& m_data;
    std::function<QString()> m_currentBook;
    Unmarking m_run;
    std::optional<registration::SavedFilter> m_saved;
    QLabel* m_total;
    QLabel* m_markedBefore;
    QLabel* m_unmarked;
    QLabel* m_percent;
    QProgressBar* m_progress;
    QPushButton* m_start;
    bool m_running = false;
};

} // namespace discard
