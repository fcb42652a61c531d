/*
 * Appends new partners to tbl_T_Partner from a ContactForm whose fields are not bound to the
 * table. store refuses a blank name or one already stored. It then appends a record, copies each
 * partner field by its field name, and posts. On success the form is cleared and the counter
 * refreshed. Leaving the postal code, the settlement or the country fills related fields through
 * PartnerAddressLookup, and every show starts from an empty form.
 */
#include "PartnerAddDialog.h"

#include "ContactForm.h"
#include "FilterSwitchOff.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/EngineError.h"
#include "ui/RecordCounter.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

PartnerAddDialog::PartnerAddDialog(data::DataModule& data, QWidget* parent)
    : QDialog(parent), m_table(data.table("tbl_T_Partner")), m_lookup(data)
{
    setObjectName(QStringLiteral("TForm18"));
    setWindowTitle(tr("Partner adatok felvétele:"));
    m_form = new ContactForm(partnerFields(), ContactForm::Mode::Entry, nullptr, this);
    m_counter = new ui::RecordCounter(this);
    m_counter->setTable(&m_table);
    m_store = new QPushButton(tr("Tárol"), this);
    m_store->setObjectName(QStringLiteral("BitBtn1"));
    m_reset = new QPushButton(tr("Alaphelyzet"), this);
    m_reset->setObjectName(QStringLiteral("BitBtn2"));
    auto* finish = new QPushButton(tr("Befejezés"), this);
    finish->setObjectName(QStringLiteral("BitBtn3"));
    // With auto-default off, Enter in a field does not press one of these buttons.
    for (QPushButton* b : {m_store, m_reset, finish})
        b->setAutoDefault(false);

    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel(tr("Tárolt rekordok száma"), this));
    counterRow->addWidget(m_counter);
    counterRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_store);
    buttons->addWidget(m_reset);
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addLayout(counterRow);
    layout->addLayout(buttons);

    connect(m_store, &QPushButton::clicked, this, &PartnerAddDialog::store);
    connect(m_reset, &QPushButton::clicked, this, &PartnerAddDialog::reset);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_form->line(QStringLiteral("IRSZ")), &QLineEdit::editingFinished, this,
            &PartnerAddDialog::postalCodeLeft);
    connect(m_form->line(QStringLiteral("TELEP")), &QLineEdit::editingFinished, this,
            &PartnerAddDialog::settlementLeft);
    connect(m_form->line(QStringLiteral("OMEGN")), &QLineEdit::editingFinished, this,
            &PartnerAddDialog::countryLeft);
}

void PartnerAddDialog::showEvent(QShowEvent* event)
{
    // Each show starts with an empty form and a fresh record count.
    reset();
    QDialog::showEvent(event);
}

void PartnerAddDialog::reset()
{
    m_form->clear();
    m_counter->refresh();
}

void PartnerAddDialog::store()
{
    const QString caption = tr("Partner adatok felvétele:");
    const QString name = m_form->text(QStringLiteral("NEV"));
    // Only a blank check trims; the name is looked up and stored as typed.
    if (name.trimmed().isEmpty()) {
        ui::services().message(caption, tr("Név megadása kötelező !!!"));
        return;
    }
    if (nameTaken(name)) {
        ui::services().message(caption, tr("Már szerepel ilyen nevű partner az adatállományban !!!"));
        return;
    }

    // The copy stops at the first failing field. Each form line is read under the same name as its
    // table field.
    dbf::Result r = m_table.append();
    for (const ContactField& f : partnerFields()) {
        if (!r) break;
        r = m_table.setText(f.field, m_form->text(QLatin1String(f.field)).toStdString());
    }
    if (r) r = m_table.post();
    if (!r) {
        // Cancel only while the appended record is still in Insert, dropping it; the failure is
        // then reported.
        if (m_table.state() == dbf::TableState::Insert) m_table.cancel();
        // Everything typed stays, so the user can try again.
        ui::showEngineError(r, caption);
        return;
    }
    // The form is cleared only after a successful post.
    reset();
}

bool PartnerAddDialog::nameTaken(const QString& name)
{
    // The name is the partner's identity, so partners a filter hides count too.
    const FilterSwitchOff whole(m_table);
    // A tag failure is reported and counts as "not taken", so store goes on to append.
    if (!m_table.setTag("NEV")) {
        ui::services().message(tr("Partner adatok keresése:"), tr("Hiba történt !!!"));
        return false;
    }
    return m_table.findKey(name.toStdString());
}

void PartnerAddDialog::takeSettlement(const PartnerAddressLookup::Settlement& hit)
{
    // For area code 33 both TEL and FAX become "(33) - ", replacing anything already typed there.
    const QString prefix = PartnerAddressLookup::areaCodePrefix(hit.areaCode);
    m_form->setText(QStringLiteral("TEL"), prefix);
    m_form->setText(QStringLiteral("FAX"), prefix);
}

void PartnerAddDialog::postalCodeLeft()
{
    // A miss leaves the form as it is; the lookup has already reported any table error.
    if (const auto hit = m_lookup.byPostalCode(m_form->text(QStringLiteral("IRSZ")))) {
        m_form->setText(QStringLiteral("TELEP"), hit->name);
        takeSettlement(*hit);
    }
}

void PartnerAddDialog::settlementLeft()
{
    if (const auto hit = m_lookup.bySettlement(m_form->text(QStringLiteral("TELEP")))) {
        // Called without the typed postcode, bySettlement gives the settlement's first row, and
        // its postcode replaces the typed one.
        m_form->setText(QStringLiteral("IRSZ"), hit->postalCode);
        takeSettlement(*hit);
    }
}

void PartnerAddDialog::countryLeft()
{
    // A hit fills both the country code and the sign.
    if (const auto hit = m_lookup.byCountryName(m_form->text(QStringLiteral("OMEGN")))) {
        m_form->setText(QStringLiteral("OKOD"), hit->code);
        m_form->setText(QStringLiteral("OJEL"), hit->sign);
    }
}

} // namespace masterdata
