/*
 * Wires full-text search into the main window. The constructor builds the recognised-text cache,
 * the index keeper, the hit opener and the dialog, then gives the keeper a source for text in
 * scanned files. The two registered openers either show the dialog or rebuild the index of every
 * catalogue book. The tool-bar field and Ctrl+K lead to the same dialog with the query already
 * run. The keeper's progress and finish signals arrive queued and drive the status-bar label,
 * which exists only after addStatusLine, so both handlers work without it.
 */
#include "SearchFeature.h"

#include "BookList.h"
#include "HitOpener.h"
#include "IndexKeeper.h"
#include "SearchDialog.h"

#include "data/DataModule.h"
#include "ocr/TextCache.h"
#include "ui/services/Services.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

namespace search {

// Members start in declaration order, so the cache exists before the keeper that reads it and is
// destroyed after it. The dialog is parented to window rather than held by a unique_ptr. Its two
// callbacks capture this, so the catalogue is asked again for each search and a chosen hit goes
// through m_opener.
SearchFeature::SearchFeature(data::DataModule& data, books::CurrentBookHooks hooks,
                             std::function<void()> openOverview, QWidget* window)
    : QObject(window), m_data(data),
      m_recognised(std::make_unique<ocr::TextCache>(ocr::TextCache::folderIn(data.programDir()))),
      m_keeper(std::make_unique<IndexKeeper>(data.programDir(), data.changes())),
      m_opener(std::make_unique<HitOpener>(data, std::move(hooks), std::move(openOverview))),
      m_dialog(new SearchDialog(
          *m_keeper, [this] { return books(); },
          [this](const QString& book, const QString& number) { m_opener->open(book, number); }, window))
{
    // Scanned images and image-only PDFs are found by the words recognised in them.
    m_keeper->setImageTextSource([cache = m_recognised.get()](const QString& file) -> std::optional<QString> {
        // A file the cache does not handle gets nullopt, so this source supplies no text for it.
        if (!ocr::TextCache::handles(file)) return std::nullopt;
        return cache->text(file);
    });
    // Queued, so showProgress and finished run later from this object's event loop, not inside the
    // call that emits.
    connect(m_keeper.get(), &IndexKeeper::rebuildProgress, this, &SearchFeature::showProgress,
            Qt::QueuedConnection);
    connect(m_keeper.get(), &IndexKeeper::rebuildFinished, this, &SearchFeature::finished,
            Qt::QueuedConnection);
}

SearchFeature::~SearchFeature() = default;

// Read from the catalogue on every call, so a book added since start is included in the next
// search or rebuild.
QStringList SearchFeature::books() const
{
    QStringList out;
    for (const std::string& book : catalogueBooks(m_data.programDir().toStdString()))
        out << QString::fromStdString(book);
    return out;
}

void SearchFeature::registerOpeners(const OpenerSink& sink)
{
    sink(QStringLiteral("SearchEverything"), [this] {
        m_dialog->queryField()->setFocus();
        m_dialog->exec();
    });
    // One rebuild request per catalogue book, in catalogue order.
    sink(QStringLiteral("SearchIndexRebuild"), [this] {
        for (const QString& book : books())
            m_keeper->rebuild(book);
    });
}

void SearchFeature::addToolBarField(QMainWindow* window)
{
    QToolBar* bar = window->addToolBar(tr("Keresés mindenben"));
    bar->setObjectName(QStringLiteral("SearchBar"));
    bar->setMovable(false);
    m_field = new QLineEdit(bar);
    m_field->setObjectName(QStringLiteral("SearchField"));
    m_field->setPlaceholderText(tr("Keresés mindenben (Ctrl+K)"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumWidth(220);
    bar->addWidget(m_field);
    // ApplicationShortcut makes Ctrl+K work from any window of the application, not only while the
    // main window has focus.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), window);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, m_field, [this] {
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // A blank or whitespace-only field opens nothing. Otherwise the dialog runs the query
        // before it is shown modally.
        if (m_field->text().trimmed().isEmpty()) return;
        m_dialog->search(m_field->text());
        m_dialog->exec();
    });
}

void SearchFeature::addStatusLine(QStatusBar* bar)
{
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("SearchIndexProgress"));
    m_status->hide();
    bar->addPermanentWidget(m_status);
}

void SearchFeature::checkAllBooks()
{
    m_keeper->checkBooks(books());
}

void SearchFeature::checkBook(const QString& book)
{
    // A blank name is ignored. A real one is checked alone, as a one-element list.
    if (!book.trimmed().isEmpty()) m_keeper->checkBooks({book});
}

void SearchFeature::showProgress(const QString& book, qint64 done, qint64 total)
{
    if (!m_status) return;
    m_status->setText(tr("Keresőindex építése (%1): %2 / %3").arg(book).arg(done).arg(total));
    m_status->show();
}

void SearchFeature::finished(const QString& book, bool ok, const QString& message)
{
    // The label hides only when the finished book has no rebuild still running. If another book is
    // still building, its next progress report shows the label again.
    if (m_status && !m_keeper->isRebuilding(book)) m_status->hide();
    // A failure with an empty message is not reported.
    if (!ok && !message.isEmpty()) {
        ui::services().message(tr("Hiba történt:"),
                               tr("A(z) %1 iktató könyv keresőindexe nem készült el: %2").arg(book, message));
    }
}

} // namespace search
