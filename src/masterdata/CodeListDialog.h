#pragma once

#include "MaintenanceDialog.h"

namespace masterdata {

struct CodeList;

// Keeping one of the ten code lists ("TForm4" … "TForm13"): one column headed by the list's label,
// and for the retention periods also the number of days.
class CodeListDialog : public MaintenanceDialog
{
    Q_OBJECT

public:
    CodeListDialog(data::DataModule& data, const CodeList& list, QWidget* parent = nullptr);

    const CodeList& list() const { return m_list; }

private:
    const CodeList& m_list;
};

} // namespace masterdata
