#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dbf {
class Table;
}

namespace masterdata {

// "Név módosítása:" for a partner. The name is the partner's identity, so a name already stored —
// the partner's own one included — is refused and the cursor goes back to the partner being renamed.
class PartnerRenameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PartnerRenameDialog(dbf::Table& partners, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* resetButton() const { return m_reset; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    bool findName(const QString& name);

    dbf::Table& m_table;
    QString m_startName;
    QLineEdit* m_name;
    QPushButton* m_apply;
    QPushButton* m_reset;
};

} // namespace masterdata
