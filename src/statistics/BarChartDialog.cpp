/*
 * Builds one reusable dialog: a chart, a key grid below it, and a total line with a close button.
 * fill replaces every text, the bars and the key rows from a Content, so the same dialog can be
 * filled again for another distribution. showChart fills it and then runs it modally.
 */
#include "BarChartDialog.h"

#include "ui/CommandRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

BarChartDialog::BarChartDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm183"));
    m_chart = new ChartView(this);
    m_chart->setObjectName(QStringLiteral("Chart1"));
    m_chart->setMinimumSize(560, 360);
    m_totalLabel = new QLabel(tr("Dátumkategóriák szerinti összes iktatás"), this);
    m_totalLabel->setObjectName(QStringLiteral("Label1"));
    m_total = new QLabel(QStringLiteral("0"), this);
    m_total->setObjectName(QStringLiteral("Label2"));
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_key = new QWidget(this);
    m_key->setObjectName(QStringLiteral("Key"));
    auto* keyLayout = new QGridLayout(m_key);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    // Column 2 is empty and takes all extra width, so the label and range columns keep their
    // natural size on the left.
    keyLayout->setColumnStretch(2, 1);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_totalLabel);
    bottom->addWidget(m_total);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chart, 1);
    layout->addWidget(m_key);
    layout->addLayout(bottom);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void BarChartDialog::fill(const Content& content)
{
    setWindowTitle(content.caption);
    m_totalLabel->setText(content.totalLabel);
    m_total->setText(ChartView::number(content.total));
    // The bars are always drawn in red, with the same value-axis text for every distribution.
    m_chart->showBars(content.title, tr("Előfordulás"), content.bars, QColor(Qt::red));
    fillKey(content);
}

void BarChartDialog::fillKey(const Content& content)
{
    auto* grid = static_cast<QGridLayout*>(m_key->layout());
    // Deleting the widget along with the item is needed, because takeAt alone leaves the old label
    // on m_key. Without it, earlier key rows would stay visible.
    while (QLayoutItem* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Rows stop at the shorter of keys and bars. For example, 3 keys and 5 bars give 3 rows.
    for (int row = 0; row < content.keys.size() && row < int(content.bars.size()); ++row) {
        auto* bar = new QLabel(content.bars[size_t(row)].label + QLatin1Char(':'), m_key);
        auto* range = new QLabel(content.keys[row], m_key);
        range->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(bar, row, 0);
        grid->addWidget(range, row, 1);
    }
    // The key is hidden when there are no keys, even if bars were drawn.
    m_key->setVisible(!content.keys.isEmpty());
}

void BarChartDialog::showChart(const Content& content)
{
    fill(content);
    // exec blocks until the dialog closes through Befejezés or the window's own close.
    exec();
}

} // namespace statistics
