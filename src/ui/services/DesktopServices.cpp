#include "DesktopServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>

namespace ui {

QWidget* DesktopServices::dialogParent() const
{
    return parentWidget() ? parentWidget() : QApplication::activeWindow();
}

void DesktopServices::message(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, dialogParent());
    QPushButton* ok =
        box.addButton(QApplication::translate("ui::DesktopServices", "OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

bool DesktopServices::ask(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, dialogParent());
    QPushButton* yes =
        box.addButton(QApplication::translate("ui::DesktopServices", "Igen"), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(QApplication::translate("ui::DesktopServices", "Nem"), QMessageBox::NoRole);
    // Closing the box without choosing must never count as consent.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString DesktopServices::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), caption, dir, filter);
}

QStringList DesktopServices::openFileNames(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileNames(dialogParent(), caption, dir, filter);
}

QString DesktopServices::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), caption, dir, filter);
}

QString DesktopServices::existingDirectory(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption, dir);
}

bool DesktopServices::printDialog(QPrinter& printer, const QString& caption)
{
    QPrintDialog dialog(&printer, dialogParent());
    dialog.setWindowTitle(caption);
    return dialog.exec() == QDialog::Accepted;
}

bool DesktopServices::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopServices::startProgram(const QString& program, const QStringList& arguments)
{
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
