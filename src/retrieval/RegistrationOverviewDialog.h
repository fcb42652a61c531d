#pragma once

#include "dbf/Table.h"

#include <QDialog>

#include <functional>

class QToolButton;

namespace data {
class DataModule;
}

namespace history {
class HistoryPage;
}

namespace retrieval {

class StoredRegistrationView;

// "Iktatás adatok áttekintése:": the registrations of the current set one at a time, read-only,
// with their item lines, linked files (a double click opens one) and stored files ("Fájl mentése").
class RegistrationOverviewDialog : public QDialog
{
    Q_OBJECT

public:
    // openFilter: opens the registration filter.
    RegistrationOverviewDialog(data::DataModule& data, std::function<void()> openFilter,
                               QWidget* parent = nullptr);
    ~RegistrationOverviewDialog() override;

    StoredRegistrationView& view() const { return *m_view; }
    QToolButton* printButton() const { return m_print; }
    // "Előzmények": the current registration's change history.
    history::HistoryPage& historyPage() const { return *m_history; }

    // Opened from a file search the overview stays on the registration of the chosen file.
    void setNavigationEnabled(bool enabled);

    // What shows the one-registration report in its preview; the print button is active only once
    // one is given.
    void setReportOpener(std::function<void()> openReport);
    // "Nyomtatás": the registration table narrowed to the current registration while the report is
    // shown, then the filter put back and the overview returned to the same registration, whatever
    // the order.
    void printCurrent();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the current registration's history while its page is the one shown.
    void showHistory();

    data::DataModule& m_data;
    history::HistoryPage* m_history;
    dbf::HookId m_scrollHook = 0;
    StoredRegistrationView* m_view;
    QToolButton* m_print;
    std::function<void()> m_openReport;
};

} // namespace retrieval
