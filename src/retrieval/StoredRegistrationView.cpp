/*
 * Builds the registration view shared by the overview, storno and modification dialogs. A tab
 * widget holds the registration panel and three detail pages. The header holds the record counter,
 * two read-only marker check boxes and a filter button, and below is a navigator row that owning
 * dialogs extend. The panel's fields go through a FieldBinder on tbl_Ikt, which edits
 * automatically only with Editable access. Table hooks on scroll, post and cancel keep the markers
 * current while the view is visible, and fillHooks lets the rule host push counts in.
 */
#include "StoredRegistrationView.h"

#include "data/DataModule.h"
#include "data/DialogHooks.h"
#include "dbf/Table.h"
#include "registration/RegistrationPanel.h"
#include "ui/FieldBinder.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace retrieval {

namespace {

QCheckBox* mark(const char* label, const char* objectName, QWidget* parent)
{
    auto* box = new QCheckBox(QCoreApplication::translate("retrieval", label), parent);
    box->setObjectName(QLatin1String(objectName));
    // Shown, never changed here: the markers are set by storno and discarding only.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With mouse events passing through and no focus, neither a click nor the keyboard toggles a
    // marker.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

StoredRegistrationView::StoredRegistrationView(data::DataModule& data,
                                               registration::DetailPages::Access access, const Texts& texts,
                                               QWidget* parent)
    : QWidget(parent), m_registrations(data.table("tbl_Ikt"))
{
    m_panel = new registration::RegistrationPanel(data, this, registration::RegistrationPanel::Mode::Stored);
    m_details =
        new registration::DetailPages(data.config(), data.table("tbl_Ikt_Tet"), data.table("tbl_Ikt_All"),
                                      data.table("tbl_Ikt_Ball"), access, this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(m_panel, tr("Iktatási adatok"));
    using Kind = registration::DetailPages::Kind;
    m_pages->addTab(m_details->page(Kind::ItemLines), tr("Egyéb iktatási tételek"));
    m_pages->addTab(m_details->page(Kind::LinkedFiles), tr("Iktatáshoz társított fájlok"));
    m_pages->addTab(m_details->page(Kind::StoredFiles), tr("Belső adatállományban tárolt fájlok"));

    m_binder = new ui::FieldBinder(m_registrations, this);
    // Auto-edit and panel editability follow the same access value, so a read-only view neither
    // auto-edits nor lets the panel edit.
    m_binder->setAutoEdit(access == registration::DetailPages::Access::Editable);
    m_panel->bind(*m_binder);
    m_panel->setEditable(access == registration::DetailPages::Access::Editable);

    m_counter = new ui::RecordCounter(this);
    m_counter->setTable(&m_registrations);
    m_cancelled = mark(texts.cancelledLabel, "DBCheckBox1", this);
    m_discarded = mark(texts.discardedLabel, "DBCheckBox2", this);
    m_filter = new QToolButton(this);
    m_filter->setObjectName(QStringLiteral("SpeedButton1"));
    m_filter->setText(tr("Szűrés"));
    m_filter->setToolTip(tr("Szűrés"));
    m_navigator = new ui::RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator4"));
    m_navigator->setTable(&m_registrations);
    using B = ui::RecordNavigator::Button;
    // These buttons are hidden, so the navigator is left with only the buttons that move between
    // records.
    for (B hidden : {B::Insert, B::Delete, B::Edit, B::Post, B::Cancel, B::Refresh})
        m_navigator->setButtonVisible(hidden, false);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QCoreApplication::translate("retrieval", texts.countLabel), this));
    header->addWidget(m_counter);
    header->addStretch();
    header->addWidget(m_cancelled);
    header->addWidget(m_discarded);
    header->addWidget(m_filter);
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(m_navigator);
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_pages);
    layout->addLayout(m_buttons);

    // Each hook id is kept so the destructor can remove it, since the hooks capture this and stay
    // on the shared table.
    for (auto event :
         {dbf::TableEvent::AfterScroll, dbf::TableEvent::AfterPost, dbf::TableEvent::AfterCancel})
        m_hooks.push_back(m_registrations.addHook(event, [this](dbf::Table&) {
            // A hidden view skips the update; reset() redraws everything on the next opening.
            if (isVisible()) showMarkers();
            return true;
        }));
}

StoredRegistrationView::~StoredRegistrationView()
{
    for (int id : m_hooks)
        m_registrations.removeHook(id);
}

void StoredRegistrationView::reset()
{
    // Each opening starts on the registration tab.
    m_pages->setCurrentIndex(0);
    // A code-list value or partner may have been added since the last opening.
    m_panel->refreshLists();
    showCurrent();
}

void StoredRegistrationView::showCurrent()
{
    // Fields load first, then the markers of the same record, the count, the navigator's button
    // states and the detail pages.
    m_binder->load();
    showMarkers();
    m_counter->refresh();
    m_navigator->updateButtons();
    m_details->refresh();
}

void StoredRegistrationView::showMarkers()
{
    // On a closed or empty table both markers are cleared without reading fields, and an empty
    // optional counts as false.
    const bool any = m_registrations.isOpen() && !m_registrations.isEmpty();
    m_cancelled->setChecked(any && m_registrations.logical("STORNO").value_or(false));
    m_discarded->setChecked(any && m_registrations.logical("SVE").value_or(false));
}

void StoredRegistrationView::fillHooks(data::DialogHooks& hooks)
{
    // The count is set, then showCurrent redraws the current registration as well.
    hooks.setRecordCounter = [this](int64_t count) {
        m_counter->setCount(count);
        m_navigator->updateButtons();
        showCurrent();
    };
    // A detail count reaches only that kind's counter and navigator, without reloading the
    // registration fields.
    hooks.setDetailCounter = [this](data::DetailKind kind, int64_t count) {
        m_details->counter(kind)->setCount(count);
        m_details->navigator(kind)->updateButtons();
    };
}

} // namespace retrieval
