#pragma once

#include "RetrievalFixture.h"

#include "discard/DiscardDialogs.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

// The retrieval fixture (book "ADO", today 2009.02.10, the starter retention periods) with the
// discarding dialogs made as the program makes them.
class DiscardFixture : public RetrievalFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The discard mark of registration main, read from the table whatever its filter.
    std::optional<bool> mark(int main);
    struct LogRow
    {
        std::string date, book, condition;
        std::optional<bool> individual;
        std::string discarded, unmarked; // DB, VDB as stored ("" when never written)
        bool operator==(const LogRow&) const = default;
    };
    std::vector<LogRow> logRows();

    std::unique_ptr<QWidget> m_parent;
    discard::DiscardDialogs* m_dialogs = nullptr;
    QStringList m_opened; // targets the dialogs asked to open
};

inline void PrintTo(const std::optional<bool>& value, std::ostream* out)
{
    *out << (value ? (*value ? "true" : "false") : "unset");
}
