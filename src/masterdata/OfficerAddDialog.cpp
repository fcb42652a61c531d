/*
 * Lets a new officer be typed into unbound fields and appends it to the officer table, with the
 * partner table also handed to the form. Each show and each successful store resets the form.
 * Leaving the given name derives the full name and looks up the name-day, and store repeats that
 * step before validating and appending, setting NEVN from the name-day line during the append.
 */
#include "OfficerAddDialog.h"

#include "ContactForm.h"
#include "OfficerName.h"
#include "OfficerNameDayLine.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/FieldFault.h"
#include "ui/RecordCounter.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace masterdata {

OfficerAddDialog::OfficerAddDialog(data::DataModule& data, std::function<void()> openPartnerAdd,
                                   QWidget* parent)
    : QDialog(parent), m_data(data), m_table(data.table("tbl_T_Partner_Ui"))
{
    setObjectName(QStringLiteral("TForm22"));
    setWindowTitle(tr("Partner ügyintéző adatok felvétele:"));
    m_form = new ContactForm(officerFields(), ContactForm::Mode::Entry, &data.table("tbl_T_Partner"), this);
    // NEV is read-only because it is always worked out from VNEV and KNEV.
    m_form->setReadOnly(QStringLiteral("NEV"));
    m_nameDay = new OfficerNameDayLine(this);
    m_counter = new ui::RecordCounter(this);
    m_partnerAdd = new QToolButton(this);
    m_partnerAdd->setObjectName(QStringLiteral("SpeedButton2"));
    m_partnerAdd->setText(QStringLiteral("P"));
    m_partnerAdd->setToolTip(tr("Partner felvétele"));
    m_store = ui::commandButton(tr("Tárol"), "BitBtn1", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);

    auto* top = new QHBoxLayout;
    top->addWidget(m_nameDay, 1);
    top->addWidget(m_partnerAdd);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_form);
    layout->addLayout(ui::leftRow({new QLabel(tr("Tárolt rekordok száma"), this), m_counter}));
    layout->addLayout(ui::commandRow({m_store, m_reset}, finish));

    connect(m_form->line(QStringLiteral("KNEV")), &QLineEdit::editingFinished, this,
            &OfficerAddDialog::givenNameLeft);
    connect(m_partnerAdd, &QToolButton::clicked, this, [this, openPartnerAdd = std::move(openPartnerAdd)] {
        openPartnerAdd();
        // The form's choices are reloaded so that a partner just added can be picked.
        m_form->refreshChoices();
    });
    connect(m_store, &QPushButton::clicked, this, &OfficerAddDialog::store);
    connect(m_reset, &QPushButton::clicked, this, &OfficerAddDialog::reset);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void OfficerAddDialog::showEvent(QShowEvent* event)
{
    // Each show starts from an empty form.
    reset();
    QDialog::showEvent(event);
}

void OfficerAddDialog::reset()
{
    m_form->refreshChoices();
    m_form->clear();
    m_nameDay->clear();
    // The name-day line stays hidden until a given name has been left.
    m_nameDay->hide();
    m_counter->setTable(&m_table);
}

void OfficerAddDialog::givenNameLeft()
{
    const QString givenName = m_form->text(QStringLiteral("KNEV"));
    m_form->setText(QStringLiteral("NEV"),
                    OfficerName::fullName(m_form->text(QStringLiteral("VNEV")), givenName));
    // The lookup fills the name-day line that store later reads the date from.
    OfficerName::lookUpNameDay(m_data, givenName, *m_nameDay);
    m_nameDay->show();
}

void OfficerAddDialog::store()
{
    const bool surnameMissing = m_form->text(QStringLiteral("VNEV")).trimmed().isEmpty();
    if (surnameMissing || m_form->text(QStringLiteral("KNEV")).trimmed().isEmpty()) {
        // The user is taken to the first of the two names that is missing.
        ui::showFieldFault(m_form->line(surnameMissing ? QStringLiteral("VNEV") : QStringLiteral("KNEV")),
                           tr("Partner ügyintéző adatok felvétele:"),
                           tr("A vezetéknév és a keresztnév megadása kötelező !!!"));
        return;
    }
    // The full name and name-day follow the names as they are now, even when the surname was
    // changed after the given name had been left.
    givenNameLeft();
    // Validation runs after the names were derived, so it sees the current NEV.
    if (!m_form->storable(tr("Partner ügyintéző adatok felvétele:"))) return;

    // NEVN is set inside the append, from the date the name-day line holds now.
    const dbf::Result r = m_form->appendTo(m_table, [this] {
        return m_table.setText("NEVN", OfficerName::storedNameDay(*m_nameDay).toStdString());
    });
    if (!r) {
        // On failure the form keeps what was typed, so the user can correct it and store again.
        ui::showEngineError(r, tr("Partner ügyintéző adatok felvétele:"));
        return;
    }
    reset();
}

} // namespace masterdata
