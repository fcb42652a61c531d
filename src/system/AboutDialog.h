#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QThread;

namespace sys {

// The about box (TForm3): the product, its version and the system facts measured on every showing.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    // dataFolder: the folder whose disk space is shown (the program directory).
    explicit AboutDialog(const QString& dataFolder, QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Measures every fact again. The clock rate takes half a second of counting: it is measured on a
    // worker and shown when it is known (clockMeasured()), so the window never waits for it.
    void refresh();
    bool clockMeasured() const;

    QLabel* fact(const QString& objectName) const;
    QPushButton* systemToolButton() const { return m_tool; }
    // The system-information program found on this machine; empty when there is none.
    const QString& systemTool() const { return m_toolPath; }

private:
    QString m_dataFolder;
    QString m_toolPath;
    QPushButton* m_tool;
    QPushButton* m_finish;
    std::unique_ptr<QThread> m_clock;
    QString m_clockRate; // written by the worker, read once it has finished
};

} // namespace sys
