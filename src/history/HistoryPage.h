#pragma once

#include <QString>
#include <QWidget>

class QTableWidget;

namespace history {

struct HistoryRow;

// "Előzmények": the change history of one registration, newest first: when (local time), who, on
// which machine, what kind of change and what it changed (field, old value, new value).
class HistoryPage : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryPage(const QString& programDir, QWidget* parent = nullptr);

    // Shows the rows of the registration number of book (nothing for an empty number).
    void showRegistration(const QString& book, const QString& number);
    QTableWidget* grid() const { return m_grid; }

    // The text of the "Részletek" column for a row.
    static QString detailsOf(const HistoryRow& row);

private:
    QString m_programDir;
    QTableWidget* m_grid;
};

} // namespace history
