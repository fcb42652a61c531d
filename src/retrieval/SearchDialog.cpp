/*
 * Runs one search dialog set up by a SearchKind. The constructor builds a search field, a
 * read-only single-selection grid over the searched table, and the view and finish buttons. Text
 * changes go to seek; the view button and double clicks go to showPicked. Each programmatic show
 * clears the text without seeking, then either sets up m_detached (file kinds) or remembers the
 * registration table's tag (registration kinds). done() undoes both before closing, so showEvent
 * and done bracket every opening, and seek and showPicked rely on what was set up in between.
 */
#include "SearchDialog.h"

#include "RegistrationOverviewDialog.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/TableModel.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace retrieval {

// m_registrations is always looked up as "tbl_Ikt" and m_searched by the kind's table name. For
// the five registration kinds both names are "tbl_Ikt", which is why showEvent saves the
// registration tag before order() changes m_searched's tag.
SearchDialog::SearchDialog(data::DataModule& data, const SearchKind& kind,
                           RegistrationOverviewDialog& overview, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_registrations(data.table("tbl_Ikt")),
      m_searched(data.table(kind.tableObject)), m_overview(overview)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QCoreApplication::translate("retrieval", kind.caption));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    // The search text is capped at the kind's length, e.g. 27 characters for the number search and
    // 60 for the title search.
    m_search->setMaxLength(kind.length);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setToolTip(tr("Dupla klikk: Kiválasztott iktatás adatainak megtekintése"));
    QList<ui::TableModel::Column> columns;
    for (const SearchColumn& c : kind.columns)
        columns << ui::TableModel::Column{QLatin1String(c.field),
                                          QCoreApplication::translate("retrieval", c.title)};
    (new ui::TableModel(m_searched, columns, this))->attachView(m_grid);

    m_view = ui::commandButton(tr("Megtekint"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QCoreApplication::translate("retrieval", kind.label), this));
    top->addWidget(m_search, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(ui::commandRow({m_view}, finish));
    resize(900, 480); // most of the grid's columns in view

    // Every keystroke seeks again; there is no separate search step.
    connect(m_search, &QLineEdit::textChanged, this, &SearchDialog::seek);
    connect(m_view, &QPushButton::clicked, this, &SearchDialog::showPicked);
    connect(m_grid, &QTableView::doubleClicked, this, &SearchDialog::showPicked);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system rather than from show() or exec(), so they
    // leave the search text and the per-opening state alone.
    if (event->spontaneous()) return QDialog::showEvent(event);
    {
        // The blocker keeps clear() from emitting textChanged, so opening does not run seek and
        // set the search tag before the kind asks for it.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    if (m_kind.searchesFiles()) {
        // Built only on the first show of an opening; done() resets it, so the next opening builds
        // it again.
        if (!m_detached) m_detached.emplace(m_searched, m_registrations);
        const bool any = !m_searched.isEmpty();
        m_view->setEnabled(any);
        m_grid->setEnabled(any);
        // With no rows the grid and view button stay disabled and the kind's emptyMessage is
        // shown, but the dialog still opens.
        if (!any)
            ui::services().message(tr("Figyelem:"),
                                   QCoreApplication::translate("retrieval", m_kind.emptyMessage));
    } else {
        // Saved only once per opening, so a later show does not record the search tag as the
        // user's order.
        if (!m_savedTag) m_savedTag = m_registrations.tag();
        // Kinds with orderAtOnce switch the tag now; the number search (false) waits for the first
        // seek.
        if (m_kind.orderAtOnce) order();
    }
    QDialog::showEvent(event);
}

void SearchDialog::done(int result)
{
    // The detached state is dropped before the dialog closes, on every way done() is reached.
    m_detached.reset();
    if (m_savedTag) {
        // Restoring is best effort: a failed setTag is ignored and the saved tag is still dropped,
        // so the next opening saves afresh.
        dbf::ignoreResult(m_registrations.setTag(*m_savedTag), "best-effort restore of the user's order");
        m_savedTag.reset();
    }
    QDialog::done(result);
}

bool SearchDialog::order()
{
    // Checking first keeps repeated keystrokes from setting the same tag again.
    if (m_searched.tag() == m_kind.tag) return true;
    if (m_searched.setTag(m_kind.tag)) return true;
    // On failure the user is told, and seek then does nothing.
    ui::services().message(tr("Iktatás keresés:"), tr("Hiba történt !!!"));
    return false;
}

void SearchDialog::seek(const QString& text)
{
    if (!order()) return;
    // An emptied field goes back to the first row in the tag's order, with engine errors reported
    // under the search caption.
    if (text.isEmpty())
        ui::engineOk(m_searched.first(), tr("Iktatás keresés:"));
    else
        m_searched.findNearest(text.toStdString());
}

void SearchDialog::showPicked()
{
    // Nothing is shown from an empty table.
    if (m_searched.isEmpty()) return;
    // For registration kinds the searched table is the registration table, already on the picked
    // row, so the overview opens as it is with navigation on.
    if (!m_kind.searchesFiles()) {
        m_overview.setNavigationEnabled(true);
        m_overview.exec();
        return;
    }
    // The file row's ISZ is read before the registration table is switched to the ISZ tag for the
    // key lookup.
    const std::string number = m_searched.text("ISZ");
    if (!m_registrations.setTag("ISZ")) {
        ui::services().message(tr("Iktatás keresés:"), tr("Hiba történt !!!"));
        return;
    }
    if (!m_registrations.findKey(number)) {
        ui::services().message(tr("Figyelem:"), tr("Nem található az iktatás adatrekordja !!!"));
        return;
    }
    // The overview shows the registration's own files; afterwards the search lists all of them again.
    const DetachedFiles::Attached attached(*m_detached);
    // Navigation is off while the overview shows the attached registration, and on again before
    // the Attached guard is released at return.
    m_overview.setNavigationEnabled(false);
    m_overview.exec();
    m_overview.setNavigationEnabled(true);
}

} // namespace retrieval
