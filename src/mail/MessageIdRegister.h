#pragma once

#include "MailMessage.h"

#include "dbf/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace dbf {
class Table;
}

namespace mail {

// The program-wide table of the messages registered (tbl_Email): which message went into which book
// under which number, so the same message is never registered twice. A message is known by its
// Message-ID; one without it by its whole content. The key (KULCS) is the SHA-256 of that, in hex,
// since a Message-ID may be longer than an index key can be.
class MessageIdRegister
{
public:
    struct Registered
    {
        std::string book;
        std::string number;
    };

    static std::string keyOf(const MailMessage& message, std::string_view raw);

    explicit MessageIdRegister(dbf::Table& table) : m_table(table) {}

    // Ok with found set when the key was registered, Ok with found empty when not.
    dbf::Result find(const std::string& key, std::optional<Registered>& found);
    // Appends and posts the row; inside the registration's transaction, so neither is stored alone.
    dbf::Result record(const std::string& key, const std::string& messageId, const std::string& book,
                       const std::string& number);

private:
    dbf::Table& m_table;
};

} // namespace mail
