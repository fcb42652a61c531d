#pragma once

#include "RegistrationStore.h"

#include <QString>

#include <optional>
#include <string>

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace mail {
struct MailFields;
}

namespace registration {

class RegistrationPanel;

// Reads an e-mail message (.eml) into a new registration: the panel's title, partner, arrival date
// and way, and description, and the message with its attachments as stored files. The message's
// identity is kept until the registration is stored, when it is written into tbl_Email in the same
// transaction (companion()), so the same message is never registered twice. Failures are told to
// the user through the services.
class MailImport
{
public:
    MailImport(data::DataModule& data, RegistrationPanel& panel, dbf::Table& storedFiles);

    // False, after a message and with nothing filled or stored, when the file is not a message, was
    // registered already, one of its files cannot be stored, or a message was read into this
    // registration already.
    bool read(const QString& path);
    // The tbl_Email row to store with the registration; nullopt when no message was read.
    std::optional<RegistrationStore::Companion> companion();
    // The registration was stored or dropped: the next one starts without a message.
    void forget();

private:
    // The partner whose e-mail address is the sender's, or a new one the user agrees to add; empty
    // when there is none.
    QString partnerFor(const QString& matched, const QString& name, const QString& address);
    // Every file of the message into the stored files, or none of them.
    bool storeFiles(const mail::MailFields& fields);
    void tellRegistered(const std::string& book, const std::string& number);

    data::DataModule& m_data;
    RegistrationPanel& m_panel;
    dbf::Table& m_storedFiles;
    std::optional<std::string> m_key;
    std::string m_messageId;
};

} // namespace registration
