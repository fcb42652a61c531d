#pragma once

#include <QWidget>

class QLabel;

namespace masterdata {

// The officer dialogs' name-day line: the given name, "Névnap:", the name-day date and the meaning
// of the name.
class OfficerNameDayLine : public QWidget
{
    Q_OBJECT

public:
    explicit OfficerNameDayLine(QWidget* parent = nullptr);

    void setName(const QString& givenName);
    void setDate(const QString& date);
    void setMeaning(const QString& meaning);
    QString name() const;
    QString date() const;
    QString meaning() const;
    void clear();

private:
    QLabel* m_name;
    QLabel* m_date;
    QLabel* m_meaning;
};

} // namespace masterdata
