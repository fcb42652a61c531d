/*
 * Implements the read-only delete and overview dialogs of contact tables. A FieldBinder with
 * auto-edit turned off binds a View-mode form, and the navigator shows only the moves, plus delete
 * for the delete kinds. The overview kinds make the e-mail and web lines open the desktop handler
 * through the event filter. Officer kinds add the name-day line, refreshed on show and, through a
 * table hook, after every scroll while visible. The dialog registers hooks with the rule host
 * under its object name so that the table rules can set the counter and the name-day meaning. The
 * destructor unregisters them and removes the scroll hook.
 */
#include "ContactViewDialog.h"

#include "ContactForm.h"
#include "OfficerNameDayLine.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/FieldBinder.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace masterdata {

ContactViewDialog::Kind ContactViewDialog::partnerDelete()
{
    // Here deletes is true and officer is false; webField and doubleClickOpens keep their
    // defaults.
    return {"TForm21",
            QT_TRANSLATE_NOOP("masterdata", "Partner adatok törlése:"),
            "tbl_T_Partner",
            partnerFields(),
            true,
            false};
}

ContactViewDialog::Kind ContactViewDialog::partnerOverview()
{
    // deletes is false, so this kind gets the print and filter buttons and clickable address
    // lines.
    return {"TForm49",       QT_TRANSLATE_NOOP("masterdata", "Partner adatok áttekintése:"),
            "tbl_T_Partner", partnerFields(),
            false,           false};
}

ContactViewDialog::Kind ContactViewDialog::officerDelete()
{
    // Both flags are set: the officer delete dialog has the delete button and the name-day line.
    return {"TForm25",
            QT_TRANSLATE_NOOP("masterdata", "Partner ügyintéző adatok törlése:"),
            "tbl_T_Partner_Ui",
            officerFields(),
            true,
            true};
}

ContactViewDialog::Kind ContactViewDialog::officerOverview()
{
    return {"TForm52",
            QT_TRANSLATE_NOOP("masterdata", "Partner ügyintéző adatok áttekintése:"),
            "tbl_T_Partner_Ui",
            officerFields(),
            false,
            true};
}

ContactViewDialog::ContactViewDialog(data::DataModule& data, const Kind& kind, QWidget* parent)
    : QDialog(parent), m_data(data), m_table(data.table(kind.tableObject)), m_deletes(kind.deletes),
      m_doubleClickOpens(kind.doubleClickOpens)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QCoreApplication::translate("masterdata", kind.caption));

    m_form = new ContactForm(kind.fields, ContactForm::Mode::View, nullptr, this);
    m_binder = new ui::FieldBinder(m_table, this);
    // Auto-edit is off, so nothing in the form puts the record into edit.
    m_binder->setAutoEdit(false);
    m_form->bind(*m_binder);
    m_email = m_form->line(QStringLiteral("EMAIL"));
    // The web line is found by kind.webField, which is "INTERNET" unless a kind sets another
    // field.
    m_internet = m_form->line(QLatin1String(kind.webField));

    m_navigator = new ui::RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    m_navigator->setTable(&m_table);
    using B = ui::RecordNavigator::Button;
    for (B hidden : {B::Insert, B::Edit, B::Post, B::Cancel, B::Refresh})
        m_navigator->setButtonVisible(hidden, false);
    // Delete is shown only for the delete kinds.
    m_navigator->setButtonVisible(B::Delete, m_deletes);

    m_counter = new ui::RecordCounter(this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* layout = new QVBoxLayout(this);
    if (!m_deletes) {
        // Printing and filtering belong to the reports and the filters, which enable the buttons
        // when they connect them; until then the buttons show where they will be, inactive.
        m_print = new QToolButton(this);
        m_print->setObjectName(QStringLiteral("ToolButton1"));
        m_print->setText(tr("Nyomtatás"));
        m_print->setToolTip(tr("Adatok nyomtatása !"));
        m_print->setEnabled(false);
        m_filter = new QToolButton(this);
        m_filter->setObjectName(QStringLiteral("ToolButton2"));
        m_filter->setText(tr("Szűrés"));
        m_filter->setToolTip(tr("Megjelenítendő adatrekordok körének szűrése !"));
        m_filter->setEnabled(false);
        auto* tools = new QHBoxLayout;
        tools->addWidget(m_print);
        tools->addWidget(m_filter);
        tools->addStretch();
        layout->addLayout(tools);
        // Only the overviews watch the address lines; the delete dialogs open nothing.
        m_email->installEventFilter(this);
        m_internet->installEventFilter(this);
    }
    if (kind.officer) {
        m_nameDay = new OfficerNameDayLine(this);
        layout->addWidget(m_nameDay);
        // The hook refreshes the line only while the dialog is visible; a hidden dialog is brought
        // up to date by showEvent instead.
        m_scrollHook = m_table.addHook(dbf::TableEvent::AfterScroll, [this](dbf::Table&) {
            if (isVisible()) showNameDay();
            return true;
        });
    }
    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel(tr("Tárolt rekordok száma"), this));
    counterRow->addWidget(m_counter);
    counterRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch();
    bottom->addWidget(finish);
    layout->addWidget(m_form);
    layout->addLayout(counterRow);
    layout->addLayout(bottom);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);

    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    hooks.setRecordCounter = [this](int64_t count) { m_counter->setCount(count); };
    // Only the officer dialogs get a meaning setter, since only they have the name-day line.
    if (m_nameDay) hooks.setMeaningLabel = [this](const QString& text) { m_nameDay->setMeaning(text); };
    // The rules find these hooks by the object name, for example "TForm52" for the officer
    // overview.
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

ContactViewDialog::~ContactViewDialog()
{
    // The rule host registration is dropped first; the scroll hook is removed only when one was
    // added, because 0 means none.
    m_data.ruleHost().unregisterDialog(objectName());
    if (m_scrollHook) m_table.removeHook(m_scrollHook);
}

void ContactViewDialog::showEvent(QShowEvent* event)
{
    m_binder->load();
    m_counter->setTable(&m_table);
    m_navigator->updateButtons();
    if (m_nameDay) {
        // The line is cleared first so that a previous officer's meaning does not remain while the
        // rules run.
        m_nameDay->clear();
        // Staying on the same record runs the officer table's move rules, which filter the
        // name-days to this officer's given name and show its meaning here.
        if (!m_table.isEmpty()) ui::engineOk(m_table.gotoRecord(m_table.recNo()), tr("Hiba történt:"));
        // On an empty table the move is skipped and this call blanks the name, date and meaning.
        showNameDay();
    }
    QDialog::showEvent(event);
}

void ContactViewDialog::hideEvent(QHideEvent* event)
{
    // The delete dialog leaves the name-days whole; the overview leaves them filtered to the last
    // officer's given name.
    if (m_nameDay && m_deletes) {
        // The filter text is emptied and filtering switched off; failures are ignored so that
        // hiding always goes on.
        dbf::Table& nameDays = m_data.table("tbl_Nevnap");
        dbf::ignoreResult(nameDays.setFilter(""), "best-effort restore of the name-days' view");
        dbf::ignoreResult(nameDays.setFiltered(false), "best-effort restore of the name-days' view");
    }
    QDialog::hideEvent(event);
}

void ContactViewDialog::showNameDay()
{
    const bool any = !m_table.isEmpty();
    // The given name is trimmed and the date is not. The meaning is cleared here only for an empty
    // table; otherwise the rules set it.
    m_nameDay->setName(any ? QString::fromStdString(m_table.text("KNEV")).trimmed() : QString());
    m_nameDay->setDate(any ? QString::fromStdString(m_table.text("NEVN")) : QString());
    if (!any) m_nameDay->setMeaning(QString());
}

bool ContactViewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // By default the release of the left button opens an address, so a single click is enough;
    // with doubleClickOpens a double click is needed.
    const QEvent::Type opens = m_doubleClickOpens ? QEvent::MouseButtonDblClick : QEvent::MouseButtonRelease;
    // The cast holds because both event types chosen above are mouse events.
    if (event->type() == opens && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_email) openEmail();
        if (watched == m_internet) openInternet();
    }
    return QDialog::eventFilter(watched, event);
}

void ContactViewDialog::openEmail()
{
    // Also for an empty address: the mail program then opens a blank message.
    ui::services().openUrl(QUrl(QStringLiteral("mailto:") + m_email->text().trimmed()));
}

void ContactViewDialog::openInternet()
{
    const QString address = m_internet->text().trimmed();
    // An empty web address gets a warning instead, unlike e-mail, which opens even when blank.
    if (address.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs megadva az Internet cím !"));
        return;
    }
    // fromUserInput turns a bare host such as "example.org" into an http URL.
    ui::services().openUrl(QUrl::fromUserInput(address));
}

} // namespace masterdata
