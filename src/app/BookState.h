#pragma once

#include <QObject>
#include <QString>

namespace app {

// The registration book the user is working in. The main window owns it; the book dialogs set it when
// a book is chosen and clear it when the current book is closed. Nothing of it survives a restart.
class BookState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QString& currentBook() const { return m_currentBook; }
    bool currentBookClosed() const { return m_currentBookClosed; }

    void setCurrentBook(const QString& identifier, bool closed);
    void clear();

signals:
    void changed();

private:
    QString m_currentBook;
    bool m_currentBookClosed = false;
};

} // namespace app
