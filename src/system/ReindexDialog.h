#pragma once

#include "TableMaintenance.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sys {

// "Újraindexelés" (TForm45): rebuilds the index tags of every table and logs each one.
class ReindexDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReindexDialog(data::DataModule& data, QWidget* parent = nullptr);

    QPlainTextEdit* log() const { return m_log; }
    QLabel* counter() const { return m_counter; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* finishButton() const { return m_finish; }

    // Empties the log, hides the counter and allows a new run: on opening and by "Alaphelyzet".
    void reset();

private:
    void start();

    TableMaintenance m_maintenance;
    QPlainTextEdit* m_log;
    QLabel* m_counterCaption;
    QLabel* m_counter;
    QPushButton* m_start;
    QPushButton* m_reset;
    QPushButton* m_finish;
};

} // namespace sys
