#pragma once

#include "masterdata/ContactAddDialog.h"
#include "masterdata/ContactDeleteAll.h"
#include "masterdata/ContactField.h"
#include "masterdata/ContactFinderDialog.h"
#include "masterdata/ContactModifyDialog.h"
#include "masterdata/ContactRenameDialog.h"
#include "masterdata/ContactViewDialog.h"

#include "ui/GridColumn.h"

#include <QStringList>

#include <vector>

// The address book's entries are contact records like partners: its dialogs are the shared contact
// dialogs with these parameters.
namespace addressbook {

// The entry's fields in the order the dialogs show them, with the add dialog's entry limits.
const std::vector<masterdata::ContactField>& fields();
// The types the add dialog offers, in their order.
QStringList types();
// The table view's columns, one per field.
const std::vector<ui::GridColumn>& columns();

masterdata::ContactAddDialog::Kind addKind();
masterdata::ContactModifyDialog::Kind modifyKind();
masterdata::ContactRenameDialog::Kind renameKind();
masterdata::ContactViewDialog::Kind deleteKind();
masterdata::ContactViewDialog::Kind cardKind();
masterdata::ContactFinderDialog::Kind finderKind();
masterdata::ContactDeleteAll::Kind deleteAllKind();

} // namespace addressbook
