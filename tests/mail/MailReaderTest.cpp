/*
 * Checks how raw message bytes become the fields the registration dialog shows. Each Case holds a
 * message built with MailSamples and what must come out of it. MailCaseTest runs MailReader::read,
 * then MailIntake::fields with the fixed partner list and arrival modes, and compares title,
 * partner, date, mode, description and files; the first file is always the message itself.
 * Separate tests cover bytes that are no message, a mode list without an e-mail value,
 * AttachmentName's cleaning rules and HtmlText's plain-text conversion.
 */
#include "MailSamples.h"

#include "mail/AttachmentName.h"
#include "mail/HtmlText.h"
#include "mail/MailIntake.h"
#include "mail/MailReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using MailSamples::base64;
using MailSamples::encodedWord;
using MailSamples::inCharset;
using MailSamples::quotedPrintable;

// The explicit length keeps the bytes after the embedded zero byte, which the attachment case
// expects back unchanged.
const std::string PdfBytes = std::string("%PDF-1.4\n\x00\x01\xFF\xFE binary \r\n tail", 31);

// One message and what the intake must give for it. The name serves as the test instance name and
// as what gtest prints for the parameter.
struct Case
{
    const char* name;
    std::string raw;
    // What the dialog must show.
    std::string title;
    // Stays empty when no partner address matches the sender.
    std::string partner; // with the partners below
    // Is an empty optional when the Date header is missing or cannot be read.
    std::optional<std::string> date;
    std::string description;
    // Stored files after the message itself: name and exact bytes.
    std::vector<std::pair<std::string, std::string>> attachments;
};

// gtest calls PrintTo when it prints a parameter, so a failure shows the case name rather than a
// dump of the message bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// The first partner has two addresses separated by "; ", and one case matches it through the
// second address. The second partner's address is stored in mixed case, while its case writes it
// in lower case.
const std::vector<mail::MailIntake::Partner> Partners = {
    {"Kovács és Társa Kft.", "iroda@kovacs.hu; titkarsag@kovacs.hu"},
    {"Szélmalom Bt.", "Info@Szelmalom.hu"},
};
// "E-mail" is in this list, so every case expects it as the arrival mode. MailIntakeTest below
// leaves it out.
const std::vector<std::string> ArrivalModes = {"Posta", "Futár", "E-mail", "Fax"};

std::string headers(const std::string& subject, const std::string& from,
                    const std::string& date = "Date: Tue, 05 Mar 2024 23:30:00 -0800\r\n")
{
    // The Message-ID comes from std::hash of subject and sender, so it differs between cases
    // within one run; its exact value depends on the standard library. An empty date argument
    // leaves the Date header out. The default date is 23:30 at -0800, which is 07:30 UTC on the
    // next day, yet every case expects the header's own day.
    return "From: " + from + "\r\nTo: iktato@hivatal.hu\r\nSubject: " + subject + "\r\n" + date +
           "Message-ID: <" + std::to_string(std::hash<std::string>{}(subject + from)) +
           "@test.example>\r\nMIME-Version: 1.0\r\n";
}

std::vector<Case> cases()
{
    const std::string hungarian = "Árvíztűrő tükörfúrógép";
    std::vector<Case> all;
    // Quoted, the long body line passes 76 characters, so quotedPrintable inserts soft breaks that
    // the reader must join. The trailing newline is absent from the description. The upper-case
    // sender address still matches the first partner.
    all.push_back(
        {"Utf8QuotedPrintable",
         headers(encodedWord(hungarian, "UTF-8", 'Q'), "Kovács Iroda <IRODA@kovacs.hu>") +
             "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: "
             "quoted-printable\r\n\r\n" +
             quotedPrintable(
                 "Tisztelt Hivatal!\nMellékelten küldjük a kérelmet, amely hosszú sorban érkezik, "
                 "hogy a puha sortörés is próbára kerüljön.\n"),
         hungarian,
         "Kovács és Társa Kft.",
         "2024.03.05",
         "Tisztelt Hivatal!\nMellékelten küldjük a kérelmet, amely hosszú sorban érkezik, hogy a puha "
         "sortörés is próbára kerüljön.",
         {}});
    // The subject is B-encoded, the display name Q-encoded, and the base64 body is in ISO-8859-2.
    // The sender matches the second partner's mixed-case address.
    all.push_back(
        {"Iso88592Base64",
         headers(encodedWord("Őszi ülésrend", "ISO-8859-2", 'B'),
                 encodedWord("Szél Ödön", "ISO-8859-2", 'Q') + " <info@szelmalom.hu>") +
             "Content-Type: text/plain; charset=ISO-8859-2\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             base64(inCharset("Az ülés őszre marad.\n", "ISO-8859-2")),
         "Őszi ülésrend",
         "Szélmalom Bt.",
         "2024.03.05",
         "Az ülés őszre marad.",
         {}});
    // The body is raw 8-bit windows-1250 with a CRLF line end. The sender matches no partner, so
    // the partner stays empty.
    all.push_back(
        {"Windows1250QuotedWordAndEightBitBody",
         headers(encodedWord("Tűzvédelmi szemle – értesítés", "windows-1250", 'Q'),
                 "ismeretlen@example.org") +
             "Content-Type: text/plain; charset=windows-1250\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
             inCharset("Őrült árvíz „idézet” után.\r\n", "windows-1250"),
         "Tűzvédelmi szemle – értesítés",
         "",
         "2024.03.05",
         "Őrült árvíz „idézet” után.",
         {}});
    // The HTML part comes first and the plain part second, yet the plain text is expected. The
    // sender matches the first partner through its second address.
    all.push_back({"AlternativePrefersPlainText",
                   headers("Alternatives", "titkarsag@kovacs.hu") +
                       "Content-Type: multipart/alternative; boundary=\"alt\"\r\n\r\n--alt\r\n"
                       "Content-Type: text/html; charset=UTF-8\r\n\r\n<p>HTML változat</p>\r\n--alt\r\n"
                       "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                       "Sima szöveg\r\n--alt--\r\n",
                   "Alternatives",
                   "Kovács és Társa Kft.",
                   "2024.03.05",
                   "Sima szöveg",
                   {}});
    // The contents of style and script are dropped, and named and numeric character references are
    // decoded. A paragraph end gives a blank line and <br> a single line break.
    all.push_back(
        {"HtmlOnlyGivesItsText",
         headers("HTML", "a@b.hu") +
             "Content-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
             quotedPrintable("<html><head><style>p{color:red}</style></head><body><p>Első&nbsp;bekezdés "
                             "&amp; &#337;&#x171;</p><div>Második<br>sor</div><script>x()</script>"
                             "</body></html>"),
         "HTML",
         "",
         "2024.03.05",
         "Első bekezdés & őű\n\nMásodik\nsor",
         {}});
    // base64 ends its output with CRLF, so the last two characters are cut to keep the encoded
    // word on one line. The outer message has no text part of its own, so the description comes
    // from the forwarded message, which also becomes a second file.
    all.push_back({"ForwardedMessageIsKeptWholeAndGivesTheBody",
                   headers("Fwd: Ajánlat", "a@b.hu") +
                       "Content-Type: multipart/mixed; boundary=\"out\"\r\n\r\n--out\r\n"
                       "Content-Type: message/rfc822\r\n\r\n"
                       "From: elso@c.hu\r\nSubject: =?UTF-8?B?" +
                       base64("Ajánlat").substr(0, base64("Ajánlat").size() - 2) +
                       "?=\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\nAz eredeti ajánlat szövege.\r\n"
                       "--out--\r\n",
                   "Fwd: Ajánlat",
                   "",
                   "2024.03.05",
                   "Az eredeti ajánlat szövege.",
                   {}});
    // The first name is RFC 2231 percent-encoded UTF-8. The second is a B-encoded word with a
    // parent path inside a quoted filename, and the third is a reserved device name. The last part
    // has no name at all and gets a generated one ending in png. The CON.txt part has no transfer
    // encoding and carries its text as raw UTF-8.
    all.push_back(
        {"AttachmentNamesDecodedAndMadeSafe",
         headers("Mellékletek", "a@b.hu") +
             "Content-Type: multipart/mixed; boundary=\"mix\"\r\n\r\n--mix\r\n"
             "Content-Type: text/plain; charset=UTF-8\r\n\r\nLásd a mellékleteket.\r\n--mix\r\n"
             "Content-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n"
             "Content-Disposition: attachment; filename*=UTF-8''%C3%A1rlista%20%C5%91sz.pdf\r\n\r\n" +
             base64(PdfBytes) +
             "--mix\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
             "Content-Disposition: attachment; filename=\"" +
             encodedWord("../../etc/Számla.xml", "ISO-8859-2", 'B') + "\"\r\n\r\n" + base64("<szamla/>") +
             "--mix\r\nContent-Type: text/plain\r\nContent-Disposition: attachment; "
             "filename=\"CON.txt\"\r\n\r\n"
             "eszköz\r\n--mix\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             base64("PNG bytes") + "--mix--\r\n",
         "Mellékletek",
         "",
         "2024.03.05",
         "Lásd a mellékleteket.",
         {{"árlista ősz.pdf", PdfBytes},
          {"Számla.xml", "<szamla/>"},
          {"_CON.txt", "eszköz"},
          {"melléklet-4.png", "PNG bytes"}}});
    // The blank line that starts the body comes from this string, because headers ends with its
    // last header line.
    all.push_back({"MissingDate",
                   headers("Nincs dátum", "a@b.hu", "") + "\r\nSzöveg\r\n",
                   "Nincs dátum",
                   "",
                   std::nullopt,
                   "Szöveg",
                   {}});
    // An unreadable Date header gives no date rather than a failed read.
    all.push_back({"MalformedDate",
                   headers("Rossz dátum", "a@b.hu", "Date: tegnap délután\r\n") + "\r\nSzöveg\r\n",
                   "Rossz dátum",
                   "",
                   std::nullopt,
                   "Szöveg",
                   {}});
    return all;
}

class MailCaseTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(MailCaseTest, FieldsAndFilesTheDialogShows)
{
    const Case& c = GetParam();
    std::string error;
    const auto message = mail::MailReader::read(c.raw, error);
    ASSERT_TRUE(message) << error;
    // The whole raw message is passed in, so the first file must equal it byte for byte under the
    // given name.
    const mail::MailFields fields =
        mail::MailIntake::fields(*message, c.raw, "level.eml", Partners, ArrivalModes);
    EXPECT_EQ(fields.title, c.title);
    EXPECT_EQ(fields.partner, c.partner);
    EXPECT_EQ(fields.arrivalDate, c.date);
    EXPECT_EQ(fields.arrivalMode, "E-mail");
    EXPECT_EQ(fields.description, c.description);
    ASSERT_GE(fields.files.size(), 1u);
    EXPECT_EQ(fields.files[0].name, "level.eml");
    EXPECT_EQ(fields.files[0].bytes, c.raw);
    if (std::string_view(c.name) == "ForwardedMessageIsKeptWholeAndGivesTheBody") {
        // The forwarded message is one file of its own, named after its subject, readable again.
        ASSERT_EQ(fields.files.size(), 2u);
        EXPECT_EQ(fields.files[1].name, "Ajánlat.eml");
        const auto inner = mail::MailReader::read(fields.files[1].bytes, error);
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->subject, "Ajánlat");
        return;
    }
    // In the other cases the files after the message follow the order of the attachment parts, and
    // their bytes are compared exactly.
    ASSERT_EQ(fields.files.size(), c.attachments.size() + 1);
    for (size_t i = 0; i < c.attachments.size(); ++i) {
        EXPECT_EQ(fields.files[i + 1].name, c.attachments[i].first);
        EXPECT_TRUE(fields.files[i + 1].bytes == c.attachments[i].second) << c.attachments[i].first;
    }
}

// The case name becomes the instance name, so each name must stay a valid gtest name made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Messages, MailCaseTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(MailReaderTest, BytesThatAreNoMessageAreRefused)
{
    std::string error;
    // Both the empty input and bytes starting with a PNG signature are refused. Only the second
    // call's error text is checked for being non-empty.
    EXPECT_FALSE(mail::MailReader::read("", error));
    EXPECT_FALSE(mail::MailReader::read("\x89PNG\r\n\x1a\n binary", error));
    EXPECT_FALSE(error.empty());
}

TEST(MailIntakeTest, WithoutAnEmailValueTheArrivalWayStaysEmpty)
{
    std::string error;
    const std::string raw = headers("x", "a@b.hu") + "\r\ny\r\n";
    // No partner list is given, and no mode named "E-mail". The result of read is dereferenced
    // without a check, so these headers must parse.
    const auto fields =
        mail::MailIntake::fields(*mail::MailReader::read(raw, error), raw, "", {}, {"Posta", "Fax"});
    EXPECT_EQ(fields.arrivalMode, "");
    // Without a file name the subject names the message.
    EXPECT_EQ(fields.files[0].name, "x.eml");
}

TEST(AttachmentNameTest, OutsideNamesNeverChooseWhereAFileGoes)
{
    const struct
    {
        const char* given;
        const char* safe;
    } cases[] = {
        {"../../etc/passwd", "passwd"},
        {"C:\\Windows\\system32\\evil.dll", "evil.dll"},
        {"..", "tartalék.bin"},
        {"...", "tartalék.bin"},
        {"", "tartalék.bin"},
        {" .rejtett. ", "rejtett"},
        {"nul", "_nul"},
        {"com1.txt", "_com1.txt"},
        {"COM10.txt", "COM10.txt"},
        {"a<b>c:d|e?f*g\"h.txt", "a_b_c_d_e_f_g_h.txt"},
        {"sor\ttörés\n.txt", "sor_törés_.txt"},
        {"日本語.pdf", "___.pdf"},
        {"Őszi ülés.docx", "Őszi ülés.docx"},
    };
    // safe(given, fallback, limit) keeps only the last path component, whether separated by / or
    // \, and trims spaces and dots at both ends. It uses the fallback when nothing is left. It
    // prefixes reserved device names with an underscore, in any letter case and with or without an
    // extension, but COM10 is not one of them. Each forbidden or control character becomes one
    // underscore. The three characters that are not kept give three underscores, one per character
    // rather than one per UTF-8 byte, which would be nine.
    for (const auto& c : cases)
        EXPECT_EQ(mail::AttachmentName::safe(c.given, "tartalék.bin", 100), c.safe) << c.given;
    // A long name keeps its extension and never ends in half a character.
    const std::string longName = std::string(120, 'x') + "ő.pdf";
    // Both results are 100 characters long. The first is 94 + 2 + 4: the third two-byte letter is
    // dropped whole. The second is 96 + 4: the letter before the extension goes as well.
    EXPECT_EQ(mail::AttachmentName::safe(std::string(94, 'a') + "őőő.pdf", "x", 100),
              std::string(94, 'a') + "őő.pdf");
    EXPECT_EQ(mail::AttachmentName::safe(longName, "x", 100), std::string(96, 'x') + ".pdf");
}

TEST(HtmlTextTest, CommentsUnknownReferencesAndUnclosedTags)
{
    // The comment disappears together with the tag inside it, an unknown reference stays as
    // written, a numeric reference is decoded and the unclosed tag at the end is dropped. Script
    // content goes even with upper-case tag names and a tag inside a quoted string.
    EXPECT_EQ(mail::HtmlText::toPlain("a<!-- rejtett <p> -->b &nosuch; c&#65;<p"), "ab &nosuch; cA");
    EXPECT_EQ(mail::HtmlText::toPlain("<SCRIPT>var a = '<p>';</SCRIPT>Látható"), "Látható");
}

} // namespace
