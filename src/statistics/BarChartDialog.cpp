#include "BarChartDialog.h"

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
    auto* finish = new QPushButton(tr("Befejezés"), this);
    finish->setObjectName(QStringLiteral("BitBtn1"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_totalLabel);
    bottom->addWidget(m_total);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chart, 1);
    layout->addLayout(bottom);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void BarChartDialog::fill(const Content& content)
{
    setWindowTitle(content.caption);
    m_totalLabel->setText(content.totalLabel);
    m_total->setText(ChartView::number(content.total));
    m_chart->showBars(content.title, tr("Előfordulás"), content.bars, QColor(Qt::red));
}

void BarChartDialog::showChart(const Content& content)
{
    fill(content);
    exec();
}

} // namespace statistics
