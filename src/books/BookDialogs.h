#pragma once

#include "CurrentBookHooks.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace data {
class DataModule;
}

namespace books {

class BookCreateDialog;
class BookListDialog;
class BookNoteDialog;
class BookService;

// Receives one opener per dialog object name (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The book dialogs of the program, made once and kept for the whole run.
class BookDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    BookDialogs(data::DataModule& data, CurrentBookHooks hooks, QWidget* parent);
    ~BookDialogs() override;

    BookService& service() { return *m_service; }
    BookCreateDialog& creation() { return *m_create; }
    BookListDialog& choice() { return *m_choice; }
    BookListDialog& closing() { return *m_closing; }
    BookNoteDialog& note() { return *m_note; }

    // "TForm26" creation, "TForm29" choice, "TForm27" closing.
    void registerOpeners(const OpenerSink& sink);

private:
    std::unique_ptr<BookService> m_service;
    BookNoteDialog* m_note;
    BookCreateDialog* m_create;
    BookListDialog* m_choice;
    BookListDialog* m_closing;
};

// Makes the book dialogs (owned by parent) and registers their openers.
BookDialogs& registerCommands(data::DataModule& data, CurrentBookHooks hooks, const OpenerSink& sink,
                              QWidget* parent);

} // namespace books
