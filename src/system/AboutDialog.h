#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace sys {

// The about box (TForm3): the product, its version and the system facts measured on every showing.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    // dataFolder: the folder whose disk space is shown (the program directory).
    explicit AboutDialog(const QString& dataFolder, QWidget* parent = nullptr);

    // Measures every fact again (takes about half a second for the clock rate).
    void refresh();

    QLabel* fact(const QString& objectName) const;
    QPushButton* systemToolButton() const { return m_tool; }
    // The system-information program found on this machine; empty when there is none.
    const QString& systemTool() const { return m_toolPath; }

private:
    QString m_dataFolder;
    QString m_toolPath;
    QPushButton* m_tool;
    QPushButton* m_finish;
};

} // namespace sys
