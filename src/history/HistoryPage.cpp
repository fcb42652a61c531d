/*
 * Shows one registration's history rows in a five-column, read-only grid. showRegistration reads
 * the rows through HistoryReader, newest first. It turns the stored kind code into its title and
 * the encoded field list into readable lines through detailsOf, then sizes the grid to the text.
 * An empty number or a failed read leaves the grid empty.
 */
#include "HistoryPage.h"

#include "HistoryKind.h"
#include "HistoryReader.h"

#include "ui/EngineError.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace history {

HistoryPage::HistoryPage(const QString& programDir, QWidget* parent)
    : QWidget(parent), m_programDir(programDir), m_grid(new QTableWidget(this))
{
    setObjectName(QStringLiteral("HistoryPage"));
    m_grid->setObjectName(QStringLiteral("HistoryGrid"));
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels(
        {tr("Időpont"), tr("Felhasználó"), tr("Gép"), tr("Változás"), tr("Részletek")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Wrapping lets the multi-line details of detailsOf show in full once the rows are resized.
    m_grid->setWordWrap(true);
    (new QVBoxLayout(this))->addWidget(m_grid);
}

QString HistoryPage::detailsOf(const HistoryRow& row)
{
    QStringList lines;
    // The free-text detail comes first, then one line per changed field, for example TARGY: „a” →
    // „b”.
    if (!row.details.empty()) lines << QString::fromStdString(row.details);
    for (const FieldValueChange& change : FieldList::decode(row.fields))
        lines << tr("%1: „%2” → „%3”")
                     .arg(QString::fromStdString(change.field), QString::fromStdString(change.before),
                          QString::fromStdString(change.after));
    return lines.join(u'\n');
}

void HistoryPage::showRegistration(const QString& book, const QString& number)
{
    // Cleared first, so a blank number or a failed read never leaves the previous registration's
    // rows on show.
    m_grid->setRowCount(0);
    if (number.trimmed().isEmpty()) return;
    std::vector<HistoryRow> rows;
    // Both keys are trimmed because the recorder stores book and number trimmed; untrimmed keys
    // would match no row.
    const dbf::Result r = HistoryReader(m_programDir.toStdString())
                              .rowsOf(book.trimmed().toStdString(), number.trimmed().toStdString(), rows);
    if (!r) {
        ui::showEngineError(r, tr("Hiba történt:"));
        return;
    }
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const HistoryRow& row = rows[size_t(i)];
        const auto kind = HistoryKind::fromCode(row.kind);
        const QString cells[] = {QString::fromStdString(row.localTime), QString::fromStdString(row.user),
                                 QString::fromStdString(row.host),
                                 kind ? HistoryKind::title(*kind) : QString::fromStdString(row.kind),
                                 detailsOf(row)};
        for (int c = 0; c < 5; ++c)
            m_grid->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    m_grid->resizeColumnsToContents();
    m_grid->resizeRowsToContents();
}

} // namespace history
