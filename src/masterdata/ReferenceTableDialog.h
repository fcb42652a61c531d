#pragma once

#include "MaintenanceDialog.h"

#include <QList>

class QRadioButton;

namespace masterdata {

struct ReferenceTable;

// Keeping settlements ("TForm15"), countries ("TForm16") or name-days ("TForm17"). Where the table
// has a choice of order, the first one is chosen on show; the order chosen stays after closing.
class ReferenceTableDialog : public MaintenanceDialog
{
    Q_OBJECT

public:
    ReferenceTableDialog(data::DataModule& data, const ReferenceTable& table, QWidget* parent = nullptr);

    const QList<QRadioButton*>& orderButtons() const { return m_orders; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const ReferenceTable& m_reference;
    QList<QRadioButton*> m_orders;
};

} // namespace masterdata
