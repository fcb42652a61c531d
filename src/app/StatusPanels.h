#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;

namespace app {

// The main window's three status panels: the hint of what is under the mouse, the current book, and
// a clock that a one-second timer keeps up to date.
class StatusPanels : public QObject
{
    Q_OBJECT
public:
    explicit StatusPanels(QStatusBar* bar);

    void setHint(const QString& text);
    QString hint() const;
    // Empty identifier: no book chosen.
    void setBook(const QString& identifier);
    QString book() const;
    QString clock() const;

    // Shows the time now (the timer calls it every second).
    void tick();

private:
    QLabel* m_hint;
    QLabel* m_book;
    QLabel* m_clock;
    QTimer* m_timer;
};

} // namespace app
