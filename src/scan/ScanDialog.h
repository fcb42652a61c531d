#pragma once

#include "ScannedPages.h"
#include "ScannerSession.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace data {
class Config;
}

namespace scan {

class PdfDialog;
class ScanJob;
class ScannerInfoDialog;

// "Dokumentum beolvasása szkennerről:" ("TForm31"): scans paper documents through SANE into pages
// held in memory, pages through them, rotates and cleans them up, and saves them as image files or,
// through the PDF dialog, as one PDF document, starting in the document storage area. The scan runs
// on a worker thread; "Mégse" stops it, and pages already read are kept whatever ends the run.
class ScanDialog : public QDialog
{
    Q_OBJECT

public:
    ScanDialog(data::Config& config, QWidget* parent = nullptr);
    ~ScanDialog() override;

    // What the command runs: fills the scanner list afresh and shows the dialog modally.
    void run();
    // The opening step without showing (fills the scanner list, tells when there is none).
    void prepareForOpening();

    ScannedPages& pages() { return m_pages; }
    ScanJob& job() { return *m_job; }
    PdfDialog& pdfDialog() { return *m_pdf; }
    ScannerInfoDialog& infoDialog() { return *m_info; }
    // The files written by the last save (image files or the PDF document).
    const QStringList& lastSaved() const { return m_lastSaved; }

    // Takes a page in at the end of the list and displays it (each scanned page arrives here).
    void addPage(const ScanPage& page);

    // The buttons' actions, as pressing them does.
    void startScan();
    void showPrevious();
    void showNext();
    void rotate();
    void removeBorder();
    void reduceNoise();
    void save();
    void deleteCurrent();
    void reset();
    void showScannerInfo();

    void done(int result) override;

    QPushButton* fileByLabelsButton() const { return m_fileByLabels; }

signals:
    // A save wrote these files.
    void saved(const QStringList& files);
    // "Csatolás címkék szerint": the held pages (and files the user adds) are to be filed on the
    // registrations their labels name.
    void fileByLabelsRequested();

private:
    enum class Operation
    {
        Border,
        Noise
    };
    void operate(Operation operation);
    void scanFinished(ScannerSession::Outcome outcome, const QString& message);
    void setBusy(bool busy);
    void showCurrent();
    void refreshButtons();
    QString chosenScanner() const;

    data::Config& m_config;
    ScannedPages m_pages;
    ScanJob* m_job;
    PdfDialog* m_pdf;
    ScannerInfoDialog* m_info;
    QStringList m_lastSaved;

    QComboBox* m_scanner;
    QComboBox* m_color;
    QComboBox* m_transfer;
    QLineEdit* m_dpi;
    QComboBox* m_pageSize;
    QLineEdit* m_frame[4];
    QComboBox* m_unit;
    QCheckBox* m_indicator;
    QCheckBox* m_userInterface;
    QCheckBox* m_feeder;
    QCheckBox* m_duplex;
    QLineEdit* m_angle;
    QLabel* m_count;
    QLabel* m_image;
    QScrollArea* m_imageArea;
    QProgressBar* m_progress;
    QPushButton* m_start;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_infoButton;
    QPushButton* m_fileByLabels;
};

} // namespace scan
