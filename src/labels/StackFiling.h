#pragma once

#include "PayloadForm.h"
#include "StackDocument.h"

#include <QImage>
#include <QString>

#include <vector>

namespace dbf {
class Table;
}

namespace labels {

// Where the documents of a labelled stack may go, and storing them there: each as one PDF, a stored
// file of the registration its label names in the current book (through the same code as a stored
// file chosen by hand). Works on the shared tables and puts their order, filter and current record
// back after every look-up and store.
class StackFiling
{
public:
    enum class Status
    {
        Ready,            // a registration of the current book, which is open
        BeforeFirstLabel, // pages in front of the first label
        SeveralLabels,    // a page with labels of several registrations
        UnknownNumber,    // no such registration
        ClosedBook,       // the current book is closed: it takes no new files
        OtherBook,        // the number of another book
    };

    // registrations: the current book's tbl_Ikt; stored: its tbl_Ikt_Ball, linked to it on ISZ.
    StackFiling(dbf::Table& registrations, dbf::Table& stored, PayloadForm form, QString currentBook);

    Status status(const StackDocument& document);
    // The status of a number the user chose for a document.
    Status statusOf(const QString& number);
    // The status in the dialog's words.
    static QString text(Status status);

    // Stores pages as one PDF named after the number on the current book's registration number,
    // which must be Ready. false after a message.
    bool file(const std::vector<QImage>& pages, const QString& number);

private:
    bool registrationExists(const QString& number, bool& exists);

    dbf::Table& m_registrations;
    dbf::Table& m_stored;
    PayloadForm m_form;
    QString m_currentBook;
};

} // namespace labels
