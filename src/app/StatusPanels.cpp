/*
 * Builds the main window's status bar as three fixed-width sunken labels, left to right hint, book
 * and clock, and keeps no state besides them: the setters write straight into the labels and the
 * getters read their text back. The constructor fills the book and clock panels at once, then a
 * timer owned by this object refreshes the clock each second.
 */
#include "StatusPanels.h"

#include "ui/services/Services.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace app {

namespace {

// Each call appends to the bar, so the order of the calls in the constructor's initialiser list
// fixes the panels' left-to-right order.
QLabel* addPanel(QStatusBar* bar, int width, Qt::Alignment alignment)
{
    auto* panel = new QLabel(bar);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    panel->setFixedWidth(width);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addWidget(panel);
    return panel;
}

} // namespace

StatusPanels::StatusPanels(QStatusBar* bar)
    : QObject(bar), m_hint(addPanel(bar, 430, Qt::AlignLeft)), m_book(addPanel(bar, 220, Qt::AlignHCenter)),
      m_clock(addPanel(bar, 50, Qt::AlignHCenter)), m_timer(new QTimer(this))
{
    m_hint->setObjectName(QStringLiteral("StatusPanel0"));
    m_book->setObjectName(QStringLiteral("StatusPanel1"));
    m_clock->setObjectName(QStringLiteral("StatusPanel2"));
    // The clock panel is 50 pixels wide unless the font needs more for the seconds.
    const QFontMetrics metrics(m_clock->font());
    // Worked: if "00:00:00" measures 45 pixels, 45 + 12 = 57 beats 50 and the panel is 57 wide;
    // with 30 pixels the result is 42 and 50 is kept.
    m_clock->setFixedWidth(std::max(50, metrics.horizontalAdvance(QStringLiteral("00:00:00")) + 12));
    // An empty identifier picks the no-book text, so the panel never starts blank.
    setBook({});
    // Run once before the timer starts so the time shows at once, not a second later.
    tick();
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &QTimer::timeout, this, &StatusPanels::tick);
    m_timer->start(1000);
}

void StatusPanels::setHint(const QString& text)
{
    m_hint->setText(text);
}

QString StatusPanels::hint() const
{
    return m_hint->text();
}

void StatusPanels::setBook(const QString& identifier)
{
    m_book->setText(identifier.isEmpty() ? tr("Iktató könyv: nincs választva.")
                                         : tr("Iktató könyv: ") + identifier + QLatin1Char('.'));
}

QString StatusPanels::book() const
{
    return m_book->text();
}

QString StatusPanels::clock() const
{
    return m_clock->text();
}

void StatusPanels::tick()
{
    m_clock->setText(ui::services().now().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace app
