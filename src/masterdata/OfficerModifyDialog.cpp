/*
 * Edits the current officer in fields bound to the officer table, with the three name fields
 * read-only. A name-day line, a rename button and a partner-add button sit in the editor's extra
 * row. An AfterScroll hook refreshes the name-day line from KNEV and NEVN while the dialog is
 * visible. The dialog registers with the rule host so the rules can set the name-day meaning, and
 * hiding the dialog clears the name-day filter text and switches it off.
 */
#include "OfficerModifyDialog.h"

#include "ContactForm.h"
#include "OfficerNameDayLine.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "ui/EngineError.h"

#include <QBoxLayout>
#include <QToolButton>

namespace masterdata {

OfficerModifyDialog::OfficerModifyDialog(data::DataModule& data, std::function<void()> openRename,
                                         std::function<void()> openPartnerAdd, QWidget* parent)
    : ContactRecordEditor(
          data.table("tbl_T_Partner_Ui"),
          new ContactForm(officerFields(), ContactForm::Mode::Edit, &data.table("tbl_T_Partner")), parent),
      m_data(data)
{
    setObjectName(QStringLiteral("TForm23"));
    setWindowTitle(tr("Partner ügyintéző adatok módosítása:"));
    // The names change only through the rename dialog.
    for (const char* field : {"VNEV", "KNEV", "NEV"})
        form()->setReadOnly(QLatin1String(field));

    m_nameDay = new OfficerNameDayLine(this);
    m_rename = new QToolButton(this);
    m_rename->setObjectName(QStringLiteral("SpeedButton1"));
    m_rename->setText(QStringLiteral("N"));
    m_rename->setToolTip(tr("Név módosítása"));
    m_partnerAdd = new QToolButton(this);
    m_partnerAdd->setObjectName(QStringLiteral("SpeedButton2"));
    m_partnerAdd->setText(QStringLiteral("P"));
    m_partnerAdd->setToolTip(tr("Partner felvétele"));
    extraRow()->addWidget(m_nameDay, 1);
    extraRow()->addWidget(m_rename);
    extraRow()->addWidget(m_partnerAdd);
    connect(m_rename, &QToolButton::clicked, this, [openRename = std::move(openRename)] { openRename(); });
    connect(m_partnerAdd, &QToolButton::clicked, this, [this, openPartnerAdd = std::move(openPartnerAdd)] {
        openPartnerAdd();
        form()->refreshChoices();
    });

    // Moves made while hidden are ignored here; showEvent catches up on the next show.
    m_scrollHook = table().addHook(dbf::TableEvent::AfterScroll, [this](dbf::Table&) {
        if (isVisible()) showNameDay();
        return true;
    });
    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    hooks.setMeaningLabel = [this](const QString& text) { m_nameDay->setMeaning(text); };
    // Registered under the object name set above; the destructor unregisters by the same name.
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

OfficerModifyDialog::~OfficerModifyDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
    table().removeHook(m_scrollHook);
}

void OfficerModifyDialog::showEvent(QShowEvent* event)
{
    m_nameDay->clear();
    // Staying on the same record runs the officer table's move rules for this officer.
    if (!table().isEmpty()) ui::engineOk(table().gotoRecord(table().recNo()), tr("Hiba történt:"));
    // The line is filled from the current fields even when the move above failed.
    showNameDay();
    ContactRecordEditor::showEvent(event);
}

void OfficerModifyDialog::hideEvent(QHideEvent* event)
{
    dbf::Table& nameDays = m_data.table("tbl_Nevnap");
    // Both the filter text and the switch are reset, whereas FilterSwitchOff leaves the text
    // alone.
    dbf::ignoreResult(nameDays.setFilter(""), "best-effort restore of the name-days' view");
    dbf::ignoreResult(nameDays.setFiltered(false), "best-effort restore of the name-days' view");
    ContactRecordEditor::hideEvent(event);
}

void OfficerModifyDialog::showNameDay()
{
    // The given name is trimmed before it is shown; the NEVN date is shown as stored.
    m_nameDay->setName(QString::fromStdString(table().text("KNEV")).trimmed());
    m_nameDay->setDate(QString::fromStdString(table().text("NEVN")));
}

} // namespace masterdata
