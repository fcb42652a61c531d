#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;

namespace scan {

class ScannedPages;
struct PdfSettings;

// "PDF dokumentum létrehozása:" ("TForm153"): writes the scanned pages into one PDF document with
// document information, paper, margins, JPEG quality, an optional password and, on by default, text
// recognition (an invisible text layer under each page). Opened from the scanning dialog's save with
// the file name chosen there. The document is made on a worker thread while a progress window with
// "Mégse" is shown.
class PdfDialog : public QDialog
{
    Q_OBJECT

public:
    PdfDialog(const ScannedPages& pages, QWidget* parent = nullptr);

    // Sets every default, takes the file name (".pdf" added when it has no extension) and shows the
    // dialog modally.
    void openFor(const QString& fileName);
    // The opening step without showing.
    void prepare(const QString& fileName);

    QString fileName() const { return m_fileName; }
    // Whether a document was written since the dialog was opened.
    bool created() const { return m_created; }

    // "Létrehoz": checks the settings and writes the document; true when it was written.
    bool create();
    // "Alaphelyzet": every default again; the created mark stays.
    void restoreDefaults();

    void done(int result) override;

private:
    // The message of the first failing check, or empty.
    QString check() const;
    PdfSettings settings() const;
    void showProgress(int done, int total);
    void forgetPassword();

    const ScannedPages& m_pages;
    QString m_fileName;
    bool m_created = false;

    QLineEdit* m_title;
    QLineEdit* m_author;
    QLineEdit* m_subject;
    QLineEdit* m_keywords;
    QComboBox* m_orientation;
    QComboBox* m_paper;
    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QSlider* m_quality;
    QCheckBox* m_recognizeText;
    QLabel* m_qualityText;
    QLabel* m_pageCount;
    QLabel* m_percent;
    QProgressBar* m_progress;
};

} // namespace scan
