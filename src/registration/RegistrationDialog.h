#pragma once

#include "AttachedFiles.h"
#include "GeneratedNumber.h"
#include "MailImport.h"
#include "RegistrationNumbering.h"
#include "RegistrationStore.h"
#include "SavedFilter.h"
#include "ScratchTables.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTabWidget;
class QTableView;

namespace data {
class DataModule;
}

namespace ui {
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace registration {

class DetailPages;
class RegistrationChoiceDialog;
class RegistrationPanel;

// "Iktatási művelet:": enters new registrations into the current book one after the other. The
// panel's fields, item lines, linked files and stored files are collected until "Tárol" checks them,
// writes the registration with its rows under the generated number and clears the dialog for the
// next document. Every way out (store, discard, close) leaves the scratch tables empty.
class RegistrationDialog : public QDialog
{
    Q_OBJECT

public:
    // currentBook: the identifier of the chosen book; openTarget: opens another dialog by its name.
    RegistrationDialog(data::DataModule& data, std::function<QString()> currentBook,
                       std::function<void(const QString&)> openTarget, QWidget* parent = nullptr);
    ~RegistrationDialog() override;

    RegistrationPanel& panel() { return *m_panel; }
    RegistrationChoiceDialog& predecessorChoice() { return *m_choice; }
    QTabWidget* pages() const { return m_pages; }
    ScratchTables& scratch() { return m_scratch; }

    // Readies the dialog for a new opening: the whole book visible, the panel cleared and the scratch
    // tables emptied (a crash may have left the rows of a document that was never stored). False,
    // after a message, when they cannot be emptied: the dialog must not open then, or those rows
    // would be stored under the next number.
    bool prepareForOpening();

    // "Iktató szám generálása", "Előirat törlése", "Tárol", "Elvet", as the buttons do.
    void generateNumber();
    void clearPredecessor();
    bool store();
    void discard();
    // "E-mail beolvasása": a chosen .eml file (or one dropped on the dialog) read into the dialog.
    bool readMail(const QString& path);

    void done(int result) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A message dropped on any of the dialog's editors is read too, not pasted as a file name.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void predecessorChosen(const QString& number);
    bool checksPass();
    std::optional<RegistrationStore::DiaryEntry> offerDiaryEntry();
    // Clears everything for the next document; false (after a message, with the dialog closed) when
    // the scratch tables could not be emptied.
    bool resetAll();
    void closeWithoutAsking();
    void refreshCounters();

    data::DataModule& m_data;
    std::function<QString()> m_currentBook;
    std::function<void(const QString&)> m_openTarget;
    dbf::Table& m_registrations;
    RegistrationNumbering m_numbering;
    ScratchTables m_scratch;
    RegistrationStore m_store;
    // The whole last generation; cleared whenever the number field is.
    std::optional<GeneratedNumber> m_generated;
    std::optional<SavedFilter> m_saved;
    std::unique_ptr<MailImport> m_mail;

    RegistrationPanel* m_panel;
    RegistrationChoiceDialog* m_choice;
    QTabWidget* m_pages;
    ui::RecordCounter* m_bookCounter;
    DetailPages* m_details;
};

} // namespace registration
