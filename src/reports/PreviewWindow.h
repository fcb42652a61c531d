#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace reports {

class DetachedPages;
class OutputProgress;
class PageView;
class PrintedPages;

// The print preview every report opens in: page navigation and count, zoom (page width, whole page,
// percentages), "Nyomtatás" through the system print dialog onto the program's printer, and
// "Mentés PDF-be" into a file chosen in the save dialog. Made once and shown for each report.
//
// Printing and saving run on a worker thread over a snapshot of the report's texts, with a progress
// window and "Mégse", so a report of thousands of pages never freezes the window; a stopped run
// leaves no file behind, a finished one is announced with its file's name.
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    // printer: the program's printer, set up once and used by every print (not owned).
    explicit PreviewWindow(QPrinter& printer, QWidget* parent = nullptr);

    // Shows the report (or a label sheet) modally until the user closes the preview. layout must
    // outlive the call.
    void preview(const PrintedPages& layout);

    PageView* pageView() const { return m_view; }
    QSpinBox* pageBox() const { return m_page; }
    QLabel* pageCountLabel() const { return m_count; }
    QComboBox* zoomBox() const { return m_zoom; }
    QToolButton* firstButton() const { return m_first; }
    QToolButton* priorButton() const { return m_prior; }
    QToolButton* nextButton() const { return m_next; }
    QToolButton* lastButton() const { return m_last; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }

    // The report's pages onto the program's printer, after the print dialog; false when cancelled
    // or failed (the failure is told to the user).
    bool print();
    // The report into a PDF file chosen in the save dialog; false when cancelled or failed.
    bool saveAsPdf();

private:
    void showPage(int page);
    void pageChanged(int page);
    void zoomChosen(int index);
    // The pages written by write from a detached copy of the report on a worker thread while the progress
    // window shows; true when write succeeded. cancelled: the user stopped the run.
    bool runOutput(const QString& caption, int pages,
                   const std::function<bool(const DetachedPages&, OutputProgress&)>& write, bool& cancelled);

    QPrinter& m_printer;
    const PrintedPages* m_layout = nullptr;
    PageView* m_view;
    QSpinBox* m_page;
    QLabel* m_count;
    QComboBox* m_zoom;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QPushButton* m_print;
    QPushButton* m_save;
    QPushButton* m_close;
};

} // namespace reports
