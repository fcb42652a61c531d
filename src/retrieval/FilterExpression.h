#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace retrieval {

// What the four controls of one condition row hold, as typed or chosen.
struct ConditionRow
{
    QString field;
    QString op;
    QString value;
    QString conjunction;
};

// The lines a filter dialog writes into its condition box, and whether one of them quoted a text
// that itself holds a single quote. Such a line would close its literal early and read the rest of
// the text as more conditions, so the dialog refuses to install it.
struct ConditionLines
{
    QStringList lines;
    bool quoteInText = false;

    QString text() const { return lines.join(u'\n'); }
};

// Turns condition rows into the lines of the condition box and the box into a filter expression.
// No widgets: the dialogs hand over what their controls hold.
class FilterExpression
{
public:
    // Field labels as shown in the field combo, each with the field it stands for.
    explicit FilterExpression(std::vector<std::pair<QString, QString>> labels);

    // One row's line: field, operator, value and conjunction parts joined by single blanks; an
    // empty text when all four parts are empty. Sets quoteInText when a quoted part holds a quote.
    QString line(const ConditionRow& row, bool* quoteInText = nullptr) const;
    ConditionLines lines(const std::vector<ConditionRow>& rows) const;

    // The expression a condition box stands for: its lines trimmed, joined by blanks, trimmed.
    static QString expression(const QString& boxText);

private:
    QString fieldPart(const QString& text, bool* quoteInText) const;

    std::vector<std::pair<QString, QString>> m_labels;
};

} // namespace retrieval
