#pragma once

#include "MailMessage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mail {

// A file a registration stores from a message: a safe name and the exact bytes.
struct StoredMailFile
{
    std::string name;
    std::string bytes;
};

// The registration fields a message fills, every text in UTF-8, and the files it stores.
struct MailFields
{
    std::string title;   // the subject
    std::string partner; // the partner whose e-mail address is the sender's; empty when none is
    // Offered as a new partner when no partner matched (the address is empty when the sender has none).
    std::string senderName;
    std::string senderAddress;
    std::optional<std::string> arrivalDate; // "ÉÉÉÉ.HH.NN"; nullopt when the message gives none
    std::string arrivalMode;                // the code-list value for e-mail; empty when the list has none
    std::string description;                // the body text
    std::vector<StoredMailFile> files;      // the message itself first, then its attachments
};

// Turns a message into the fields of a registration, without widgets or tables: the caller hands
// the partners and the arrival modes it has, so the program and the command-line companion fill
// the same values.
class MailIntake
{
public:
    struct Partner
    {
        std::string name;
        std::string email; // may list several addresses, separated by ',' or ';'
    };

    // raw: the message as read (stored as it is); fileName: the name it came under (may be empty,
    // the subject names it then).
    static MailFields fields(const MailMessage& message, std::string_view raw, std::string_view fileName,
                             const std::vector<Partner>& partners,
                             const std::vector<std::string>& arrivalModes);

    // The first file larger than limit; nullptr when every one may be stored.
    static const StoredMailFile* oversized(const MailFields& fields, uint64_t limit);
};

} // namespace mail
