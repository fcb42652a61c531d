#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace data {
class DataModule;
}

namespace masterdata {

class CodeListDialog;
class DuplicateReportDialog;
class MasterDataSelector;
class ReferenceFinderDialog;
class ReferenceTableDialog;

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;
// Opens a dialog of another part of the program by its object name (the partner dialogs).
using OpenElsewhere = std::function<void(const QString& target)>;

// The master-data dialogs of the program, made once and kept for the whole run, and what the
// commands do around them (switching the name-day filter off, the finder's caption).
class MasterDataDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs.
    MasterDataDialogs(data::DataModule& data, OpenElsewhere openElsewhere, QWidget* parent);
    ~MasterDataDialogs() override;

    // "TForm4" … "TForm13", "TForm98" … "TForm107", "TForm15", "TForm16", "TForm17", "TForm34",
    // "TForm46", "TForm47", "TForm240" (as the address book's postal-code finder) and
    // "TForm240Search" (the same finder opened to look up settlement data).
    void registerOpeners(const OpenerSink& sink);

    CodeListDialog& codeList(size_t index) { return *m_codeLists[index]; }
    DuplicateReportDialog& duplicates(size_t index) { return *m_duplicates[index]; }
    ReferenceTableDialog& settlements() { return *m_settlements; }
    ReferenceTableDialog& countries() { return *m_countries; }
    ReferenceTableDialog& nameDays() { return *m_nameDays; }
    ReferenceFinderDialog& postalCodeFinder() { return *m_postalCodes; }
    ReferenceFinderDialog& countryFinder() { return *m_countryFinder; }
    ReferenceFinderDialog& nameDayFinder() { return *m_nameDayFinder; }
    MasterDataSelector& selector() { return *m_selector; }

private:
    void openNameDays();
    void openNameDayFinder();
    void openSettlementSearch();

    data::DataModule& m_data;
    std::vector<CodeListDialog*> m_codeLists;
    std::vector<DuplicateReportDialog*> m_duplicates;
    ReferenceTableDialog* m_settlements;
    ReferenceTableDialog* m_countries;
    ReferenceTableDialog* m_nameDays;
    ReferenceFinderDialog* m_postalCodes;
    ReferenceFinderDialog* m_countryFinder;
    ReferenceFinderDialog* m_nameDayFinder;
    MasterDataSelector* m_selector;
};

// Makes the master-data dialogs (owned by parent) and registers their openers.
MasterDataDialogs& registerCommands(data::DataModule& data, OpenElsewhere openElsewhere,
                                    const OpenerSink& sink, QWidget* parent);

} // namespace masterdata
