/*
 * Shows, without writing anything, what a registration would take from one mail message. readMail
 * reads and parses the file, then uses rowsOf to look up partners, arrival ways and earlier
 * registrations in the program tables of the folder, and hands all of it to MailIntake. The report
 * goes to out. Refusals (a stored file over the limit, or a message registered already) set exit
 * status 1, while usage, read and parse errors stop with 2 before any table is opened.
 */
#include "Arguments.h"
#include "Commands.h"

#include <data/BookLayout.h>
#include <data/TableCatalogue.h>
#include <dbf/ReadOnlyTable.h>
#include <mail/MailIntake.h>
#include <mail/MailReader.h>
#include <mail/MessageIdRegister.h>
#include <mail/Sha256.h>

#include <dbf/Table.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace Commands {

namespace {

// The visible records of a program table of dir, field by field; nothing when the table is not
// there (a folder that is no program directory matches no partner).
std::vector<std::vector<std::string>> rowsOf(const std::string& dir, const char* objectName,
                                             const std::vector<const char*>& fields)
{
    std::vector<std::vector<std::string>> rows;
    const std::string path =
        (std::filesystem::path(dir) / data::TableCatalogue::find(objectName)->fileName).string();
    if (!std::filesystem::exists(path)) return rows;
    dbf::ReadOnlyTable table;
    std::vector<dbf::RecNo> records;
    if (!table.open(path) || !table.rows(records)) return rows;
    // Column positions are looked up by name once, not per record. A field the table lacks keeps
    // -1 and gives an empty string in every row, so each row has exactly fields.size() values and
    // callers can index it by position.
    std::vector<int> indexes;
    for (const char* field : fields) {
        int index = -1;
        for (size_t i = 0; i < table.fields().size(); ++i)
            if (table.fields()[i].name == field) index = int(i);
        indexes.push_back(index);
    }
    for (dbf::RecNo recno : records) {
        std::vector<std::string> row;
        for (int index : indexes) {
            std::string value;
            if (index >= 0) table.appendText(recno, index, value);
            row.push_back(value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Where the program has registered this message already; nullopt when nowhere (or no table).
std::optional<mail::MessageIdRegister::Registered> registeredAs(const std::string& dir,
                                                                const std::string& key)
{
    // The first record whose key column equals the message key wins. row[1] and row[2] exist
    // because rowsOf gives one value per requested field.
    for (const auto& row : rowsOf(dir, "tbl_Email", {"KULCS", "KONYV", "ISZ"}))
        if (row[0] == key) return mail::MessageIdRegister::Registered{row[1], row[2]};
    return std::nullopt;
}

} // namespace

int readMail(const std::vector<std::string>& words, std::ostream& out, std::ostream& err)
{
    Arguments args;
    if (!args.parse(words, {"--dir"}, {}) || args.positional().size() != 1) {
        err << "parvela-tables read-mail: "
            << (args.error().empty() ? "expected one message file (see parvela-tables help)" : args.error())
            << "\n";
        return Failure;
    }
    const std::string& path = args.positional()[0];
    const std::string dir = args.value("--dir", ".");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    // A file that cannot be opened leaves this stream failed from its constructor, so it is caught
    // here before any parsing.
    if (!file) {
        err << "parvela-tables read-mail: " << path << ": cannot be read\n";
        return Failure;
    }
    const std::string raw = content.str();
    std::string error;
    const std::optional<mail::MailMessage> message = mail::MailReader::read(raw, error);
    if (!message) {
        err << "parvela-tables read-mail: " << path << ": " << error << "\n";
        return Failure;
    }
    // This command only looks, so a restore cut short in dir stops it here instead of being
    // undone.
    if (!readyForTables(dir, false, err)) return Failure;

    std::vector<mail::MailIntake::Partner> partners;
    for (const auto& row : rowsOf(dir, "tbl_T_Partner", {"NEV", "EMAIL"}))
        partners.push_back({row[0], row[1]});
    std::vector<std::string> modes;
    for (const auto& row : rowsOf(dir, "tbl_T_Erkmod", {"ERKMOD"}))
        modes.push_back(row[0]);
    const mail::MailFields fields = mail::MailIntake::fields(
        *message, raw, std::filesystem::path(path).filename().string(), partners, modes);

    out << "Title: " << fields.title << "\n";
    // There are three cases. Either a known partner was matched, or none matched but the sender
    // has an address, which would be offered as a new partner, or there is no sender address at
    // all, which gives an empty line.
    if (!fields.partner.empty())
        out << "Partner: " << fields.partner << "\n";
    else if (!fields.senderAddress.empty())
        out << "Partner: (new partner offered: " << fields.senderName << " <" << fields.senderAddress
            << ">)\n";
    else
        out << "Partner:\n";
    out << "Arrival date: " << fields.arrivalDate.value_or("(none in the message; today's date)") << "\n"
        << "Arrival way: " << fields.arrivalMode << "\n"
        << "Message-ID: " << message->messageId << "\n"
        << "Description:\n";
    // Each description line is indented by two spaces so that a text of several lines stays under
    // its heading.
    std::istringstream body(fields.description);
    for (std::string line; std::getline(body, line);)
        out << "  " << line << "\n";
    out << "Files: " << fields.files.size() << "\n";
    // One tab-separated line per stored file: name, byte count and SHA-256 in hex.
    for (const mail::StoredMailFile& stored : fields.files)
        out << "  " << stored.name << "\t" << stored.bytes.size() << "\t" << mail::Sha256::hex(stored.bytes)
            << "\n";

    // Both checks run even when the first refuses, so every reason is printed; either one makes
    // the status 1.
    int status = Success;
    if (const mail::StoredMailFile* big =
            mail::MailIntake::oversized(fields, data::BookLayout::StoredFileLimit)) {
        out << "Refused: " << big->name << " is larger than the stored-file limit of "
            << data::BookLayout::StoredFileLimit << " bytes\n";
        status = ProblemsFound;
    }
    if (const auto registered = registeredAs(dir, mail::MessageIdRegister::keyOf(*message, raw))) {
        out << "Refused: registered already as " << registered->number << " in book " << registered->book
            << "\n";
        status = ProblemsFound;
    }
    return status;
}

} // namespace Commands
