/*
 * Turns a failed table result into text for the user and shows it through the services' message.
 * engineErrorText picks the wording, showEngineError and showTableError pass it on with a caption,
 * and engineOk checks a result and reports only failures that the user has not been told of yet.
 */
#include "EngineError.h"

#include "dbf/Result.h"
#include "services/Services.h"

#include <QCoreApplication>
#include <QDir>

namespace ui {

QString engineErrorText(const dbf::Result& result)
{
    // Only these two codes get a sentence of their own; every other code falls through to the
    // generic text that names the code.
    switch (result.code()) {
    case dbf::ErrorCode::FileLocked:
        return QCoreApplication::translate("ui",
                                           "Az adattáblát most egy másik program használja, próbálja újra.");
    case dbf::ErrorCode::NotRepresentable:
        return QCoreApplication::translate("ui", "Az érték nem tárolható karaktert tartalmaz !!!");
    default:
        break;
    }
    // name() is a string_view, which need not end in a terminator, so its length is passed
    // explicitly.
    const std::string_view name = result.name();
    return QCoreApplication::translate("ui", "Hiba: %1 !!!")
        .arg(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

void showEngineError(const dbf::Result& result, const QString& caption)
{
    services().message(caption, engineErrorText(result));
}

void showTableError(const dbf::Result& result, const QString& caption, const std::string& file)
{
    // Without a file name the text is the same as showEngineError's. With one, even FileLocked
    // gets the generic form with the path below it.
    if (file.empty()) return showEngineError(result, caption);
    const std::string_view name = result.name();
    services().message(caption, QCoreApplication::translate("ui", "Hiba: %1 !!!\n%2")
                                    .arg(QString::fromLatin1(name.data(), qsizetype(name.size())),
                                         QDir::toNativeSeparators(QString::fromStdString(file))));
}

bool engineOk(const dbf::Result& result, const QString& caption)
{
    if (result) return true;
    // Aborted still returns false: the caller stops, but no message is shown.
    if (result.code() != dbf::ErrorCode::Aborted) showEngineError(result, caption);
    return false;
}

} // namespace ui
