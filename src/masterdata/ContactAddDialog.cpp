/*
 * Runs the add dialog of a contact table. store() refuses an empty name, then a name already
 * stored, then any field the form refuses, and only then appends; on success, reset() empties the
 * form and recounts. Leaving the postal code or the settlement fills the other one and the phone
 * prefixes from the lookup, and leaving the country fills its code and sign.
 */
#include "ContactAddDialog.h"

#include "ContactForm.h"
#include "FilterSwitchOff.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/FieldFault.h"
#include "ui/RecordCounter.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

// Translates under the "masterdata" context, the one the Kind's texts were marked with.
QString translated(const char* text)
{
    return QCoreApplication::translate("masterdata", text);
}

} // namespace

ContactAddDialog::Kind ContactAddDialog::partners()
{
    // The window caption and the message caption are the same text; the final true makes the
    // constructor wire the country lookup.
    return {"TForm18",
            QT_TRANSLATE_NOOP("masterdata", "Partner adatok felvétele:"),
            QT_TRANSLATE_NOOP("masterdata", "Partner adatok felvétele:"),
            "tbl_T_Partner",
            partnerFields(),
            QT_TRANSLATE_NOOP("masterdata", "Már szerepel ilyen nevű partner az adatállományban !!!"),
            QT_TRANSLATE_NOOP("masterdata", "Partner adatok keresése:"),
            true};
}

ContactAddDialog::ContactAddDialog(data::DataModule& data, const Kind& kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_table(data.table(kind.tableObject)), m_lookup(data)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(translated(kind.caption));
    // No partner table is passed, so a Partner-kind field would fall back to a plain line; the
    // partner fields have none anyway.
    m_form = new ContactForm(kind.fields, ContactForm::Mode::Entry, nullptr, this);
    m_counter = new ui::RecordCounter(this);
    m_counter->setTable(&m_table);
    m_store = ui::commandButton(tr("Tárol"), "BitBtn1", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_form);
    layout->addLayout(ui::leftRow({new QLabel(tr("Tárolt rekordok száma"), this), m_counter}));
    layout->addLayout(ui::commandRow({m_store, m_reset}, finish));

    connect(m_store, &QPushButton::clicked, this, &ContactAddDialog::store);
    connect(m_reset, &QPushButton::clicked, this, &ContactAddDialog::reset);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_form->line(QStringLiteral("IRSZ")), &QLineEdit::editingFinished, this,
            &ContactAddDialog::postalCodeLeft);
    connect(m_form->line(QStringLiteral("TELEP")), &QLineEdit::editingFinished, this,
            &ContactAddDialog::settlementLeft);
    // Only kinds whose fields hold a country get the country lookup wired.
    if (kind.countries)
        connect(m_form->line(QStringLiteral("OMEGN")), &QLineEdit::editingFinished, this,
                &ContactAddDialog::countryLeft);
}

void ContactAddDialog::showEvent(QShowEvent* event)
{
    // Every showing starts from an empty form and a fresh count.
    reset();
    QDialog::showEvent(event);
}

void ContactAddDialog::reset()
{
    m_form->clear();
    m_counter->refresh();
}

void ContactAddDialog::store()
{
    const QString caption = translated(m_kind.messageCaption);
    const QString name = m_form->text(QStringLiteral("NEV"));
    // A name of only spaces counts as missing, but the stored text keeps the name untrimmed.
    if (name.trimmed().isEmpty()) {
        ui::showFieldFault(m_form->line(QStringLiteral("NEV")), caption, tr("Név megadása kötelező !!!"));
        return;
    }
    // The duplicate check runs before the per-field checks, so a taken name is reported even when
    // other fields would be refused.
    if (nameTaken(name)) {
        ui::services().message(caption, translated(m_kind.nameTaken));
        return;
    }
    if (!m_form->storable(caption)) return;

    // On failure the form keeps what was typed; only a successful append reaches reset().
    if (const dbf::Result r = m_form->appendTo(m_table); !r) {
        ui::showEngineError(r, caption);
        return;
    }
    reset();
}

bool ContactAddDialog::nameTaken(const QString& name)
{
    // The name is the record's identity, so records a filter hides count too.
    const FilterSwitchOff whole(m_table);
    // If the filter cannot be switched off or the "NEV" tag cannot be selected, the failure is
    // reported and the name counts as not taken, so storing goes on.
    if (!whole.ok() || !m_table.setTag("NEV")) {
        ui::services().message(translated(m_kind.searchCaption), tr("Hiba történt !!!"));
        return false;
    }
    return m_table.findKey(name.toStdString());
}

void ContactAddDialog::takeSettlement(const PartnerAddressLookup::Settlement& hit)
{
    // The area code starts a number not typed yet (an empty field, or one holding only an earlier
    // settlement's prefix); a typed number is the clerk's and stays.
    const QString prefix = PartnerAddressLookup::areaCodePrefix(hit.areaCode);
    // Example: with TEL empty and FAX holding a typed number, only TEL gets the new prefix.
    for (const QString& field : {QStringLiteral("TEL"), QStringLiteral("FAX")})
        if (!PartnerAddressLookup::holdsNumber(m_form->text(field))) m_form->setText(field, prefix);
}

void ContactAddDialog::postalCodeLeft()
{
    // A postal code with no match leaves the settlement and phone fields as they are.
    if (const auto hit = m_lookup.byPostalCode(m_form->text(QStringLiteral("IRSZ")))) {
        m_form->setText(QStringLiteral("TELEP"), hit->name);
        takeSettlement(*hit);
    }
}

void ContactAddDialog::settlementLeft()
{
    if (const auto hit = m_lookup.bySettlement(m_form->text(QStringLiteral("TELEP")),
                                               m_form->text(QStringLiteral("IRSZ")))) {
        m_form->setText(QStringLiteral("IRSZ"), hit->postalCode);
        takeSettlement(*hit);
    }
}

void ContactAddDialog::countryLeft()
{
    // An unknown country name leaves the code and sign untouched.
    if (const auto hit = m_lookup.byCountryName(m_form->text(QStringLiteral("OMEGN")))) {
        m_form->setText(QStringLiteral("OKOD"), hit->code);
        m_form->setText(QStringLiteral("OJEL"), hit->sign);
    }
}

} // namespace masterdata
