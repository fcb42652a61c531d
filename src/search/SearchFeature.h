#pragma once

#include "books/CurrentBookHooks.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMainWindow;
class QStatusBar;
class QToolBar;
class QWidget;

namespace data {
class DataModule;
}

namespace ocr {
class TextCache;
}

namespace search {

class HitOpener;
class IndexKeeper;
class SearchDialog;

using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// Full-text search in the main window: the index keeper, the result dialog ("SearchEverything"),
// the rebuild command ("SearchIndexRebuild"), the tool-bar field (Ctrl+K) and the status-bar
// line that shows a rebuild's progress.
class SearchFeature : public QObject
{
    Q_OBJECT

public:
    // hooks: how a chosen book is told to the main window; openOverview: shows the registration
    // overview on the registration table's current record.
    SearchFeature(data::DataModule& data, books::CurrentBookHooks hooks, std::function<void()> openOverview,
                  QWidget* window);
    ~SearchFeature() override;

    void registerOpeners(const OpenerSink& sink);
    // A tool bar of its own beside the main window's buttons, so their groups stay as they are.
    void addToolBarField(QMainWindow* window);
    void addStatusLine(QStatusBar* bar);

    // At start: every book of the catalogue; at a book's choice: that book. Stale or missing
    // indexes are rebuilt in the background.
    void checkAllBooks();
    void checkBook(const QString& book);

    IndexKeeper& keeper() const { return *m_keeper; }
    SearchDialog& dialog() const { return *m_dialog; }
    QLineEdit* toolBarField() const { return m_field; }

private:
    QStringList books() const;
    void showProgress(const QString& book, qint64 done, qint64 total);
    void finished(const QString& book, bool ok, const QString& message);

    data::DataModule& m_data;
    // Text recognised in scanned images, for the index; outlives the keeper whose worker asks it.
    std::unique_ptr<ocr::TextCache> m_recognised;
    std::unique_ptr<IndexKeeper> m_keeper;
    std::unique_ptr<HitOpener> m_opener;
    SearchDialog* m_dialog;
    QLineEdit* m_field = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace search
