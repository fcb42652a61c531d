/*
 * Implements Services on the real desktop. Message boxes are built by messageBox() and run
 * modally; choosers are Qt's static QFileDialog functions. Every chooser start first passes
 * through chooserStart() with the user's home as fallback. Printing uses QPrintDialog. URLs,
 * detached processes and the clock go straight to Qt. Every modal window gets dialogParent() as
 * its parent.
 */
#include "DesktopServices.h"

#include "ChooserFolders.h"
#include "ChooserStart.h"
#include "MessageKind.h"
#include "ui/DialogLook.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

namespace ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    // Information leaves the switch, so a value outside the enum also gets the Information icon.
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}

// A box's width follows its text; a short text under a long caption would cut the caption.
void fitCaption(QMessageBox& box)
{
    // Without a grid layout the box is left at its natural width.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const QMargins margins = grid->contentsMargins();
    // The margins are taken off so the box's whole width comes to the caption width.
    const int width = DialogLook::captionWidth(&box) - margins.left() - margins.right();
    // An empty spacer in a new last row spanning all columns sets a minimum width without moving
    // the content.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QString home()
{
    return QDir::homePath();
}

} // namespace

QWidget* DesktopServices::dialogParent() const
{
    return parentWidget() ? parentWidget() : QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> DesktopServices::messageBox(const QString& caption, const QString& text,
                                                         bool question, QWidget* parent)
{
    // A question always carries the question icon; otherwise the caption and text choose it.
    const QMessageBox::Icon icon = question ? QMessageBox::Question : iconOf(messageKindOf(caption, text));
    // Created with no standard buttons, so the translated ones below are the only ones.
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::NoButton, parent);
    if (question) {
        QPushButton* yes =
            box->addButton(QApplication::translate("ui::DesktopServices", "Igen"), QMessageBox::YesRole);
        QPushButton* no =
            box->addButton(QApplication::translate("ui::DesktopServices", "Nem"), QMessageBox::NoRole);
        // Closing the box without choosing must never count as consent.
        box->setDefaultButton(yes);
        // Escape and closing the box pick "Nem".
        box->setEscapeButton(no);
    } else {
        QPushButton* ok =
            box->addButton(QApplication::translate("ui::DesktopServices", "OK"), QMessageBox::AcceptRole);
        box->setDefaultButton(ok);
        // Escape and closing count the same as clicking OK.
        box->setEscapeButton(ok);
    }
    fitCaption(*box);
    return box;
}

void DesktopServices::message(const QString& caption, const QString& text)
{
    messageBox(caption, text, false, dialogParent())->exec();
}

bool DesktopServices::ask(const QString& caption, const QString& text)
{
    const auto box = messageBox(caption, text, true, dialogParent());
    box->exec();
    // clickedButton() can be null, and only a button with the Yes role counts as consent.
    return box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

QString DesktopServices::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    // false: the folder is used only when it exists as given.
    return QFileDialog::getOpenFileName(dialogParent(), caption, chooserStart(dir, home(), false), filter);
}

QStringList DesktopServices::openFileNames(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileNames(dialogParent(), caption, chooserStart(dir, home(), false), filter);
}

// The program asks itself, in its own words, before it replaces a file (or, where it never asks,
// replaces it as the clerk chose); the chooser's own question would come on top of that.
QString DesktopServices::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    // true: a proposed file name is kept even when its folder falls back to home.
    return QFileDialog::getSaveFileName(dialogParent(), caption, chooserStart(dir, home(), true), filter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

QString DesktopServices::saveFileNameOfType(const QString& caption, const QString& dir, const QString& filter,
                                            QString& type)
{
    // type is passed both ways: the entry offered first goes in, and the user's choice comes back.
    return QFileDialog::getSaveFileName(dialogParent(), caption, chooserStart(dir, home(), true), filter,
                                        &type, QFileDialog::DontConfirmOverwrite);
}

QString DesktopServices::existingDirectory(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, chooserStart(dir, home(), false));
}

bool DesktopServices::printDialog(QPrinter& printer, const QString& caption, int pageCount)
{
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setWindowTitle(caption);
    // Printing into a file proposes a file where the clerk keeps documents, never the working
    // directory (the data folder); a file chosen before stays.
    if (printer.outputFileName().isEmpty()) {
        // The file field is looked up by its object name; when the dialog has none, it keeps its
        // own proposal.
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(ChooserFolders::proposedFile(QLatin1String(ChooserFolders::PrintFiles),
                                                       QStringLiteral("print.pdf")));
    }
    // With 0 pages the range is left unrestricted, for printer setup only.
    if (pageCount > 0) dialog.setMinMax(1, pageCount);
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopServices::startProgram(const QString& program, const QStringList& arguments)
{
    // false when the program could not be started; it is not waited for.
    return QProcess::startDetached(program, arguments);
}

QDate DesktopServices::today() const
{
    return QDate::currentDate();
}

QTime DesktopServices::now() const
{
    return QTime::currentTime();
}

} // namespace ui
