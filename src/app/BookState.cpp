/*
 * Keeps the trimmed identifier and closed flag of the current book, emitting changed on every set.
 */
#include "BookState.h"

namespace app {

void BookState::setCurrentBook(const QString& identifier, bool closed)
{
    m_currentBook = identifier.trimmed();
    m_currentBookClosed = closed;
    emit changed();
}

void BookState::clear()
{
    setCurrentBook({}, false);
}

} // namespace app
