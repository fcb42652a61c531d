/*
 * A group box of counters and a bar that follows a bulk run. reset puts it idle and disabled,
 * start enables it and sets the bar's range to the total, and the show methods update it piece by
 * piece. The first and last main number labels exist only with Numbers::Shown. Otherwise they stay
 * null, and every method skips them.
 */
#include "RunProgress.h"

#include "ui/Percent.h"

#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace bulk {

namespace {

QLabel* figure(const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    // Room for the largest figure, so the layout does not jump while the run counts.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("9999999")));
    return label;
}

} // namespace

RunProgress::RunProgress(Numbers numbers, QWidget* parent) : QGroupBox(parent)
{
    auto* form = new QFormLayout(this);
    if (numbers == Numbers::Shown) {
        m_first = figure("Label5", this);
        m_last = figure("Label6", this);
        form->addRow(tr("Előiktatott első főszám:"), m_first);
        form->addRow(tr("Előiktatott utolsó főszám:"), m_last);
    }
    m_done = figure("Label7", this);
    m_percent = figure("Label8", this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    form->addRow(tr("Elkészült:"), m_done);
    form->addRow(QString(), m_percent);
    form->addRow(m_bar);
    reset();
}

void RunProgress::reset()
{
    // Null labels, meaning those of a display without numbers, are skipped.
    for (QLabel* label : {m_first, m_last, m_done})
        if (label) label->setText(QStringLiteral("0"));
    m_percent->setText(QStringLiteral("0%"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    setFiguresEnabled(false);
}

void RunProgress::start(int64_t total)
{
    setFiguresEnabled(true);
    // QProgressBar takes int, so the total is clamped. A total of 5 000 000 000 gives a range up
    // to INT_MAX, and a total of 0 or less gives 0 to 0.
    m_bar->setRange(0, int(std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max())));
    m_bar->setValue(0);
}

void RunProgress::showDone(int64_t done, int64_t total)
{
    m_done->setText(QString::number(done));
    m_percent->setText(QStringLiteral("%1%").arg(ui::percentDone(done, total)));
    // The value is capped at the bar's maximum, so a done count above a clamped total keeps the
    // bar full instead of wrapping.
    m_bar->setValue(int(std::min<int64_t>(done, m_bar->maximum())));
}

void RunProgress::showFirstMain(int64_t main)
{
    if (m_first) m_first->setText(QString::number(main));
}

void RunProgress::showLastMain(int64_t main)
{
    if (m_last) m_last->setText(QString::number(main));
}

void RunProgress::setFiguresEnabled(bool enabled)
{
    for (QLabel* label : {m_first, m_last, m_done, m_percent})
        if (label) label->setEnabled(enabled);
    m_bar->setEnabled(enabled);
}

} // namespace bulk
