/*
 * Builds the modify dialog for a contact table on top of the shared record editor. The form is an
 * Edit-mode form bound to the table, with the name field made read-only, and the "N" button runs
 * the caller's rename action. Leaving the postal code or settlement line asks the address lookup
 * for a settlement and writes its postal code and name through setField, which puts the record
 * into edit as typing would. For kinds with countries, leaving the country line writes the
 * country's code and sign the same way.
 */
#include "ContactModifyDialog.h"

#include "ContactForm.h"

#include "data/DataModule.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

namespace masterdata {

ContactModifyDialog::Kind ContactModifyDialog::partners()
{
    // The last member is the countries flag, so the partner dialog also fills the country code and
    // sign from the country name.
    return {"TForm19", QT_TRANSLATE_NOOP("masterdata", "Partner adatok módosítása:"), "tbl_T_Partner",
            partnerFields(), true};
}

// The form is created without a parent or partner table; the base constructor reparents it to the
// dialog and binds it before this body runs.
ContactModifyDialog::ContactModifyDialog(data::DataModule& data, const Kind& kind,
                                         std::function<void()> openRename, QWidget* parent)
    : ContactRecordEditor(data.table(kind.tableObject),
                          new ContactForm(kind.fields, ContactForm::Mode::Edit, nullptr), parent),
      m_lookup(data)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QCoreApplication::translate("masterdata", kind.caption));
    form()->setReadOnly(QStringLiteral("NEV"));

    m_rename = new QToolButton(this);
    m_rename->setObjectName(QStringLiteral("SpeedButton1"));
    m_rename->setText(QStringLiteral("N"));
    m_rename->setToolTip(tr("Név módosítása"));
    extraRow()->addStretch();
    extraRow()->addWidget(m_rename);
    connect(m_rename, &QToolButton::clicked, this, [openRename = std::move(openRename)] { openRename(); });

    QLineEdit* postalCode = form()->line(QStringLiteral("IRSZ"));
    QLineEdit* settlement = form()->line(QStringLiteral("TELEP"));
    connect(postalCode, &QLineEdit::editingFinished, this,
            [this, postalCode] { settlementFound(m_lookup.byPostalCode(postalCode->text())); });
    connect(settlement, &QLineEdit::editingFinished, this, [this, settlement, postalCode] {
        // The settlement search also gets the postal code currently in its line, not only the
        // settlement name.
        settlementFound(m_lookup.bySettlement(settlement->text(), postalCode->text()));
    });
    if (kind.countries)
        connect(form()->line(QStringLiteral("OMEGN")), &QLineEdit::editingFinished, this,
                &ContactModifyDialog::countryLeft);
}

void ContactModifyDialog::settlementFound(const std::optional<PartnerAddressLookup::Settlement>& hit)
{
    if (!hit) return;
    // The name is written only when the postal code was stored, so a refused edit leaves both
    // fields as they were.
    if (setField("IRSZ", hit->postalCode)) setField("TELEP", hit->name);
}

void ContactModifyDialog::countryLeft()
{
    // The sign is written only after the code was stored; when nothing matches the typed country,
    // nothing changes.
    if (const auto hit = m_lookup.byCountryName(form()->text(QStringLiteral("OMEGN"))))
        if (setField("OKOD", hit->code)) setField("OJEL", hit->sign);
}

} // namespace masterdata
