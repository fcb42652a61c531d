#pragma once

#include "ReportSource.h"

#include <QHash>

namespace reports {

// One record made of values a dialog shows (the label reports): each field name answers with the
// value given for it; there are no detail rows.
class ValueReportSource : public ReportSource
{
public:
    explicit ValueReportSource(QHash<QString, QString> values) : m_values(std::move(values)) {}

    int64_t recordCount() const override { return 1; }
    QString text(int64_t, const std::string& field) const override
    {
        return m_values.value(QString::fromStdString(field));
    }
    int detailCount(int64_t, int) const override { return 0; }
    QString detailText(int64_t, int, int, const std::string&) const override { return {}; }

private:
    QHash<QString, QString> m_values;
};

} // namespace reports
