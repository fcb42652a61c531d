#include "MessageIdRegister.h"

#include "Sha256.h"

#include "dbf/Table.h"

namespace mail {

namespace {

// The Message-ID as far as the field can show it: it is for people reading the table; the key
// decides. Identifiers are ASCII by the standard; anything else is shown as '?'.
std::string readable(std::string_view messageId, size_t width)
{
    std::string out;
    for (unsigned char c : messageId) {
        if (out.size() == width) break;
        out += (c > 0x20 && c < 0x7F) ? char(c) : '?';
    }
    return out;
}

} // namespace

std::string MessageIdRegister::keyOf(const MailMessage& message, std::string_view raw)
{
    return message.messageId.empty() ? Sha256::hex(raw) : Sha256::hex("<" + message.messageId + ">");
}

dbf::Result MessageIdRegister::find(const std::string& key, std::optional<Registered>& found)
{
    found.reset();
    bool located = false;
    dbf::Result result = m_table.setTag("KULCS");
    if (result) result = m_table.findKey(key, located);
    if (result && located) found = Registered{m_table.text("KONYV"), m_table.text("ISZ")};
    return result;
}

dbf::Result MessageIdRegister::record(const std::string& key, const std::string& messageId,
                                      const std::string& book, const std::string& number)
{
    const int field = m_table.fieldIndex("MSGID");
    const size_t width = field < 0 ? 0 : m_table.fields()[size_t(field)].length;
    dbf::Result result = m_table.append();
    if (result) result = m_table.setText("KULCS", key);
    if (result) result = m_table.setText("MSGID", readable(messageId, width));
    if (result) result = m_table.setText("KONYV", book);
    if (result) result = m_table.setText("ISZ", number);
    if (result) result = m_table.post();
    return result;
}

} // namespace mail
