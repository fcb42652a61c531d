#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QTableView;

namespace dbf {
class Table;
}

namespace diary {

struct DiarySearch;
class EntryViewDialog;

// Finds diary entries as the user types: every change of the search text moves to the first entry
// whose key is not less than the text. Every entry is listed, done ones too; the diary's order and
// filter switch are put back when the dialog closes.
class DiarySearchDialog : public QDialog
{
    Q_OBJECT

public:
    DiarySearchDialog(dbf::Table& diary, const DiarySearch& search, EntryViewDialog& entryView,
                      QWidget* parent = nullptr);

    // Opens the dialog (modal) with an empty search text.
    void openSearch();
    void done(int result) override;

    // "Megtekint": the current entry in the entry view.
    void showCurrent();

    QLineEdit* searchField() const { return m_search; }
    QTableView* grid() const { return m_grid; }

private:
    void seek(const QString& text);

    dbf::Table& m_diary;
    const DiarySearch& m_kind;
    EntryViewDialog& m_entryView;
    std::optional<std::string> m_savedTag;
    bool m_savedFiltered = false;
    QLineEdit* m_search;
    QTableView* m_grid;
};

} // namespace diary
