#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace data {
class Config;
}

namespace dbf {
class Table;
}

namespace registration {

// Linked files (recorded by path) and stored files (copied whole into the table) of a registration:
// adding chosen files as rows, opening a linked file with the desktop and saving a stored file back
// to disk. Works on whichever table it is given, the scratch tables of a new registration or a
// book's detail tables. Failures are told to the user through the services.
class AttachedFiles
{
public:
    explicit AttachedFiles(data::Config& config);

    // The document storage area where the choosers start; empty when none is set.
    QString storageArea();
    // Asks for files and adds them; false when the user cancelled or a file could not be read.
    bool chooseLinked(dbf::Table& target);
    bool chooseStored(dbf::Table& target);

    // One row per file, in the order given. A file that cannot be read stops the adding with a
    // message; the rows added before it stay. The file on disk is neither moved nor changed.
    static bool addLinked(const QStringList& paths, dbf::Table& target);
    static bool addStored(const QStringList& paths, dbf::Table& target);
    // One stored-file row from bytes already read (a message's attachment), checked like a chosen
    // file: its name must be storable as it is and it must not exceed the stored-file limit.
    static bool addStoredBytes(const QString& name, const QByteArray& bytes, dbf::Table& target);
    // Whether a file of this name and size may be stored; false after telling the user why (source
    // names the file in the message: its path, or its name in a message).
    static bool mayStore(const dbf::Table& target, const QString& name, qint64 size, const QString& source);

    // Opens the current linked-file row's file with the desktop's program for its type.
    static void openLinked(dbf::Table& linked);
    // Writes the current stored-file row's bytes into a file the user chooses.
    void saveStored(dbf::Table& stored);

private:
    data::Config& m_config;
};

} // namespace registration
