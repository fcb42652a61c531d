#pragma once

#include <QDialog>

class QListWidget;

namespace scan {

// "Szkenner Info:" ("TForm32"): what the chosen scanner supports, listed from its options.
class ScannerInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ScannerInfoDialog(QWidget* parent = nullptr);

    // Fills the list for the device and shows the dialog modally; when the device cannot be opened
    // it says so and does not show.
    void openFor(const QString& deviceName);
    // The filling step without showing; false when the device could not be opened.
    bool fill(const QString& deviceName);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

} // namespace scan
