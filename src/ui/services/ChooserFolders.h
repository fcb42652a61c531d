#pragma once

#include <QString>

#include <functional>

namespace ui {

// Where the file choosers for one kind of file start ("pdf", "print" ...): the folder in which the
// clerk last chose a file of that kind while the program runs, else the document storage area when
// one is set, else the user's documents folder. The program's data folder, full of its tables, is
// never offered. Used on the window's thread only.
class ChooserFolders
{
public:
    // Kinds of file with folders of their own.
    static constexpr const char* PdfReports = "pdf";   // reports saved from the preview
    static constexpr const char* PrintFiles = "print"; // printing into a file

    // The storage area as configured at the moment a chooser opens (empty when none is set). The
    // owner of the configuration installs it and removes it (an empty function) before it goes away.
    static void setStorageArea(std::function<QString()> storageArea);

    static QString startFolder(const QString& kind);
    // startFolder with fileName proposed in it, for a save chooser.
    static QString proposedFile(const QString& kind, const QString& fileName);
    // The folder of chosenFile is where the next chooser of this kind starts.
    static void remember(const QString& kind, const QString& chosenFile);
    // Forgets every folder remembered (a new run of the program, for tests).
    static void forgetAll();
    // The user's documents folder, or home when there is none.
    static QString documentsFolder();
};

} // namespace ui
