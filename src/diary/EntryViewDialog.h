#pragma once

#include <QDialog>
#include <QHash>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace ui {
class FieldBinder;
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace diary {

// "Határidő napló bejegyzések áttekintése:": the diary's entries as its opener shows them, one at a
// time and read-only, from the entry current there. The registration number leads to the stored
// registration; "Nyomtatás" prints the entry.
class EntryViewDialog : public QDialog
{
    Q_OBJECT

public:
    // Prints the entry's label report from the values shown.
    using Printer = std::function<void(const QHash<QString, QString>& values)>;

    EntryViewDialog(data::DataModule& data, QWidget* parent = nullptr);
    ~EntryViewDialog() override;

    void setPrinter(Printer printer);
    // Shows the registration table's current record (the registration overview).
    void setRegistrationOpener(std::function<void()> opener) { m_openRegistration = std::move(opener); }

    // Shows the entry current in the diary and opens the dialog (modal).
    void showCurrent();

    // Clicking the registration number: the registration it names, with the program's messages when
    // there is none to show.
    void openRegistration();
    // "Nyomtatás": the values the report gets (the done marker as "Igen" / "Nem").
    QHash<QString, QString> printedValues() const;
    void print();

    ui::RecordNavigator* navigator() const { return m_navigator; }
    QLineEdit* numberField() const { return m_number; }
    QPushButton* printButton() const { return m_print; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    data::DataModule& m_data;
    dbf::Table& m_diary;
    ui::FieldBinder* m_binder;
    ui::RecordCounter* m_counter;
    ui::RecordNavigator* m_navigator;
    QLineEdit* m_number;
    QPushButton* m_print;
    Printer m_printer;
    std::function<void()> m_openRegistration;
};

} // namespace diary
