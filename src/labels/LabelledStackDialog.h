#pragma once

#include "StackDocument.h"

#include <QDialog>
#include <QImage>

#include <vector>

class QPushButton;
class QTableWidget;

namespace data {
class DataModule;
}

namespace labels {

// "Címkék szerinti csatolás": the documents of a labelled stack, one row each with its pages'
// thumbnails, what its label says and the registration it goes to; checked rows are stored as PDF
// documents on their registrations of the current book. Rows the labels do not settle (pages before
// the first label, two labels on a page, unknown numbers, closed or other books) come unchecked, for
// the user to give a number or leave out. Pages are read on a worker thread with progress and
// "Mégse".
class LabelledStackDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LabelledStackDialog(data::DataModule& data, QWidget* parent = nullptr);

    // Reads the labels of pages, lists the documents and shows the dialog modally. Without a chosen
    // book it tells so and shows nothing.
    void run(std::vector<QImage> pages);

    QTableWidget* table() const { return m_table; }
    QPushButton* addFilesButton() const { return m_addFiles; }
    QPushButton* fileButton() const { return m_file; }
    QPushButton* closeButton() const { return m_close; }

    // Columns of the table.
    enum Column
    {
        Pages,
        Labels,
        State,
        Number,
        Attach,
    };

    // Stores the checked rows; the documents stored leave the list. Returns how many were stored.
    int fileChecked();
    // Adds the pages of image or PDF files chosen by the user to the stack.
    void addFiles();

private:
    // Reads the labels of pages from first on (worker thread); false when the user stopped it.
    bool readLabels(size_t first);
    void fill();

    data::DataModule& m_data;
    std::vector<QImage> m_pages;
    std::vector<QStringList> m_labels; // per page
    std::vector<StackDocument> m_documents;
    QTableWidget* m_table;
    QPushButton* m_addFiles;
    QPushButton* m_file;
    QPushButton* m_close;
};

} // namespace labels
