#pragma once

#include "Services.h"

#include <memory>

class QMessageBox;

namespace ui {

// The real desktop: Qt's message boxes and file dialogs, the desktop's URL handler, detached
// processes and the system clock.
class DesktopServices : public Services
{
public:
    void message(const QString& caption, const QString& text) override;
    bool ask(const QString& caption, const QString& text) override;

    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    QString saveFileNameOfType(const QString& caption, const QString& dir, const QString& filter,
                               QString& type) override;
    bool printDialog(QPrinter& printer, const QString& caption, int pageCount) override;

    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

    QDate today() const override;
    QTime now() const override;

    // The box message() or ask() shows: the icon of its kind (a question, or what messageKindOf
    // says), "OK" or "Igen"/"Nem", and at least as wide as its caption needs.
    static std::unique_ptr<QMessageBox> messageBox(const QString& caption, const QString& text, bool question,
                                                   QWidget* parent);

private:
    // The explicit parent when one was set, else the window the user is working in.
    QWidget* dialogParent() const;
};

} // namespace ui
