#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dbf {
class Table;
}

namespace diary {

struct DiaryEntry;

// The add, modify and delete dialogs of the calendar's day: the same fields, filled from the day
// (add) or from the day's current entry (modify, delete), editable or not.
class EntryDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Kind
    {
        Add,    // "TForm69": new entries of the chosen day, one after the other
        Modify, // "TForm70": the current entry, its day fixed
        Delete, // "TForm71": the current entry, read-only, deleted at once by "Töröl"
    };

    // chooseRegistration: puts a registration number of the current book into the number field
    // through the registration choice, or says why it cannot.
    EntryDialog(Kind kind, dbf::Table& diary, QWidget* parent = nullptr);

    void setRegistrationChooser(std::function<void(QLineEdit* number)> chooser)
    {
        m_chooseRegistration = std::move(chooser);
    }

    // Opens the dialog (modal) on the day (add) or on the diary's current entry.
    void openOn(const QString& day);

    // "Tárol" (add, modify) or "Töröl" (delete).
    void store();
    // "Elvet": the fields as on opening.
    void reset();

    Kind kind() const { return m_kind; }
    QLineEdit* dateField() const { return m_date; }
    QLineEdit* timeField() const { return m_time; }
    QLineEdit* numberField() const { return m_number; }
    QLineEdit* textField() const { return m_text; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* clearNumberButton() const { return m_clearNumber; }

private:
    DiaryEntry typed() const;
    void fill(const DiaryEntry& entry);

    Kind m_kind;
    dbf::Table& m_diary;
    QString m_day;
    QLineEdit* m_date;
    QLineEdit* m_time;
    QLineEdit* m_number;
    QLineEdit* m_text;
    QPlainTextEdit* m_description;
    QPushButton* m_store;
    QPushButton* m_discard = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_clearNumber = nullptr;
    std::function<void(QLineEdit*)> m_chooseRegistration;
};

} // namespace diary
