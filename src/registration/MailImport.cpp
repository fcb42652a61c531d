/*
 * Turns one e-mail file into a new registration's fields. read() checks the message's size, parses
 * it, looks up its key in tbl_Email, checks then stores every attached file in one batch, and only
 * then fills the panel's editors. The key and message id stay in m_key and m_messageId until
 * companion() gives the store a check and a write for tbl_Email; forget() drops them so the next
 * registration starts clean. Matching the sender may append a partner to tbl_T_Partner after the
 * user agrees.
 */
#include "MailImport.h"

#include "AttachedFiles.h"
#include "RegistrationPanel.h"

#include "data/DataModule.h"
#include "data/StorableText.h"
#include "dbf/Table.h"
#include "mail/MailIntake.h"
#include "mail/MailReader.h"
#include "mail/MessageIdRegister.h"
#include "ui/EngineError.h"
#include "ui/LookupCombo.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace registration {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("registration::MailImport", text);
}

// The size is passed explicitly, so text holding a zero byte is not cut short.
QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The visible rows of a master table, read without moving its cursor (a dialog may be showing it).
std::vector<mail::MailIntake::Partner> partnersOf(const dbf::Table& partners)
{
    const int name = partners.fieldIndex("NEV");
    const int email = partners.fieldIndex("EMAIL");
    std::vector<mail::MailIntake::Partner> result;
    for (int64_t row = 0; row < partners.recordCount(); ++row) {
        const dbf::RecNo recno = partners.recordAt(row);
        result.push_back({partners.textAt(recno, name), partners.textAt(recno, email)});
    }
    return result;
}

// One string per visible row of the code list, in table order; duplicates are kept as they are.
std::vector<std::string> valuesOf(const dbf::Table& codeList, const char* field)
{
    const int index = codeList.fieldIndex(field);
    std::vector<std::string> result;
    for (int64_t row = 0; row < codeList.recordCount(); ++row)
        result.push_back(codeList.textAt(codeList.recordAt(row), index));
    return result;
}

} // namespace

MailImport::MailImport(data::DataModule& data, RegistrationPanel& panel, dbf::Table& storedFiles)
    : m_data(data), m_panel(panel), m_storedFiles(storedFiles)
{
}

bool MailImport::read(const QString& path)
{
    // m_key is set only at the end of a successful read, so a second message is refused until
    // forget() runs.
    if (m_key) {
        ui::services().message(tr("Figyelem:"), tr("Ehhez az iktatáshoz már be van olvasva egy e-mail !!!"));
        return false;
    }
    const QFileInfo info(path);
    // The message itself is stored too: one above the limit is refused before it is read at all.
    if (!AttachedFiles::mayStore(m_storedFiles, info.fileName(), info.size(), path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::services().message(
            tr("Hiba történt:"),
            QStringLiteral("%1: %2 !!!").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    const QByteArray raw = file.readAll();
    // bytes borrows raw's buffer; raw must stay alive for as long as keyOf and fields below read
    // it.
    const std::string_view bytes(raw.constData(), size_t(raw.size()));
    std::string error;
    const std::optional<mail::MailMessage> message = mail::MailReader::read(bytes, error);
    if (!message) {
        ui::services().message(
            tr("Hiba történt:"),
            tr("A fájl nem olvasható e-mail üzenetként: %1 !!!").arg(QDir::toNativeSeparators(path)));
        return false;
    }

    dbf::Table& emails = m_data.table("tbl_Email");
    // The key comes from the parsed message and its raw bytes; the same key is written later by
    // companion(), so lookup and record agree.
    const std::string key = mail::MessageIdRegister::keyOf(*message, bytes);
    std::optional<mail::MessageIdRegister::Registered> registered;
    // A failing lookup is an engine error and stops here; a key that is simply unknown leaves
    // registered empty.
    if (const dbf::Result found = mail::MessageIdRegister(emails).find(key, registered); !found) {
        ui::showEngineError(found, tr("Hiba történt:"));
        return false;
    }
    // Already registered: the user is told where, and nothing is filled or stored.
    if (registered) {
        tellRegistered(registered->book, registered->number);
        return false;
    }

    // The partner and the arrival way are chosen among the visible rows of these two lists.
    const mail::MailFields fields = mail::MailIntake::fields(
        *message, bytes, utf8(info.fileName()), partnersOf(m_data.table("tbl_T_Partner")),
        valuesOf(m_data.table("tbl_T_Erkmod"), "ERKMOD"));
    // Every file is checked before the first is stored, so a refused one leaves nothing behind.
    for (const mail::StoredMailFile& stored : fields.files)
        if (!AttachedFiles::mayStore(m_storedFiles, fromUtf8(stored.name), qint64(stored.bytes.size()),
                                     fromUtf8(stored.name)))
            return false;
    // Files are stored before any editor is filled, so a failed batch leaves the panel as it was.
    if (!storeFiles(fields)) return false;

    qobject_cast<QLineEdit*>(m_panel.editor("CIM"))->setText(fromUtf8(fields.title));
    // partnerFor may append a partner, so the lists are read again afterwards, before the combo is
    // set to that partner.
    const QString partner =
        partnerFor(fromUtf8(fields.partner), fromUtf8(fields.senderName), fromUtf8(fields.senderAddress));
    m_panel.refreshLists();
    qobject_cast<ui::LookupCombo*>(m_panel.editor("PARTNER"))->setCurrentValue(partner);
    if (fields.arrivalDate)
        qobject_cast<QDateEdit*>(m_panel.editor("ERKDAT"))
            ->setDate(QDate::fromString(fromUtf8(*fields.arrivalDate), QStringLiteral("yyyy.MM.dd")));
    if (!fields.arrivalMode.empty())
        qobject_cast<ui::LookupCombo*>(m_panel.editor("ERKMOD"))
            ->setCurrentValue(fromUtf8(fields.arrivalMode));
    qobject_cast<QPlainTextEdit*>(m_panel.editor("LEIR"))->setPlainText(fromUtf8(fields.description));
    // Set last: any earlier return leaves no key, so the same file can be read again.
    m_key = key;
    m_messageId = message->messageId;
    return true;
}

bool MailImport::storeFiles(const mail::MailFields& fields)
{
    // One batch: a file the table refuses halfway takes the ones before it back out.
    if (const dbf::Result begun = m_storedFiles.beginBatch(); !begun) {
        ui::showEngineError(begun, tr("Hiba történt:"));
        return false;
    }
    // Stops at the first file the table refuses; the rows added before it are rolled back.
    for (const mail::StoredMailFile& stored : fields.files) {
        const QByteArray bytes(stored.bytes.data(), qsizetype(stored.bytes.size()));
        if (!AttachedFiles::addStoredBytes(fromUtf8(stored.name), bytes, m_storedFiles)) {
            dbf::ignoreResult(m_storedFiles.rollbackBatch(), "the failure was told; dropping the rows added");
            return false;
        }
    }
    if (const dbf::Result committed = m_storedFiles.commitBatch(); !committed) {
        // A failed commit still has the batch's rows in place, so they are rolled back before the
        // error is shown.
        dbf::ignoreResult(m_storedFiles.rollbackBatch(), "the failure is told next; dropping the rows added");
        ui::showEngineError(committed, tr("Hiba történt:"));
        return false;
    }
    return true;
}

QString MailImport::partnerFor(const QString& matched, const QString& name, const QString& address)
{
    // A matched partner wins; without a sender address there is nothing to add, and matched,
    // possibly empty, is returned.
    if (!matched.isEmpty() || address.isEmpty()) return matched;
    const QString partnerName = name.isEmpty() ? address : name;
    if (!ui::services().ask(
            tr("Figyelem:"),
            tr("A feladó (%1 <%2>) nem szerepel a partnerek között. Felveszi új partnerként ?")
                .arg(partnerName, address)))
        return {};
    dbf::Table& partners = m_data.table("tbl_T_Partner");
    // Each value is checked against the declared length of its partner field; only Problem::None
    // counts as fitting.
    const auto fits = [&partners](const char* field, const QString& value) {
        const int index = partners.fieldIndex(field);
        return data::StorableText::check(value, partners.fields()[size_t(index)].length) ==
               data::StorableText::Problem::None;
    };
    if (!fits("NEV", partnerName) || !fits("EMAIL", address)) {
        ui::services().message(
            tr("Figyelem:"),
            tr("A feladó neve vagy e-mail címe nem tárolható a partnerek között: %1 !!!").arg(partnerName));
        return {};
    }
    // Each step runs only after the one before succeeded; any failure cancels the append, so no
    // half-filled partner row stays.
    dbf::Result result = partners.append();
    if (result) result = partners.setText("NEV", utf8(partnerName));
    if (result) result = partners.setText("EMAIL", utf8(address));
    if (result) result = partners.post();
    if (!result) {
        dbf::ignoreResult(partners.cancel(), "the failure is told next; the new partner is dropped");
        ui::showEngineError(result, tr("Hiba történt:"));
        return {};
    }
    // The name is returned because the partner combo is set by this value.
    return partnerName;
}

void MailImport::tellRegistered(const std::string& book, const std::string& number)
{
    ui::services().message(tr("Figyelem:"),
                           tr("Ez az e-mail már iktatva van: %1 (%2)").arg(fromUtf8(number), fromUtf8(book)));
}

// The lambdas hold copies of the key and the message id, so a later forget() does not change what
// a pending store writes.
std::optional<RegistrationStore::Companion> MailImport::companion()
{
    if (!m_key) return std::nullopt;
    dbf::Table* table = &m_data.table("tbl_Email");
    const std::string key = *m_key;
    const std::string messageId = m_messageId;
    RegistrationStore::Companion companion;
    companion.table = table;
    // Checked again when the registration is stored, since tbl_Email may have gained this key
    // after read().
    companion.admit = [this, table, key] {
        std::optional<mail::MessageIdRegister::Registered> registered;
        if (const dbf::Result found = mail::MessageIdRegister(*table).find(key, registered); !found) {
            ui::showEngineError(found, tr("Hiba történt:"));
            return false;
        }
        if (registered) tellRegistered(registered->book, registered->number);
        // Admitted only when the key is still unregistered; a registered one has been told to the
        // user.
        return !registered;
    };
    // Records the key and message id with the book and the number the registration got.
    companion.write = [table, key, messageId](const QString& bookId, const QString& number) {
        return mail::MessageIdRegister(*table).record(key, messageId, utf8(bookId), utf8(number));
    };
    return companion;
}

void MailImport::forget()
{
    m_key.reset();
    m_messageId.clear();
}

} // namespace registration
