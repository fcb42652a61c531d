/*
 * A row of labels showing a given name, its name-day date and the meaning of the name. Each setter
 * and getter writes or reads a label's text directly, with nothing held beside the labels. So what
 * the line shows is exactly what the officer dialogs copy from it and store.
 */
#include "OfficerNameDayLine.h"

#include <QHBoxLayout>
#include <QLabel>

namespace masterdata {

OfficerNameDayLine::OfficerNameDayLine(QWidget* parent) : QWidget(parent)
{
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("Label_KNEV"));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("Label_NEVN"));
    m_meaning = new QLabel(this);
    m_meaning->setObjectName(QStringLiteral("Label_Jelentes"));
    // The meaning can be long, so it wraps and gets stretch factor 1 below, taking any spare width
    // in the row.
    m_meaning->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(tr("Névnap:"), this));
    layout->addWidget(m_date);
    layout->addWidget(new QLabel(tr("Jelentés"), this));
    layout->addWidget(m_meaning, 1);
}

void OfficerNameDayLine::setName(const QString& givenName)
{
    m_name->setText(givenName);
}

void OfficerNameDayLine::setDate(const QString& date)
{
    m_date->setText(date);
}

void OfficerNameDayLine::setMeaning(const QString& meaning)
{
    m_meaning->setText(meaning);
}

QString OfficerNameDayLine::name() const
{
    return m_name->text();
}

QString OfficerNameDayLine::date() const
{
    return m_date->text();
}

QString OfficerNameDayLine::meaning() const
{
    return m_meaning->text();
}

// After clear the date is empty rather than "Nem ismert"; storedNameDay returns an empty string
// for both.
void OfficerNameDayLine::clear()
{
    m_name->clear();
    m_date->clear();
    m_meaning->clear();
}

} // namespace masterdata
