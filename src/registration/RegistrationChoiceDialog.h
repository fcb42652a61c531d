#pragma once

#include "SavedFilter.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace dbf {
class Table;
}

namespace ui {
class RecordCounter;
}

namespace registration {

// Picks one registration of the current book by its number or keyword and hands its number to the
// dialog that asked: the registration dialog (a predecessor, which may not be cancelled) or the
// deadline diary (any registration; a cancelled one with a warning). Stays open after a choice.
class RegistrationChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Purpose
    {
        Predecessor,
        DiaryEntry
    };

    RegistrationChoiceDialog(dbf::Table& registrations, QWidget* parent = nullptr);

    void setPurpose(Purpose purpose) { m_purpose = purpose; }
    // Orders by number ("ISZ") or by keyword ("KSZO"), as the search field's menu does.
    void searchBy(const char* tag);
    QLineEdit* searchField() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    // "Szűrés": whoever owns the registration filter connects it (it is disabled until then).
    QToolButton* filterButton() const { return m_filter; }
    // Re-counts the registrations shown (after the filter changed).
    void refreshCount();
    // Hands the current registration to the caller, as "Előiratként kiválaszt" does.
    void chooseCurrent();

    void done(int result) override;

signals:
    void chosen(const QString& number);
    // A double click on a row: the whole record is wanted.
    void detailsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void seek(const QString& text);
    void showSearchMenu(const QPoint& position);

    dbf::Table& m_registrations;
    Purpose m_purpose = Purpose::Predecessor;
    std::optional<SavedFilter> m_saved;
    ui::RecordCounter* m_counter;
    QLineEdit* m_search;
    QTableView* m_grid;
    QPushButton* m_choose;
    QToolButton* m_filter;
};

} // namespace registration
