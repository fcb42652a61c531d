#pragma once

#include <QDialog>

class QBoxLayout;

namespace dbf {
class Table;
}

namespace ui {
class FieldBinder;
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace masterdata {

class ContactForm;

// What the partner and officer modify dialogs share: the current record in bound fields, the
// counter "Tárolt rekordok száma" and a navigator with first, prior, next, last, post and cancel.
// Typing puts the record into edit; moving to another record stores the change, cancel drops it.
// "Befejezés" (and every other way of closing) stores a pending change too, as moving away would,
// so nothing typed is lost; when the store fails the dialog stays open with the record in edit.
class ContactRecordEditor : public QDialog
{
    Q_OBJECT

public:
    ContactRecordEditor(dbf::Table& table, ContactForm* form, QWidget* parent);
    ~ContactRecordEditor() override;

    ContactForm* form() const { return m_form; }
    ui::RecordNavigator* navigator() const { return m_navigator; }
    ui::RecordCounter* counter() const { return m_counter; }
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    dbf::Table& table() const { return m_table; }
    ui::FieldBinder& binder() const { return *m_binder; }
    // Room beside the counter for what a dialog adds (the rename and partner buttons, the name-day line).
    QBoxLayout* extraRow() const { return m_extra; }
    // Puts the current record into edit (when it is not already) and sets a field, as typing does.
    bool setField(const char* field, const QString& value);

private:
    void finish();

    dbf::Table& m_table;
    ContactForm* m_form;
    ui::FieldBinder* m_binder;
    ui::RecordNavigator* m_navigator;
    ui::RecordCounter* m_counter;
    QBoxLayout* m_extra;
};

} // namespace masterdata
