#pragma once

#include <QString>

#include <functional>

class QObject;

namespace app {

// The one place errors that escaped a dialog are shown (the application catches them around every
// event, and the command runner around every command).
class ErrorHandler
{
public:
    // The storage-area dialog's part in error handling; it fills these in when it is built.
    struct StorageArea
    {
        std::function<bool()> isShowing;
        // true when the object is (inside) its drive selector or folder list
        std::function<bool(const QObject*)> ownsDriveWidget;
        // puts the drive selector back on the root volume
        std::function<void()> resetDrive;
    };

    void setStorageArea(StorageArea storageArea) { m_storageArea = std::move(storageArea); }

    // source: the object the error came from, when known.
    void handle(const QString& errorText, const QObject* source = nullptr) const;

private:
    StorageArea m_storageArea;
};

} // namespace app
