/*
 * Makes the three catalogue views once, all parented to the given window, and gives each one's
 * opener to a sink under its form name.
 */
#include "BookViewDialogs.h"

#include "BookFinderDialog.h"
#include "BookOverviewDialog.h"
#include "BookSummaryDialog.h"

#include "data/DataModule.h"

#include <QWidget>

namespace books {

BookViewDialogs::BookViewDialogs(data::DataModule& data, std::function<void()> printCard,
                                 std::function<void()> openFilter, QWidget* parent)
    : QObject(parent)
{
    dbf::Table& catalogue = data.table("tbl_Iktkonyv");
    m_overview = new BookOverviewDialog(data, std::move(printCard), std::move(openFilter), parent);
    m_finder = new BookFinderDialog(
        catalogue, [this] { m_overview->exec(); }, parent);
    m_summary = new BookSummaryDialog(catalogue, parent);
}

void BookViewDialogs::registerOpeners(const Sink& sink)
{
    // Unlike the other two views, the finder is opened through openFromCommand rather than a plain
    // exec.
    sink(QStringLiteral("TForm54"), [this] { m_finder->openFromCommand(); });
    sink(QStringLiteral("TForm55"), [this] { m_overview->exec(); });
    sink(QStringLiteral("TForm117"), [this] { m_summary->exec(); });
}

} // namespace books
