/*
 * Turns filter rows into condition-box lines, and a box into one expression. Each row part is
 * trimmed. A field text that matches a label becomes that label's field name, and other non-empty
 * texts are put in single quotes. Each quoting can raise the quoteInText flag, which lines shares
 * across all rows.
 */
#include "FilterExpression.h"

namespace retrieval {

namespace {

QString quoted(const QString& text, bool* quoteInText)
{
    if (quoteInText && text.contains(u'\'')) *quoteInText = true;
    return u'\'' + text + u'\'';
}

} // namespace

FilterExpression::FilterExpression(std::vector<std::pair<QString, QString>> labels)
    : m_labels(std::move(labels))
{
}

QString FilterExpression::fieldPart(const QString& text, bool* quoteInText) const
{
    // Exact and case-sensitive: a label typed in other letter case stays a text of its own.
    for (const auto& [label, field] : m_labels)
        if (label == text) return field;
    // Empty text stays empty. Typed text that matches no label, say Name, becomes the literal
    // 'Name'.
    return text.isEmpty() ? QString() : quoted(text, quoteInText);
}

QString FilterExpression::line(const ConditionRow& row, bool* quoteInText) const
{
    const QString field = row.field.trimmed();
    const QString op = row.op.trimmed();
    const QString value = row.value.trimmed();
    const QString conjunction = row.conjunction.trimmed();

    const QString fieldText = fieldPart(field, quoteInText);
    QString valueText;
    if (!value.isEmpty())
        valueText = quoted(value, quoteInText);
    else if (!field.isEmpty() && !op.isEmpty())
        valueText = QStringLiteral("''"); // compares the field with the empty text
    else
        valueText = row.value;
    QString conjunctionText;
    if (conjunction == QLatin1String("And") || conjunction == QLatin1String("Or") ||
        conjunction == QLatin1String("Xor") || conjunction.isEmpty())
        conjunctionText = conjunction;
    else
        conjunctionText = quoted(conjunction, quoteInText);

    // Blanks in the untrimmed value still count, so a row holding only spaces in its value yields
    // a line of blanks.
    if ((fieldText + op + valueText + conjunctionText).isEmpty()) return {};
    return fieldText + u' ' + op + u' ' + valueText + u' ' + conjunctionText;
}

ConditionLines FilterExpression::lines(const std::vector<ConditionRow>& rows) const
{
    ConditionLines out;
    for (const ConditionRow& row : rows) {
        const QString text = line(row, &out.quoteInText);
        if (!text.isEmpty()) out.lines << text;
    }
    return out;
}

QString FilterExpression::expression(const QString& boxText)
{
    QString joined;
    // Line breaks become single blanks. A box with the lines "A = 'x' And" and "B = 'y'" yields "A
    // = 'x' And B = 'y'".
    for (const QString& line : boxText.split(u'\n'))
        joined += line.trimmed() + u' ';
    return joined.trimmed();
}

} // namespace retrieval
