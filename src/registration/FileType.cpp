/*
 * Names a file's type by its extension for the attached-file rows, and gives the file choosers
 * their filter list, both translated in the registration::FileType context.
 */
#include "FileType.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace registration {

namespace {

// FileType is no QObject, so its texts are translated through this helper.
QString tr(const char* text)
{
    return QCoreApplication::translate("registration::FileType", text);
}

} // namespace

QString FileType::of(const QString& fileName)
{
    // Only the last path part is looked at, so a dot in a folder name, as in "C:/a.b/readme",
    // gives no extension.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // mid keeps the dot and toUpper folds the case, so "Scan.Pdf" gives ".PDF"; a name ending in a
    // dot gives ".", which matches nothing.
    const QString extension = dot < 0 ? QString() : name.mid(dot).toUpper();
    if (extension == QLatin1String(".DOC")) return tr("MS Word");
    if (extension == QLatin1String(".XLS")) return tr("MS Excel");
    if (extension == QLatin1String(".PPT")) return tr("MS PowerPoint");
    if (extension == QLatin1String(".PDF")) return tr("Adobe Acrobat");
    // Both the three- and four-letter forms give "HTML".
    if (extension == QLatin1String(".HTM") || extension == QLatin1String(".HTML")) return tr("HTML");
    if (extension == QLatin1String(".RTF")) return tr("Rich Text");
    if (extension == QLatin1String(".TXT")) return tr("TEXT");
    if (extension == QLatin1String(".JPG")) return tr("Jpeg kép");
    if (extension == QLatin1String(".BMP")) return tr("Bmp kép");
    if (extension == QLatin1String(".TIF")) return tr("Tif kép");
    if (extension == QLatin1String(".MSG")) return tr("Üzenet");
    // Also reached for a name with no dot, and for one such as ".bashrc", whose whole name counts
    // as the extension.
    return tr("Egyéb");
}

QString FileType::chooserFilter()
{
    // "*" rather than "*.*": on this desktop a file need not have an extension to be a file.
    return tr("Minden fájl (*);;MS Word fájlok (*.doc);;MS Excel fájlok (*.xls);;"
              "MS PowerPoint fájlok (*.ppt);;Adobe Acrobat fájlok (*.pdf);;HTML fájlok (*.htm *.html);;"
              "Rich Text fájlok (*.rtf);;TEXT fájlok (*.txt);;Kép fájlok (*.jpg *.bmp *.tif);;"
              "Üzenet fájlok (*.msg)");
}

} // namespace registration
