/*
 * Lays out a group box as a form with one label per counter, a percentage label and a progress bar
 * without text, then resets them all to zero. showProgress() writes the counts in line order and
 * the share through the dialog's own form. It also sets the bar to visited, capped at the bar's
 * maximum.
 */
#include "RunStatus.h"

#include "Percent.h"

#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

QLabel* figure(const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

RunStatus::RunStatus(const QString& title, std::vector<Line> counters, const Line& share, QString shareForm,
                     QWidget* parent)
    : QGroupBox(title, parent), m_shareForm(std::move(shareForm))
{
    auto* form = new QFormLayout(this);
    for (const Line& line : counters) {
        m_counters.push_back(figure(line.objectName, this));
        form->addRow(line.caption, m_counters.back());
    }
    m_share = figure(share.objectName, this);
    form->addRow(share.caption, m_share);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    form->addRow(m_bar);
    reset(0);
}

void RunStatus::reset(int64_t total)
{
    // The bar counts in int; a longer run fills it at its end. An empty run keeps a range, so the bar
    // shows empty rather than busy.
    m_bar->setRange(0, int(std::clamp<int64_t>(total, 1, std::numeric_limits<int>::max())));
    m_bar->setValue(0);
    for (QLabel* counter : m_counters)
        counter->setText(QStringLiteral("0"));
    m_share->setText(QStringLiteral("0%"));
}

void RunStatus::showProgress(std::initializer_list<int64_t> counts, int64_t visited, int64_t total)
{
    // counts may hold no more entries than there are counter lines; at() throws on an extra one,
    // while fewer entries leave the later counters unchanged.
    size_t index = 0;
    for (const int64_t count : counts)
        m_counters.at(index++)->setText(QString::number(count));
    m_share->setText(m_shareForm.arg(percentDone(visited, total)));
    // A visited value past the bar's maximum is capped so the value stays in range; with total 0
    // the maximum is 1.
    m_bar->setValue(int(std::min<int64_t>(visited, m_bar->maximum())));
}

} // namespace ui
