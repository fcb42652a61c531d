/*
 * Builds a read-only registration browser with file opening, an extra "Előzmények" history tab, a
 * print tool button and a finish button. The history is reloaded from two sides, a tab change and
 * an AfterScroll hook on tbl_Ikt. Both go through showHistory, which acts only while the history
 * page is the one shown. Printing narrows tbl_Ikt to the current registration's number, runs the
 * supplied report opener, then restores the filter, the order and the position. The destructor
 * removes the scroll hook and the rule-host registration.
 */
#include "RegistrationOverviewDialog.h"

#include "StoredRegistrationView.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "history/HistoryPage.h"
#include "ui/CommandRow.h"
#include "ui/RecordNavigator.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

RegistrationOverviewDialog::RegistrationOverviewDialog(data::DataModule& data,
                                                       std::function<void()> openFilter, QWidget* parent)
    : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("TForm58"));
    setWindowTitle(tr("Iktatás adatok áttekintése:"));
    m_view = new StoredRegistrationView(
        data, registration::DetailPages::Access::ReadOnly,
        {L("Iktatókönyvben tárolt bejegyzések száma"), L("Sztornózva"), L("Selejtezve")}, this);
    m_view->details().enableFileOpening();
    m_history = new history::HistoryPage(data.programDir(), this);
    m_view->pages()->addTab(m_history, tr("Előzmények"));
    connect(m_view->pages(), &QTabWidget::currentChanged, this, [this] { showHistory(); });
    // The hook captures this, so its id is kept and the hook is removed in the destructor;
    // returning true lets the scroll stand.
    m_scrollHook = m_data.table("tbl_Ikt").addHook(dbf::TableEvent::AfterScroll, [this](dbf::Table&) {
        showHistory();
        return true;
    });

    // The one-registration report comes from the printed reports (setReportOpener); until one is
    // given the button stays visible and inactive.
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("SpeedButton2"));
    m_print->setText(tr("Nyomtatás"));
    m_print->setToolTip(tr("Nyomtatás"));
    m_print->setEnabled(false);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    // Index 1 puts the print button right after the first widget of the view's button row.
    m_view->buttonRow()->insertWidget(1, m_print);
    m_view->buttonRow()->addWidget(finish);
    (new QVBoxLayout(this))->addWidget(m_view);
    resize(960, 640); // room for both columns of the registration panel

    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_print, &QToolButton::clicked, this, &RegistrationOverviewDialog::printCurrent);
    connect(m_view->filterButton(), &QToolButton::clicked, this, [openFilter = std::move(openFilter)] {
        if (openFilter) openFilter();
    });

    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    m_view->fillHooks(hooks);
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

RegistrationOverviewDialog::~RegistrationOverviewDialog()
{
    m_data.table("tbl_Ikt").removeHook(m_scrollHook);
    m_data.ruleHost().unregisterDialog(objectName());
}

void RegistrationOverviewDialog::showHistory()
{
    // Read only for the page on show: the history of a large book is not read at every move.
    if (!isVisible() || m_view->pages()->currentWidget() != m_history) return;
    const dbf::Table& registrations = m_data.table("tbl_Ikt");
    // An empty set passes an empty number to the history page.
    m_history->showRegistration(m_data.openBookIdentifier(),
                                registrations.isEmpty() ? QString()
                                                        : QString::fromStdString(registrations.text("ISZ")));
}

void RegistrationOverviewDialog::setNavigationEnabled(bool enabled)
{
    m_view->navigator()->setEnabled(enabled);
}

void RegistrationOverviewDialog::setReportOpener(std::function<void()> openReport)
{
    m_openReport = std::move(openReport);
    // The button is on exactly while an opener is held; passing an empty function turns it off
    // again.
    m_print->setEnabled(static_cast<bool>(m_openReport));
}

void RegistrationOverviewDialog::printCurrent()
{
    dbf::Table& registrations = m_view->registrations();
    // Without an opener or with an empty set nothing is changed.
    if (!m_openReport || registrations.isEmpty()) return;
    // The filter expression, its on/off state and the number are taken before anything is
    // narrowed, so all three can be restored afterwards.
    const std::string expression = registrations.filter();
    const bool filtered = registrations.filtered();
    const std::string number = registrations.text("ISZ");
    // The number's own quotes are doubled, so a book prefix holding one cannot end the literal.
    QString literal = QString::fromStdString(number);
    // The number O'1, for example, becomes the filter ISZ = 'O''1'.
    literal.replace(u'\'', QStringLiteral("''"));
    // Refused, the report would print every registration the user's filter shows.
    if (registrations.setFilter("ISZ = '" + literal.toStdString() + "'") && registrations.setFiltered(true)) {
        m_openReport();
    } else {
        ui::services().message(tr("Hiba történt:"), tr("Hiba történt !!!"));
    }
    // The restore runs whether or not the report was shown: the filter is switched off, its
    // expression put back, then its old state restored.
    dbf::ignoreResult(registrations.setFiltered(false),
                      "best-effort restore of the user's view after printing");
    dbf::ignoreResult(registrations.setFilter(expression),
                      "best-effort restore of the user's view after printing");
    dbf::ignoreResult(registrations.setFiltered(filtered),
                      "best-effort restore of the user's view after printing");
    // Back to the printed registration in whatever order is in force: found by number, then shown
    // in the order the user chose.
    const std::string order = registrations.tag();
    dbf::RecNo printed = dbf::NoRecord;
    // If the ISZ tag cannot be set or the number is not found, printed stays NoRecord and the
    // record reached by the restore is kept.
    if (registrations.setTag("ISZ") && registrations.findKey(number)) printed = registrations.recNo();
    dbf::ignoreResult(registrations.setTag(order), "best-effort restore of the user's view after printing");
    if (printed != dbf::NoRecord)
        dbf::ignoreResult(registrations.gotoRecord(printed),
                          "best-effort restore of the user's view after printing");
    m_view->showCurrent();
}

void RegistrationOverviewDialog::showEvent(QShowEvent* event)
{
    // Unlike the other registration dialogs, this one resets its view on every show, spontaneous
    // ones too.
    m_view->reset();
    QDialog::showEvent(event);
}

} // namespace retrieval
