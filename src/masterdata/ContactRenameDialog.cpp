/*
 * Implements the rename dialog. Each show takes the current record's name as the start name,
 * "Alaphelyzet" puts it back in the line, and "Beállít" stores the typed name. Storing first
 * searches the whole table, with its filter switched off, for a record already keyed by that name.
 * A hit is refused and the cursor is searched back to the start name. Otherwise the dialog returns
 * to the remembered record number and edits, sets and posts the name. A successful store makes the
 * new name the start name for the next reset.
 */
#include "ContactRenameDialog.h"

#include "FilterSwitchOff.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FieldFault.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("masterdata", text);
}

} // namespace

ContactRenameDialog::Kind ContactRenameDialog::partners()
{
    return {"TForm20", QT_TRANSLATE_NOOP("masterdata", "Név módosítása:"), "tbl_T_Partner",
            QT_TRANSLATE_NOOP("masterdata", "Már szerepel ilyen nevű partneradat az adattáblában !!!"),
            QT_TRANSLATE_NOOP("masterdata", "Partner adat módosítás:")};
}

ContactRenameDialog::ContactRenameDialog(data::DataModule& data, const Kind& kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_table(data.table(kind.tableObject))
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(translated(kind.caption));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setMaxLength(40);
    ui::EnterMovesFocus::install({m_name});
    m_apply = ui::commandButton(tr("Beállít"), "BitBtn1", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);

    auto* fields = new QFormLayout;
    fields->addRow(tr("Név"), m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::commandRow({m_apply, m_reset}, finish));

    connect(m_apply, &QPushButton::clicked, this, &ContactRenameDialog::apply);
    connect(m_reset, &QPushButton::clicked, this, [this] { m_name->setText(m_startName); });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void ContactRenameDialog::showEvent(QShowEvent* event)
{
    // The name is read on every show, so the dialog follows whichever record is current when it
    // opens.
    m_startName = QString::fromStdString(m_table.text("NEV"));
    m_name->setText(m_startName);
    QDialog::showEvent(event);
}

bool ContactRenameDialog::findName(const QString& name)
{
    // The search needs the NEV index active; failing to switch to it is reported here and counts
    // as not found.
    if (!m_table.setTag("NEV")) {
        ui::services().message(translated(m_kind.errorCaption), tr("Hiba történt !!!"));
        return false;
    }
    return m_table.findKey(name.toStdString());
}

void ContactRenameDialog::apply()
{
    const QString name = m_name->text();
    // A name made only of spaces is refused, although the untrimmed text is what gets stored.
    if (name.trimmed().isEmpty()) {
        ui::showFieldFault(m_name, tr("Tárolási hiba:"), tr("Név megadása kötelező !!!"));
        return;
    }
    // The search moves the cursor, so the record being renamed is remembered by its number.
    const dbf::RecNo renamed = m_table.recNo();
    bool taken = false;
    {
        // The name is the record's identity, so records a filter hides count too.
        const FilterSwitchOff whole(m_table);
        // If the filter cannot be switched off, nothing is searched or stored.
        if (!whole.ok()) {
            ui::services().message(translated(m_kind.errorCaption), tr("Hiba történt !!!"));
            return;
        }
        // The search runs while "whole" is alive, and "whole" ends with this block, before the
        // refusal or the store.
        taken = findName(name);
    }
    if (taken) {
        ui::services().message(tr("Tárolási hiba:"), translated(m_kind.nameTaken));
        // The search goes back to the start name, which leads to the record being renamed because
        // names are unique keys.
        findName(m_startName);
        return;
    }
    // Each step runs only if the one before it succeeded. For example, a failed edit skips setText
    // and post and goes straight to the failure branch.
    dbf::Result r = m_table.gotoRecord(renamed);
    if (r) r = m_table.edit();
    if (r) r = m_table.setText("NEV", name.toStdString());
    if (r) r = m_table.post();
    if (!r) {
        // Only an edit that was actually opened is cancelled, so a failed gotoRecord cancels
        // nothing.
        if (m_table.state() == dbf::TableState::Edit)
            dbf::ignoreResult(m_table.cancel(),
                              "the failure is reported next; cancelling only drops the unsaved buffer");
        ui::services().message(translated(m_kind.errorCaption), tr("Hiba történt !!!"));
        return;
    }
    // The start name moves only after the post succeeded, so "Alaphelyzet" now restores the stored
    // name.
    m_startName = name;
}

} // namespace masterdata
