/*
 * Shows one scanner's information listing in a list with a close button. fill opens a
 * ScannerSession for the device, reads its options, closes it and hands the options to
 * ScannerReport. It then shows each report error as its own message before listing the lines.
 * openFor runs the dialog modally only when fill succeeded.
 */
#include "ScannerInfoDialog.h"

#include "ScannerReport.h"
#include "ScannerSession.h"

#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace scan {

ScannerInfoDialog::ScannerInfoDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm32"));
    setWindowTitle(tr("Szkenner Info:"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setMinimumSize(560, 420);
    auto* close = ui::commandButton(tr("Bezár"), "BitBtn1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

bool ScannerInfoDialog::fill(const QString& deviceName)
{
    // Cleared first, so a failed open leaves an empty list rather than the previous device's
    // lines.
    m_list->clear();
    ScannerSession session;
    {
        ui::BusyCursor busy;
        // An empty name is refused without trying to open; open returns an empty text on success.
        if (deviceName.isEmpty() || !session.open(deviceName).isEmpty()) {
            ui::services().message(tr("Figyelem:"), tr("Error to open Data Source!"));
            return false;
        }
    }
    const ScannerReport::Result report = ScannerReport::build(deviceName, session.options());
    // Closed right after the options are read, before any report message is shown; the destructor
    // then ends the session's use of the library.
    session.close();
    for (const QString& error : report.errors)
        ui::services().message(tr("Figyelem:"), error);
    m_list->addItems(report.lines);
    return true;
}

void ScannerInfoDialog::openFor(const QString& deviceName)
{
    if (fill(deviceName)) exec();
}

} // namespace scan
