#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace masterdata {

// "Név módosítása:" for a record of a contact table (a partner, an address-book entry). The name is
// the record's identity, so a name already stored — the record's own one included — is refused and
// the cursor goes back to the record being renamed.
class ContactRenameDialog : public QDialog
{
    Q_OBJECT

public:
    struct Kind
    {
        const char* objectName;
        const char* caption; // context "masterdata"
        const char* tableObject;
        const char* nameTaken;    // the refusal of a stored name
        const char* errorCaption; // a failed search or store
    };
    static Kind partners();

    ContactRenameDialog(data::DataModule& data, const Kind& kind, QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* resetButton() const { return m_reset; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    bool findName(const QString& name);

    Kind m_kind;
    dbf::Table& m_table;
    QString m_startName;
    QLineEdit* m_name;
    QPushButton* m_apply;
    QPushButton* m_reset;
};

} // namespace masterdata
