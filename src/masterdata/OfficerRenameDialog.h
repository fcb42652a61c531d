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

class OfficerNameDayLine;

// "Név módosítása:" for an officer: new surname and given name, the full name worked out from them
// and the name-day looked up again; "Beállít" stores all of it in the current officer.
class OfficerRenameDialog : public QDialog
{
    Q_OBJECT

public:
    // modifyLine: the modify dialog's name-day line, copied on show and given the new meaning.
    OfficerRenameDialog(data::DataModule& data, OfficerNameDayLine* modifyLine, QWidget* parent = nullptr);

    QLineEdit* surnameEdit() const { return m_surname; }
    QLineEdit* givenNameEdit() const { return m_givenName; }
    QLineEdit* fullNameEdit() const { return m_fullName; }
    OfficerNameDayLine* nameDayLine() const { return m_nameDay; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* resetButton() const { return m_reset; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply();
    void reset();
    void updateFullName();

    data::DataModule& m_data;
    dbf::Table& m_table;
    OfficerNameDayLine* m_modifyLine;
    QString m_startSurname;
    QString m_startGivenName;
    QString m_startFullName;
    QLineEdit* m_surname;
    QLineEdit* m_givenName;
    QLineEdit* m_fullName;
    OfficerNameDayLine* m_nameDay;
    QPushButton* m_apply;
    QPushButton* m_reset;
};

} // namespace masterdata
