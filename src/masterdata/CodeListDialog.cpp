/*
 * Builds the maintenance dialog of one code list. The caption is translated, and the grid gets the
 * list's own field first, headed by its label, followed by the list's extra columns.
 */
#include "CodeListDialog.h"

#include "CodeList.h"

#include <QCoreApplication>

namespace masterdata {

namespace {

std::vector<ui::GridColumn> columnsOf(const CodeList& list)
{
    std::vector<ui::GridColumn> columns{{list.field, list.label}};
    // Extra columns keep their order after the list's own field.
    columns.insert(columns.end(), list.extraColumns.begin(), list.extraColumns.end());
    return columns;
}

} // namespace

CodeListDialog::CodeListDialog(data::DataModule& data, const CodeList& list, QWidget* parent)
    : MaintenanceDialog(data, list.maintenanceForm,
                        QCoreApplication::translate("masterdata", list.maintenanceCaption), list.tableObject,
                        columnsOf(list), parent),
      m_list(list)
{
}

} // namespace masterdata
