#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace books {

class BookFinderDialog;
class BookOverviewDialog;
class BookSummaryDialog;

// The read-only views of the book catalogue: the finder ("TForm54"), the overview ("TForm55") and
// the summary ("TForm117"), made once and kept for the whole run.
class BookViewDialogs : public QObject
{
    Q_OBJECT

public:
    using Sink = std::function<void(const QString& target, std::function<void()> opener)>;

    // printCard: prints the catalogue's current book as a card; openFilter: opens the book filter.
    // parent: the main window; it owns this and the dialogs.
    BookViewDialogs(data::DataModule& data, std::function<void()> printCard, std::function<void()> openFilter,
                    QWidget* parent);

    BookFinderDialog& finder() { return *m_finder; }
    BookOverviewDialog& overview() { return *m_overview; }
    BookSummaryDialog& summary() { return *m_summary; }

    void registerOpeners(const Sink& sink);

private:
    BookOverviewDialog* m_overview;
    BookFinderDialog* m_finder;
    BookSummaryDialog* m_summary;
};

} // namespace books
