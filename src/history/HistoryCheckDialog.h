#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace history {

// "Napló ellenőrzés": walks the change history's chain and compares the books with it on a worker
// thread (HistoryVerifier), with progress and cancel, and lists what it found.
class HistoryCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // Every change is in the files once committed, so the check reads the files of programDir.
    explicit HistoryCheckDialog(const QString& programDir, QWidget* parent = nullptr);

    void reset();
    void check();
    QPlainTextEdit* result() const { return m_result; }
    QPushButton* startButton() const { return m_start; }

private:
    QString m_programDir;
    QPlainTextEdit* m_result;
    QPushButton* m_start;
};

} // namespace history
