#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace data {
class DataModule;
}

namespace retrieval {

class FilterDialog;
class ModificationDialog;
class RegistrationOverviewDialog;
class SearchDialog;
struct SearchKind;
class SortOrderDialog;
class MarkingDialog;
class Storno;
struct FilterKind;

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The dialogs that find, narrow, order and show stored registrations and the filters of the other
// shared tables, made once and kept for the whole run.
class RetrievalDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    RetrievalDialogs(data::DataModule& data, QWidget* parent);
    ~RetrievalDialogs() override;

    // The filters "TForm97", "TForm14", "TForm96", "TForm95" and, while the address-book table
    // exists, "TForm241"; the sort order "TForm94"; the searches "TForm57", "TForm59" … "TForm64";
    // the overview "TForm58"; storno "TForm36"; modification "TForm150".
    void registerOpeners(const OpenerSink& sink);
    // Gives the "Szűrés" buttons of dialogs made elsewhere (found among the main window's children:
    // the predecessor choice, the partner and officer overviews, the address-book card view) their
    // filter.
    void connectOtherDialogs(QWidget* mainWindow);

    // null for a filter whose table the program does not have.
    FilterDialog* filter(const FilterKind& kind) const;
    SortOrderDialog& sortOrder() { return *m_sortOrder; }
    RegistrationOverviewDialog& overview() { return *m_overview; }
    MarkingDialog& storno() { return *m_storno; }
    Storno& stornoRun() { return *m_stornoRun; }
    ModificationDialog& modification() { return *m_modification; }
    SearchDialog& search(const SearchKind& kind) const;

private:
    void openRegistrationFilter();

    data::DataModule& m_data;
    std::vector<FilterDialog*> m_filters;
    SortOrderDialog* m_sortOrder = nullptr;
    RegistrationOverviewDialog* m_overview = nullptr;
    std::vector<SearchDialog*> m_searches;
    std::unique_ptr<Storno> m_stornoRun;
    MarkingDialog* m_storno = nullptr;
    ModificationDialog* m_modification = nullptr;
};

// Makes the retrieval dialogs (owned by parent), registers their openers and connects the filter
// buttons of the dialogs already made.
RetrievalDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent);

} // namespace retrieval
