/*
 * Drives the registration dialog end to end with mail messages written as .eml files into the
 * fixture's folder. SetUp adds one partner with a known address, builds the dialog through
 * registerCommands and shows it. Each test then brings a message in by a drop, by the mail button,
 * by readMail or by the read-mail command, and reads back what the editors show. storeWithNumber
 * numbers and stores the registration, after which storedFiles and registeredMessages read the
 * tbl_Ikt_Ball and tbl_Email tables directly to check what was written. The fixture records the
 * message boxes, and the tests check them through boxes().
 */
#include "MailSamples.h"
#include "RegistrationFixture.h"

#include "Commands.h"
#include "registration/RegistrationDialog.h"
#include "registration/RegistrationDialogs.h"
#include "registration/RegistrationPanel.h"
#include "ui/LookupCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

#include <functional>
#include <map>
#include <sstream>

namespace {

using registration::RegistrationDialog;

// The explicit length keeps every byte after the embedded zero byte, where the plain C-string
// constructor would stop. The attachment must come back unchanged after base64 and storage.
const std::string Attachment = std::string("%PDF-1.7\n\x00\xFF\x1A\r\n\x80 binary end", 27);

// A message from the partner's address with one attachment named in RFC 2231.
std::string message(const std::string& id, const std::string& from = "IRODA@kovacs.hu",
                    const std::string& attachment = Attachment)
{
    // The default sender address differs from the partner's stored address only in letter case, so
    // the first test finds its partner only through a case-insensitive match. The subject is an
    // encoded word, the body is quoted-printable, and the attachment name uses RFC 2231
    // percent-encoding, so every decoder is on the path. MailSamples::base64 ends every line with
    // CRLF, which lets the closing boundary follow it directly.
    return "From: Kovács Iroda <" + from +
           ">\r\nSubject: " + MailSamples::encodedWord("Őszi kérelem", "UTF-8", 'B') +
           "\r\nDate: Mon, 04 Mar 2024 09:15:00 +0100\r\nMessage-ID: <" + id +
           "@kovacs.hu>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
           "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
           MailSamples::quotedPrintable("Kérjük a mellékelt kérelem iktatását.\n") +
           "\r\n--b\r\nContent-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename*=UTF-8''k%C3%A9relem.pdf\r\n\r\n" +
           MailSamples::base64(attachment) + "--b--\r\n";
}

std::string sha256(const std::string& bytes)
{
    // Gives the hex form QByteArray::toHex writes, which is the form the read-mail command prints
    // for each file.
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

class MailImportTest : public RegistrationFixture
{
protected:
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        // The partner's address is the lower-case form of the default sender in message().
        dbf::Table& partners = table("tbl_T_Partner");
        ASSERT_TRUE(partners.append().isOk());
        ASSERT_TRUE(partners.setText("NEV", "Kovács és Társa Kft.").isOk());
        ASSERT_TRUE(partners.setText("EMAIL", "iroda@kovacs.hu").isOk());
        ASSERT_TRUE(partners.post().isOk());
        m_parent = std::make_unique<QWidget>();
        // registerCommands builds the dialog under m_parent and returns it. The book supplier
        // returns m_book on each call, and the other two callbacks do nothing here.
        // prepareForOpening must succeed before the dialog is shown.
        m_dialog = &registration::registerCommands(
            *m_data, [this] { return m_book; }, [](const QString&) {},
            [](const QString&, std::function<void()>) {}, m_parent.get());
        ASSERT_TRUE(m_dialog->prepareForOpening());
        m_dialog->show();
    }
    void TearDown() override
    {
        // Deletes the parent, and with it the dialog built under it, before the fixture's own
        // teardown runs.
        m_parent.reset();
        RegistrationFixture::TearDown();
    }

    QString writeMessage(const QString& name, const std::string& bytes)
    {
        // The file goes into the fixture's temporary folder. Its name is the name the message is
        // later stored and listed under.
        const QString path = m_dir.filePath(name);
        MailSamples::writeFile(path.toStdString(), bytes);
        return path;
    }
    // Drops the file on target: the dialog itself, or one of its editors.
    void drop(const QString& path, QWidget* target = nullptr)
    {
        // The text is set as well as the URL, so a text editor target would have something to
        // take, and the import must still win. The enter event must be accepted because in a real
        // drag a drop only follows an accepted enter. The drop itself is sent unchecked, and each
        // test judges its effect.
        if (!target) target = m_dialog;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        data.setText(path);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }
    QString text(const char* field)
    {
        // Reads an editor according to its widget type. A lookup combo gives its stored value
        // rather than its shown text. A date gives the yyyy.MM.dd form the tests compare. A plain
        // text editor gives its whole text, and anything else is read as a QLineEdit.
        QWidget* editor = m_dialog->panel().editor(field);
        if (auto* combo = qobject_cast<ui::LookupCombo*>(editor)) return combo->currentValue();
        if (auto* date = qobject_cast<QDateEdit*>(editor))
            return date->date().toString(QStringLiteral("yyyy.MM.dd"));
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) return plain->toPlainText();
        return qobject_cast<QLineEdit*>(editor)->text();
    }
    bool storeWithNumber()
    {
        // The number is read right after generateNumber and before store. That way m_stored holds
        // it even when the store fails, and the failure test can look it up.
        m_dialog->generateNumber();
        m_stored = m_dialog->panel().numberField()->text();
        qobject_cast<ui::LookupCombo*>(m_dialog->panel().editor("TIP"))
            ->setCurrentValue(QStringLiteral("Levél"));
        return m_dialog->store();
    }
    // The stored files of a registration by name.
    std::map<std::string, std::string> storedFiles(const QString& number)
    {
        // Walks every physical record by its 1-based record number, skipping deleted rows and rows
        // with other numbers. If a file name occurs twice, the bytes of the later record win.
        std::map<std::string, std::string> files;
        dbf::Table& stored = table("tbl_Ikt_Ball");
        for (int64_t row = 0; row < stored.physicalCount(); ++row) {
            const dbf::RecNo recno = dbf::RecNo(row + 1);
            if (stored.isDeletedAt(recno) ||
                stored.textAt(recno, stored.fieldIndex("ISZ")) != number.toStdString())
                continue;
            std::string bytes;
            EXPECT_TRUE(stored.readMemoAt(recno, stored.fieldIndex("ALL"), bytes).isOk());
            files[stored.textAt(recno, stored.fieldIndex("FILE"))] = bytes;
        }
        return files;
    }
    // tbl_Email's rows as "book number".
    std::vector<std::string> registeredMessages()
    {
        // Gives one entry per physical row in record order, deleted rows included, as book, a
        // space, then number. The tests compare the count and the last entry.
        std::vector<std::string> rows;
        dbf::Table& emails = table("tbl_Email");
        for (int64_t row = 0; row < emails.physicalCount(); ++row)
            rows.push_back(emails.textAt(dbf::RecNo(row + 1), emails.fieldIndex("KONYV")) + " " +
                           emails.textAt(dbf::RecNo(row + 1), emails.fieldIndex("ISZ")));
        return rows;
    }

    std::unique_ptr<QWidget> m_parent;
    RegistrationDialog* m_dialog = nullptr;
    QString m_stored;
};

TEST_F(MailImportTest, ADroppedMessageFillsTheDialogAndIsStoredByteForByte)
{
    // After the drop the temporary file table holds two rows: the message and its attachment.
    // After storing, each is read back and compared byte for byte. The message is stored under the
    // dropped file's name and the attachment under its decoded RFC 2231 name.
    const std::string raw = message("elso");
    drop(writeMessage(QStringLiteral("kérelem.eml"), raw));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(text("CIM"), QStringLiteral("Őszi kérelem"));
    EXPECT_EQ(text("PARTNER"), QStringLiteral("Kovács és Társa Kft."));
    EXPECT_EQ(text("ERKDAT"), QStringLiteral("2024.03.04"));
    EXPECT_EQ(text("ERKMOD"), QStringLiteral("E-mail"));
    EXPECT_EQ(text("LEIR"), QStringLiteral("Kérjük a mellékelt kérelem iktatását."));
    EXPECT_EQ(table("tbl_Ikt_Ball_tmp").recordCount(), 2);

    ASSERT_TRUE(storeWithNumber()) << boxes().join('\n').toStdString();
    const std::map<std::string, std::string> expected{{"kérelem.eml", raw}, {"kérelem.pdf", Attachment}};
    EXPECT_TRUE(storedFiles(m_stored) == expected);
    EXPECT_EQ(registeredMessages(), std::vector<std::string>{"ADO " + m_stored.toStdString()});

    // The same message again, by the button this time: refused with its number, nothing filled.
    m_services.clearRecord();
    // queueFileName answers the next file choice, which the MailButton click opens. The button
    // therefore reads the message already stored, and the refusal names its number and book.
    m_services.queueFileName(m_dir.filePath(QStringLiteral("kérelem.eml")));
    m_dialog->findChild<QAbstractButton*>(QStringLiteral("MailButton"))->click();
    EXPECT_EQ(boxes(),
              QStringList{QStringLiteral("Figyelem: Ez az e-mail már iktatva van: %1 (ADO)").arg(m_stored)});
    EXPECT_EQ(text("CIM"), QString());
    EXPECT_EQ(table("tbl_Ikt_Ball_tmp").recordCount(), 0);
}

TEST_F(MailImportTest, AnAttachmentAboveTheLimitIsRefusedWithNothingFilledOrStored)
{
    // 50 * 1000 * 1000 is 50,000,000 bytes. That is above the 40 MB limit the refusal names
    // whether a megabyte counts 10^6 or 2^20 bytes, since 40 MB is at most 41,943,040. Base64
    // makes the written message about a third larger still.
    std::string big(50 * 1000 * 1000, 'x');
    // Dropped on the title editor, which would otherwise take the file's name as text.
    drop(writeMessage(QStringLiteral("nagy.eml"), message("nagy", "iroda@kovacs.hu", big)),
         m_dialog->panel().editor("CIM"));
    // The only box is the refusal. No editor was filled and no file was kept in the temporary
    // table.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].contains(QStringLiteral("nagyobb a tárolható 40 MB-nál")))
        << boxes()[0].toStdString();
    EXPECT_EQ(text("CIM"), QString());
    EXPECT_EQ(table("tbl_Ikt_Ball_tmp").recordCount(), 0);
}

TEST_F(MailImportTest, AnUnknownSenderIsOfferedAsANewPartner)
{
    // queueAnswer(true) answers yes to the only box, the question about taking the sender as a new
    // partner. The partner field then takes the display name from the From header, and the partner
    // table gains a row keyed by that name that carries the sender's address.
    m_services.queueAnswer(true);
    ASSERT_TRUE(m_dialog->readMail(writeMessage(QStringLiteral("uj.eml"), message("uj", "uj@partner.hu"))));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].contains(QStringLiteral("Felveszi új partnerként ?")));
    EXPECT_EQ(text("PARTNER"), QStringLiteral("Kovács Iroda"));
    dbf::Table& partners = table("tbl_T_Partner");
    ASSERT_TRUE(partners.findKey("Kovács Iroda"));
    EXPECT_EQ(partners.text("EMAIL"), "uj@partner.hu");
}

TEST_F(MailImportTest, TheMessageIsRegisteredWithTheRegistrationOrNotAtAll)
{
    // Every write of the store fails once in turn: the registration and its message row are
    // stored together or neither is, and the retry stores both once.
    int failures = 0;
    // Each round reads a new message under a new file name and Message-ID, arms a fault on the
    // n-th changing file operation, then stores. Worked example: if a store made five changing
    // writes, rounds 1 to 5 would each fail inside the store, and round 6 would get through with
    // its fault landing on the emptying after it.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(m_dialog->readMail(
            writeMessage(QStringLiteral("m%1.eml").arg(n), message("m" + std::to_string(n)))))
            << boxes().join('\n').toStdString();
        const size_t before = registeredMessages().size();
        const int writesBefore = m_fs.changingOperations();
        m_fs.failChangingOperation(n);
        const bool stored = storeWithNumber();
        m_fs.clearFaults();
        // The first store that gets through has passed every write of its own; the failed write
        // fell on the emptying that follows.
        if (stored) {
            // Counted from writesBefore, at least n writes happened in this call, so every write
            // of the store itself passed.
            EXPECT_GE(m_fs.changingOperations() - writesBefore, n);
            EXPECT_EQ(registeredMessages().back(), "ADO " + m_stored.toStdString());
            EXPECT_EQ(storedFiles(m_stored).size(), 2u);
            break;
        }
        ++failures;
        // A failed store must leave no message row and no tbl_Ikt record under the generated
        // number. The retry calls store alone, keeping the same number, and must write the message
        // row once along with both files.
        EXPECT_EQ(registeredMessages().size(), before);
        EXPECT_FALSE(table("tbl_Ikt").findKey(m_stored.toStdString()));
        ASSERT_TRUE(m_dialog->store()) << boxes().join('\n').toStdString();
        EXPECT_EQ(registeredMessages().size(), before + 1);
        EXPECT_EQ(registeredMessages().back(), "ADO " + m_stored.toStdString());
        EXPECT_EQ(storedFiles(m_stored).size(), 2u);
    }
    // More than three failures means the store spans at least four changing writes. A failure at
    // any of them left neither the registration nor its message row behind.
    EXPECT_GT(failures, 3);
}

TEST_F(MailImportTest, ReadMailPrintsWhatTheDialogFillsAndRefuses)
{
    const std::string raw = message("parancs");
    const QString path = writeMessage(QStringLiteral("parancs.eml"), raw);
    // Runs the read-mail command against the dialog's own folder. Standard output goes into
    // printed, standard error must stay empty, and the status is returned to the caller.
    const auto readMail = [&](std::string& printed) {
        std::ostringstream out, err;
        const int status =
            Commands::run({"read-mail", path.toStdString(), "--dir", m_dir.path().toStdString()}, out, err);
        printed = out.str();
        EXPECT_EQ(err.str(), "");
        return status;
    };
    std::string printed;
    EXPECT_EQ(readMail(printed), Commands::Success);
    // Each file line holds the name, a tab, the byte size, a tab, then the SHA-256 hex. The
    // message is listed under its file name and the attachment under its decoded name, two files
    // in all.
    EXPECT_EQ(printed, "Title: Őszi kérelem\n"
                       "Partner: Kovács és Társa Kft.\n"
                       "Arrival date: 2024.03.04\n"
                       "Arrival way: E-mail\n"
                       "Message-ID: parancs@kovacs.hu\n"
                       "Description:\n"
                       "  Kérjük a mellékelt kérelem iktatását.\n"
                       "Files: 2\n"
                       "  parancs.eml\t" +
                           std::to_string(raw.size()) + "\t" + sha256(raw) +
                           "\n"
                           "  kérelem.pdf\t" +
                           std::to_string(Attachment.size()) + "\t" + sha256(Attachment) + "\n");

    // Once the dialog has stored the same message, a second run returns ProblemsFound and ends
    // with a refusal giving the number and the book. The command therefore sees registrations the
    // dialog made in that folder.
    ASSERT_TRUE(m_dialog->readMail(path));
    ASSERT_TRUE(storeWithNumber()) << boxes().join('\n').toStdString();
    EXPECT_EQ(readMail(printed), Commands::ProblemsFound);
    EXPECT_TRUE(
        printed.ends_with("Refused: registered already as " + m_stored.toStdString() + " in book ADO\n"))
        << printed;
}

} // namespace
