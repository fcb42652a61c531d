#pragma once

#include "registration/DetailPages.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QTabWidget;
class QToolButton;

namespace data {
class DataModule;
struct DialogHooks;
} // namespace data

namespace dbf {
class Table;
}

namespace ui {
class FieldBinder;
class RecordCounter;
class RecordNavigator;
} // namespace ui

namespace registration {
class RegistrationPanel;
}

namespace retrieval {

// One stored registration of the current book as the overview, the storno and the modification
// dialogs show it: the number of registrations, the two markers, the registration panel bound to the
// current record, the three detail pages following it, a navigator that moves through the
// registrations and the "Szűrés" button. The owning dialog adds its buttons to buttonRow().
class StoredRegistrationView : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        const char* countLabel; // untranslated, context "retrieval"
        const char* cancelledLabel;
        const char* discardedLabel;
    };

    StoredRegistrationView(data::DataModule& data, registration::DetailPages::Access access,
                           const Texts& texts, QWidget* parent);
    ~StoredRegistrationView() override;

    dbf::Table& registrations() const { return m_registrations; }
    registration::RegistrationPanel& panel() const { return *m_panel; }
    registration::DetailPages& details() const { return *m_details; }
    QTabWidget* pages() const { return m_pages; }
    ui::RecordNavigator* navigator() const { return m_navigator; }
    ui::RecordCounter* counter() const { return m_counter; }
    ui::FieldBinder& binder() const { return *m_binder; }
    QToolButton* filterButton() const { return m_filter; }
    QCheckBox* cancelledMark() const { return m_cancelled; }
    QCheckBox* discardedMark() const { return m_discarded; }
    QHBoxLayout* buttonRow() const { return m_buttons; }

    // What a dialog does when it is opened: first page, the current registration shown, counters.
    void reset();
    // The current registration's fields, markers and detail counters shown again.
    void showCurrent();
    // The hooks through which the table rules keep the counters of the dialog named current.
    void fillHooks(data::DialogHooks& hooks);

private:
    void showMarkers();

    dbf::Table& m_registrations;
    registration::RegistrationPanel* m_panel;
    registration::DetailPages* m_details;
    QTabWidget* m_pages;
    ui::RecordNavigator* m_navigator;
    ui::RecordCounter* m_counter;
    ui::FieldBinder* m_binder;
    QToolButton* m_filter;
    QCheckBox* m_cancelled;
    QCheckBox* m_discarded;
    QHBoxLayout* m_buttons;
    std::vector<int> m_hooks;
};

} // namespace retrieval
