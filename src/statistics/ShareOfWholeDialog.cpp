/*
 * Builds the share-of-whole dialog and fills it from a ShareOfWhole: value, count, percentage,
 * total and a pie with two slices. fill only sets the texts and the chart, while showShare fills
 * and then runs the dialog modally. Every field is overwritten on each fill, so the one shared
 * instance carries nothing over from a previous value.
 */
#include "ShareOfWholeDialog.h"

#include "ChartView.h"
#include "ShareOfWhole.h"
#include "ui/CommandRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

namespace {

// Makes a bold label for a figure that the user can select with the mouse, with an object name so
// it can be found.
QLabel* valueField(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

ShareOfWholeDialog::ShareOfWholeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm178"));
    setWindowTitle(tr(" Egészhez viszonyítás:"));

    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("Label1"));
    m_value = valueField(this, "Label2");
    m_count = valueField(this, "Label4");
    m_percent = valueField(this, "Label6");
    m_totalLabel = new QLabel(this);
    m_totalLabel->setObjectName(QStringLiteral("Label7"));
    m_total = valueField(this, "Label8");
    m_chart = new ChartView(this);
    m_chart->setObjectName(QStringLiteral("Chart1"));
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* form = new QFormLayout;
    form->addRow(m_valueLabel, m_value);
    form->addRow(new QLabel(tr("Előfordulás:"), this), m_count);
    form->addRow(new QLabel(tr("Egészhez viszonyítva [%]:"), this), m_percent);
    form->addRow(m_totalLabel, m_total);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_chart, 1);
    layout->addLayout(bottom);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void ShareOfWholeDialog::fill(const ShareOfWhole& share)
{
    // The percentage is computed once so the label and both slices agree, and the two slices
    // always add up to 100; for example, 30 gives a blue 30 and a red 70.
    const int percent = share.percent();
    m_valueLabel->setText(share.valueLabel);
    m_value->setText(share.value);
    m_count->setText(ChartView::number(share.count));
    m_percent->setText(QString::number(percent));
    m_totalLabel->setText(share.totalLabel);
    m_total->setText(ChartView::number(share.total));
    m_chart->showPie(share.chartTitle, {{share.sliceLabel, percent, QColor(Qt::blue)},
                                        {tr("Egyéb"), 100 - percent, QColor(Qt::red)}});
}

void ShareOfWholeDialog::showShare(const ShareOfWhole& share)
{
    fill(share);
    // exec blocks until the dialog is closed, so the caller's shareRow returns only after that.
    exec();
}

} // namespace statistics
