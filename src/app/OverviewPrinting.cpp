/*
 * Finds the partner and officer overviews among the main window's children by object name. For
 * each one found with a print button, it enables the button and connects it to a card print.
 */
#include "OverviewPrinting.h"

#include "masterdata/ContactViewDialog.h"
#include "masterdata/OfficerNameDayLine.h"
#include "reports/ReportRunner.h"

#include <QToolButton>
#include <QWidget>

namespace app {

void connectOverviewPrinting(QWidget* mainWindow, reports::ReportRunner& reports)
{
    auto* partners = mainWindow->findChild<masterdata::ContactViewDialog*>(QStringLiteral("TForm49"));
    if (partners && partners->printButton()) {
        partners->printButton()->setEnabled(true);
        // With the runner as context object, Qt drops the connection when the runner is destroyed.
        QObject::connect(partners->printButton(), &QToolButton::clicked, &reports,
                         [&reports] { reports.printPartnerCard(); });
    }
    auto* officers = mainWindow->findChild<masterdata::ContactViewDialog*>(QStringLiteral("TForm52"));
    if (officers && officers->printButton()) {
        officers->printButton()->setEnabled(true);
        // The meaning of the given name is the one the overview shows for the current officer.
        QObject::connect(officers->printButton(), &QToolButton::clicked, &reports, [&reports, officers] {
            // An overview without a name-day line prints with an empty meaning.
            reports.printOfficerCard(officers->nameDayLine() ? officers->nameDayLine()->meaning()
                                                             : QString());
        });
    }
}

} // namespace app
