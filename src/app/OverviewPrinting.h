#pragma once

class QWidget;

namespace reports {
class ReportRunner;
}

namespace app {

// Gives the "Nyomtatás" buttons of the partner and officer overviews (children of mainWindow) their
// cards: each prints the overview's current record through the card print of the reports.
void connectOverviewPrinting(QWidget* mainWindow, reports::ReportRunner& reports);

} // namespace app
