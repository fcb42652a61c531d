#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace registration {

// The whole content of a file as one consistent state: another program may still be writing it
// (a scanner, a mail client saving an attachment), so its size and modification time are compared
// before and after reading, and a file that changed meanwhile is not taken.
class FileSnapshot
{
public:
    enum class Outcome
    {
        Read,
        Unreadable, // error holds the system's reason
        Changed,
    };

    // whileOpen runs after the content was read, before the file is looked at again (tests use it to
    // play the other writer).
    static Outcome read(const QString& path, QByteArray& bytes, QString& error,
                        const std::function<void()>& whileOpen = {});
};

} // namespace registration
