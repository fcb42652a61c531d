/*
 * Builds one radio button per order of the reference table, grouped so one is checked at a time.
 * Checking a button sets that order's tag on the table, and showEvent makes the first order the
 * chosen one on each show.
 */
#include "ReferenceTableDialog.h"

#include "ReferenceTable.h"

#include "dbf/Table.h"
#include "ui/EngineError.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QRadioButton>

namespace masterdata {

ReferenceTableDialog::ReferenceTableDialog(data::DataModule& data, const ReferenceTable& table,
                                           QWidget* parent)
    : MaintenanceDialog(data, table.objectName, QCoreApplication::translate("masterdata", table.caption),
                        table.tableObject, table.columns, parent),
      m_reference(table)
{
    auto* group = new QButtonGroup(this);
    // Button ids start at 0 so they index m_reference.orders in the handler; object names count
    // from 1.
    int id = 0;
    for (const ReferenceTable::Order& order : table.orders) {
        auto* button = new QRadioButton(QCoreApplication::translate("masterdata", order.label), this);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(id + 1));
        group->addButton(button, id++);
        topLayout()->addWidget(button);
        m_orders.append(button);
    }
    topLayout()->addStretch();
    // idToggled also fires for the button losing the check; only the newly checked one sets a tag.
    connect(group, &QButtonGroup::idToggled, this, [this](int which, bool checked) {
        if (checked)
            ui::engineOk(this->table().setTag(m_reference.orders[static_cast<size_t>(which)].tag),
                         tr("Hiba történt:"));
    });
}

void ReferenceTableDialog::showEvent(QShowEvent* event)
{
    if (!m_orders.isEmpty()) {
        // Checking an already checked button emits nothing, so its tag is set here directly.
        if (m_orders.front()->isChecked())
            ui::engineOk(table().setTag(m_reference.orders.front().tag), tr("Hiba történt:"));
        else
            m_orders.front()->setChecked(true);
    }
    MaintenanceDialog::showEvent(event);
}

} // namespace masterdata
