/*
 * Creates all the retrieval dialogs at once with the main window as their parent. It then hands
 * the command registry one opener per object name and wires the filter buttons of dialogs found
 * among the main window's children. A dialog is found by comparing the address of its kind with
 * the kind asked for. The overview, storno and modification dialogs all open the registration
 * filter through openRegistrationFilter.
 */
#include "RetrievalDialogs.h"

#include "FilterDialog.h"
#include "FilterKind.h"
#include "MarkingDialog.h"
#include "MarkingKind.h"
#include "ModificationDialog.h"
#include "RegistrationOverviewDialog.h"
#include "SearchDialog.h"
#include "SearchKind.h"
#include "SortOrderDialog.h"
#include "Storno.h"

#include "data/DataModule.h"
#include "masterdata/ContactViewDialog.h"
#include "registration/RegistrationChoiceDialog.h"

#include <QToolButton>
#include <QWidget>

namespace retrieval {

RetrievalDialogs::RetrievalDialogs(data::DataModule& data, QWidget* parent) : QObject(parent), m_data(data)
{
    // There is one slot per kind, in the order of FilterKind::all(); nullptr stands where the
    // table is absent, and every lookup skips it.
    for (const FilterKind* kind : FilterKind::all())
        m_filters.push_back(data.hasTable(kind->tableObject) ? new FilterDialog(data, *kind, parent)
                                                             : nullptr);
    m_sortOrder = new SortOrderDialog(data.table("tbl_Ikt"), parent);
    m_overview = new RegistrationOverviewDialog(
        data, [this] { openRegistrationFilter(); }, parent);
    // The search dialogs are given the overview.
    for (const SearchKind* kind : SearchKind::all())
        m_searches.push_back(new SearchDialog(data, *kind, *m_overview, parent));
    // The Storno action is owned here and only referenced by the marking dialog.
    m_stornoRun = std::make_unique<Storno>(data);
    m_storno = new MarkingDialog(
        data, MarkingKind::storno(), *m_stornoRun, [this] { openRegistrationFilter(); }, parent);
    m_modification = new ModificationDialog(
        data, [this] { openRegistrationFilter(); }, parent);
}

RetrievalDialogs::~RetrievalDialogs() = default;

FilterDialog* RetrievalDialogs::filter(const FilterKind& kind) const
{
    for (FilterDialog* dialog : m_filters)
        if (dialog && &dialog->kind() == &kind) return dialog;
    return nullptr;
}

SearchDialog& RetrievalDialogs::search(const SearchKind& kind) const
{
    for (SearchDialog* dialog : m_searches)
        if (&dialog->kind() == &kind) return *dialog;
    // A kind with no dialog falls back to the first search dialog.
    return *m_searches.front();
}

void RetrievalDialogs::openRegistrationFilter()
{
    filter(FilterKind::registrations())->exec();
}

void RetrievalDialogs::registerOpeners(const OpenerSink& sink)
{
    for (FilterDialog* dialog : m_filters)
        if (dialog) sink(dialog->objectName(), [dialog] { dialog->exec(); });
    sink(QStringLiteral("TForm94"), [this] { m_sortOrder->exec(); });
    for (SearchDialog* dialog : m_searches)
        sink(dialog->objectName(), [dialog] { dialog->exec(); });
    sink(QStringLiteral("TForm36"), [this] { m_storno->exec(); });
    sink(QStringLiteral("TForm150"), [this] { m_modification->exec(); });
    sink(QStringLiteral("TForm58"), [this] {
        // Navigation is switched back on before each command opening, since a double click in a
        // predecessor choice turns it off for its own opening.
        m_overview->setNavigationEnabled(true);
        m_overview->exec();
    });
}

void RetrievalDialogs::connectOtherDialogs(QWidget* mainWindow)
{
    const auto wire = [this, mainWindow](const char* objectName, const FilterKind& kind) {
        auto* view = mainWindow->findChild<masterdata::ContactViewDialog*>(QLatin1String(objectName));
        FilterDialog* dialog = filter(kind);
        // If the view, its button or the filter is missing, that dialog is left as it is.
        if (!view || !view->filterButton() || !dialog) return;
        view->filterButton()->setEnabled(true);
        connect(view->filterButton(), &QToolButton::clicked, dialog, [dialog] { dialog->exec(); });
    };
    wire("TForm49", FilterKind::partners());
    wire("TForm52", FilterKind::officers());
    wire("TForm236", FilterKind::addressBook());

    // The predecessor choice narrows its list with the registration filter; it puts the filter it
    // found back when it closes.
    FilterDialog* registrations = filter(FilterKind::registrations());
    for (auto* choice : mainWindow->findChildren<registration::RegistrationChoiceDialog*>()) {
        choice->filterButton()->setEnabled(true);
        connect(choice->filterButton(), &QToolButton::clicked, registrations, [registrations, choice] {
            registrations->exec();
            // After the filter closes, the choice recounts the registrations it now lets through.
            choice->refreshCount();
        });
        // A double click shows the whole registration.
        connect(choice, &registration::RegistrationChoiceDialog::detailsRequested, m_overview, [this] {
            // Navigation stays off only while this opening lasts; exec returns before it is
            // switched back on.
            m_overview->setNavigationEnabled(false);
            m_overview->exec();
            m_overview->setNavigationEnabled(true);
        });
    }
}

RetrievalDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    // The dialogs' owner is parent through QObject parentage, so only a reference is returned.
    auto* dialogs = new RetrievalDialogs(data, parent);
    dialogs->registerOpeners(sink);
    dialogs->connectOtherDialogs(parent);
    return *dialogs;
}

} // namespace retrieval
