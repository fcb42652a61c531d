/*
 * Renames the current officer in tbl_T_Partner_Ui. showEvent snapshots the record's three names
 * and copies the modify dialog's name-day line. Leaving the given name recomputes the full name
 * and looks up the name-day again. apply checks the names, writes four fields and posts. On
 * success it hands the name-day back to the modify line, and the written names become what reset
 * returns to.
 */
#include "OfficerRenameDialog.h"

#include "OfficerName.h"
#include "OfficerNameDayLine.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FieldFault.h"
#include "ui/services/Services.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace masterdata {

OfficerRenameDialog::OfficerRenameDialog(data::DataModule& data, OfficerNameDayLine* modifyLine,
                                         QWidget* parent)
    : QDialog(parent), m_data(data), m_table(data.table("tbl_T_Partner_Ui")), m_modifyLine(modifyLine)
{
    setObjectName(QStringLiteral("TForm24"));
    setWindowTitle(tr("Név módosítása:"));
    m_surname = new QLineEdit(this);
    m_surname->setObjectName(QStringLiteral("VNEV"));
    m_surname->setMaxLength(15);
    m_givenName = new QLineEdit(this);
    m_givenName->setObjectName(QStringLiteral("KNEV"));
    m_givenName->setMaxLength(20);
    m_fullName = new QLineEdit(this);
    m_fullName->setObjectName(QStringLiteral("NEV"));
    m_fullName->setMaxLength(35);
    m_fullName->setReadOnly(true);
    ui::EnterMovesFocus::install({m_surname, m_givenName});
    m_nameDay = new OfficerNameDayLine(this);
    m_apply = ui::commandButton(tr("Beállít"), "BitBtn1", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Vezetéknév"), m_surname);
    fields->addRow(tr("Keresztnév"), m_givenName);
    fields->addRow(tr("Teljes név"), m_fullName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_nameDay);
    layout->addLayout(ui::commandRow({m_apply, m_reset}, finish));

    // Leaving the surname only changes the full name; leaving the given name also looks up its
    // name-day.
    connect(m_surname, &QLineEdit::editingFinished, this, &OfficerRenameDialog::updateFullName);
    connect(m_givenName, &QLineEdit::editingFinished, this, [this] {
        updateFullName();
        OfficerName::lookUpNameDay(m_data, m_givenName->text(), *m_nameDay);
    });
    connect(m_apply, &QPushButton::clicked, this, &OfficerRenameDialog::apply);
    connect(m_reset, &QPushButton::clicked, this, &OfficerRenameDialog::reset);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void OfficerRenameDialog::showEvent(QShowEvent* event)
{
    // The names are read again on every show, so a reopened dialog starts from the record as it is
    // now. These values are also the point that reset returns to.
    m_startSurname = QString::fromStdString(m_table.text("VNEV"));
    m_startGivenName = QString::fromStdString(m_table.text("KNEV"));
    m_startFullName = QString::fromStdString(m_table.text("NEV"));
    m_surname->setText(m_startSurname);
    m_givenName->setText(m_startGivenName);
    m_fullName->setText(m_startFullName);
    // The name-day is copied from the modify dialog's line rather than looked up, so it shows
    // exactly what that dialog shows.
    m_nameDay->setName(m_modifyLine->name());
    m_nameDay->setDate(m_modifyLine->date());
    m_nameDay->setMeaning(m_modifyLine->meaning());
    QDialog::showEvent(event);
}

void OfficerRenameDialog::updateFullName()
{
    m_fullName->setText(OfficerName::fullName(m_surname->text(), m_givenName->text()));
}

void OfficerRenameDialog::reset()
{
    m_surname->setText(m_startSurname);
    m_givenName->setText(m_startGivenName);
    m_fullName->setText(m_startFullName);
    // Reset looks the name-day up for the start name instead of restoring the copy made on show.
    OfficerName::lookUpNameDay(m_data, m_startGivenName, *m_nameDay);
}

void OfficerRenameDialog::apply()
{
    // Both names must be non-blank after trimming. The fault points at the surname when it is
    // blank, otherwise at the given name.
    if (m_givenName->text().trimmed().isEmpty() || m_surname->text().trimmed().isEmpty()) {
        ui::showFieldFault(m_surname->text().trimmed().isEmpty() ? m_surname : m_givenName, tr("Figyelem:"),
                           tr("A vezeték és a keresztnév megadása kötelező!!!"));
        return;
    }
    // The stored names follow the fields as they are now, even when a field was not left.
    updateFullName();
    // The lookup runs again only when the line shows a different name, so the NEVN written below
    // belongs to the given name being stored.
    if (m_nameDay->name() != m_givenName->text().trimmed())
        OfficerName::lookUpNameDay(m_data, m_givenName->text(), *m_nameDay);
    const char* const names[] = {"VNEV", "KNEV", "NEV", "NEVN"};
    // When the table is not in Browse, an edit opened elsewhere is already under way, so edit() is
    // skipped and the fields go into that open buffer.
    const bool ownEdit = m_table.state() == dbf::TableState::Browse;
    // The four values are read before any write, so they can be put back into a foreign edit
    // buffer on failure.
    std::vector<std::string> before;
    for (const char* field : names)
        before.push_back(m_table.text(field));
    // Each step runs only while r holds, so the first failing step's result is the one reported
    // below.
    dbf::Result r = ownEdit ? m_table.edit() : dbf::Result{};
    if (r) r = m_table.setText("VNEV", m_surname->text().toStdString());
    if (r) r = m_table.setText("KNEV", m_givenName->text().toStdString());
    if (r) r = m_table.setText("NEV", m_fullName->text().toStdString());
    // On a lookup miss this stores an empty date rather than "Nem ismert".
    if (r) r = m_table.setText("NEVN", OfficerName::storedNameDay(*m_nameDay).toStdString());
    if (r) r = m_table.post();
    if (!r) {
        // The names that failed must not be stored later by the modify dialog's next move or its
        // "Befejezés": the edit begun here is cancelled, one begun there gets its names back.
        if (ownEdit) {
            // Cancel only when the table actually left Browse; if edit() itself failed, there is
            // nothing to drop.
            if (m_table.state() != dbf::TableState::Browse)
                dbf::ignoreResult(m_table.cancel(),
                                  "the failure is reported next; cancelling only drops the unsaved buffer");
        } else {
            // The other dialog's edit stays open, holding the names it had before this apply.
            for (size_t i = 0; i < before.size(); ++i)
                dbf::ignoreResult(m_table.setText(names[i], before[i]),
                                  "the names this record held before, so they fit");
        }
        ui::showEngineError(r, tr("Hiba történt:"));
        return;
    }
    // The modify line gets the stored form of the date, so a miss shows empty there rather than
    // "Nem ismert".
    m_modifyLine->setName(m_nameDay->name());
    m_modifyLine->setDate(OfficerName::storedNameDay(*m_nameDay));
    m_modifyLine->setMeaning(m_nameDay->meaning());
    // A later reset now returns to the names just stored, not to those read on show.
    m_startSurname = m_surname->text();
    m_startGivenName = m_givenName->text();
    m_startFullName = m_fullName->text();
}

} // namespace masterdata
