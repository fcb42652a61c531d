/*
 * Builds a row of tool buttons from a fixed table of names, icons and hints, and hooks the
 * attached table's events so that every change re-reads which buttons apply. trigger() is the
 * single path for a click: it checks the guards, commits any open grid editors, calls perform()
 * for the table operation and refreshes the buttons. On success it emits triggered(); on failure
 * it reports the error unless the operation was refused or ran into an end of the table.
 */
#include "RecordNavigator.h"
#include "EngineError.h"
#include "GridTableModel.h"

#include "dbf/Table.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace ui {

namespace {

// The object name, standard icon and untranslated tooltip of one button; the constructor
// translates the hint with tr().
struct ButtonLook
{
    const char* objectName;
    QStyle::StandardPixmap icon;
    const char* hint;
};

// In button order.
constexpr std::array<ButtonLook, RecordNavigator::ButtonCount> Looks{{
    {"First", QStyle::SP_MediaSkipBackward, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Első rekord")},
    {"Prior", QStyle::SP_MediaSeekBackward, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Előző rekord")},
    {"Next", QStyle::SP_MediaSeekForward, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Következő rekord")},
    {"Last", QStyle::SP_MediaSkipForward, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Utolsó rekord")},
    {"Insert", QStyle::SP_FileDialogNewFolder, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Új rekord")},
    {"Delete", QStyle::SP_TrashIcon, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Rekord törlése")},
    {"Edit", QStyle::SP_FileDialogDetailedView,
     QT_TRANSLATE_NOOP("ui::RecordNavigator", "Rekord szerkesztése")},
    {"Post", QStyle::SP_DialogApplyButton, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Tárolás")},
    {"Cancel", QStyle::SP_DialogCancelButton, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Elvetés")},
    {"Refresh", QStyle::SP_BrowserReload, QT_TRANSLATE_NOOP("ui::RecordNavigator", "Frissítés")},
}};

} // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Buttons are made in enum order, so index i names the same button in Looks, m_buttons and
    // Button.
    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonLook& look = Looks[static_cast<size_t>(i)];
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(look.objectName));
        b->setIcon(style()->standardIcon(look.icon));
        b->setToolTip(tr(look.hint));
        b->setAutoRaise(true);
        layout->addWidget(b);
        m_buttons[static_cast<size_t>(i)] = b;
        const auto which = static_cast<Button>(i);
        // Clicks go through trigger(), so a click and a call from code pass the same checks.
        connect(b, &QToolButton::clicked, this, [this, which] { trigger(which); });
    }
    // The trailing stretch keeps the buttons packed at the left.
    layout->addStretch();
    // With no table attached yet, every button starts disabled.
    updateButtons();
}

RecordNavigator::~RecordNavigator()
{
    // The hooks' callbacks capture this navigator, so they are removed from the table before the
    // navigator goes.
    unhook();
}

void RecordNavigator::unhook()
{
    // Hook ids belong to the current table, so they are removed while m_table still points at it;
    // with no table the list is simply emptied.
    if (m_table) {
        for (int id : m_hooks)
            m_table->removeHook(id);
    }
    m_hooks.clear();
}

void RecordNavigator::setTable(dbf::Table* table)
{
    // Hooks on the previous table must go before m_table is replaced, or they would stay
    // registered with nothing left to remove them.
    unhook();
    m_table = table;
    if (m_table) {
        using dbf::TableEvent;
        auto follow = [this](dbf::Table&) {
            updateButtons();
            return true;
        };
        // Any of these events can change the state, the current row or the record count that the
        // enabled states depend on.
        for (TableEvent e :
             {TableEvent::AfterOpen, TableEvent::AfterClose, TableEvent::AfterScroll, TableEvent::AfterInsert,
              TableEvent::AfterEdit, TableEvent::AfterPost, TableEvent::AfterCancel, TableEvent::AfterDelete,
              TableEvent::LayoutChanged, TableEvent::RecordChanged})
            m_hooks.push_back(m_table->addHook(e, follow));
    }
    updateButtons();
}

void RecordNavigator::setButtonVisible(Button which, bool visible)
{
    button(which)->setVisible(visible);
}

void RecordNavigator::updateButtons()
{
    // Every button defaults to off and stays off while no table is attached or the table is
    // closed.
    std::array<bool, ButtonCount> on{};
    if (m_table && m_table->isOpen()) {
        const dbf::TableState state = m_table->state();
        const bool editing = state == dbf::TableState::Edit || state == dbf::TableState::Insert;
        const bool empty = m_table->isEmpty();
        // A record being inserted has no row yet (-1): moving either way leaves it, posting it.
        const int64_t row = m_table->currentRow();
        // On row 0, First and Prior are off; on row recordCount() - 1, Next and Last are off. A
        // record being inserted (row -1) enables both directions unless the table is empty or at
        // bof/eof.
        const bool canGoBack = !empty && row != 0 && !m_table->bof();
        const bool canGoOn = !empty && row != m_table->recordCount() - 1 && !m_table->eof();
        // Insert stays enabled even while editing. Delete and Edit need a record and no edit in
        // progress, Post and Cancel apply only while editing, and Refresh only when not editing.
        auto set = [&on](Button b, bool value) { on[static_cast<size_t>(b)] = value; };
        set(Button::First, canGoBack);
        set(Button::Prior, canGoBack);
        set(Button::Next, canGoOn);
        set(Button::Last, canGoOn);
        set(Button::Insert, true);
        set(Button::Delete, !empty && !editing);
        set(Button::Edit, !empty && !editing);
        set(Button::Post, editing);
        set(Button::Cancel, editing);
        set(Button::Refresh, !editing);
    }
    // m_buttons and on share the Button order, so each flag lands on its own button.
    for (size_t i = 0; i < on.size(); ++i)
        m_buttons[i]->setEnabled(on[i]);
}

dbf::Result RecordNavigator::perform(Button which)
{
    // Reached only from trigger(), which has already checked that m_table is set.
    dbf::Table& t = *m_table;
    switch (which) {
    case Button::First:
        return t.first();
    case Button::Prior:
        return t.prior();
    case Button::Next:
        return t.next();
    case Button::Last:
        return t.last();
    case Button::Insert:
        return t.insert();
    // The table's own rules ask before a record goes; the navigator adds no question of its own.
    case Button::Delete:
        return t.remove();
    case Button::Edit:
        return t.edit();
    case Button::Post:
        return t.post();
    case Button::Cancel:
        return t.cancel();
    case Button::Refresh:
        return t.refresh();
    }
    // Reached only for a value outside the enum.
    return {};
}

void RecordNavigator::trigger(Button which)
{
    // A disabled button does nothing, so a call from code obeys the same state rules as a click.
    if (!m_table || !button(which)->isEnabled()) return;
    // A value still open in a grid cell goes with the record before any move or store; dropping or
    // deleting the record makes it moot (the grid's reset closes the editor).
    if (which != Button::Cancel && which != Button::Delete && !GridTableModel::commitOpenEditors(*m_table))
        return;
    const dbf::Result result = perform(which);
    // The buttons are re-read here as well as in the hooks, so their states are current before
    // triggered() is emitted or an error is shown.
    updateButtons();
    if (result.isOk()) {
        emit triggered(which);
        return;
    }
    // A rule that refused the operation has already said why (or chose to stay silent), and running
    // into either end of the table is no failure.
    const dbf::ErrorCode code = result.code();
    if (code == dbf::ErrorCode::Aborted || code == dbf::ErrorCode::Bof || code == dbf::ErrorCode::Eof) return;
    // Any other failure is shown to the user under "Hiba történt:".
    showEngineError(result, tr("Hiba történt:"));
}

} // namespace ui
