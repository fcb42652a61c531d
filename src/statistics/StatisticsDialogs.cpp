/*
 * Creates each statistics dialog once, with the main window as parent, and hands one opener per
 * dialog to the command registry. The share-of-whole dialog and the bar chart dialog are built
 * first because every distribution and category dialog keeps a reference to them. registerOpeners
 * relies on the vectors being in the same order as Distribution::all and
 * CategoryDistribution::all.
 */
#include "StatisticsDialogs.h"

#include "BarChartDialog.h"
#include "CategoryDistribution.h"
#include "CategoryEntryDialog.h"
#include "CategoryResultDialog.h"
#include "Distribution.h"
#include "DistributionDialog.h"
#include "ShareOfWholeDialog.h"

#include "data/DataModule.h"

#include <QWidget>

namespace statistics {

StatisticsDialogs::StatisticsDialogs(data::DataModule& data, QWidget* parent)
    : QObject(parent), m_share(new ShareOfWholeDialog(parent)), m_barChart(new BarChartDialog(parent))
{
    // Pushed in the order of Distribution::all, so index i in registerOpeners finds the dialog
    // made from entry i.
    for (const Distribution& distribution : Distribution::all())
        m_distributions.push_back(new DistributionDialog(data, distribution, *m_share, parent));
    for (const CategoryDistribution& member : CategoryDistribution::all()) {
        m_results.push_back(
            new CategoryResultDialog(data.table("tbl_Stat_tmp"), member, *m_share, *m_barChart, parent));
        // Each entry dialog is made after its result dialog and is bound to it through
        // m_results.back().
        m_entries.push_back(new CategoryEntryDialog(data, member, *m_results.back(), parent));
    }
}

StatisticsDialogs::~StatisticsDialogs() = default;

void StatisticsDialogs::registerOpeners(const OpenerSink& sink)
{
    for (size_t i = 0; i < m_distributions.size(); ++i)
        sink(QLatin1String(Distribution::all()[i].form), [this, i] { m_distributions[i]->exec(); });
    for (size_t i = 0; i < m_entries.size(); ++i)
        sink(QLatin1String(CategoryDistribution::all()[i].entryForm),
             [this, i] { m_entries[i]->openEmpty(); });
}

// The object is parented to parent, which deletes it; the returned reference lasts only as long as
// parent does.
StatisticsDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    auto* dialogs = new StatisticsDialogs(data, parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace statistics
