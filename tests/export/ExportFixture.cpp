/*
 * Runs each export test against a freshly started program in a temporary folder with the book
 * "ADO" chosen. SetUp installs the scripted services globally and starts the program. It then
 * clears the services' record, so boxes() returns only the message boxes a test itself causes. The
 * add helpers append records through a table's append, set and post steps and stop the test at the
 * first failing step. The read helpers return an exported file either as raw bytes or as text
 * converted by an outside iconv process.
 */
#include "ExportFixture.h"

#include "../BookProgram.h"

#include "registration/RegistrationNumbering.h"

#include <QFile>
#include <QProcess>

void ExportFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ui::setServices(&m_services);
    startWithBook(m_data, m_dir.path(), m_host);
    // startWithBook reports its failures as gtest assertions, so after a fatal one SetUp stops
    // here and does not touch a program that never started.
    if (HasFatalFailure()) return;
    m_services.clearRecord();
}

void ExportFixture::TearDown()
{
    // The data module is released while the services are still installed, which reverses the order
    // SetUp set them up in.
    m_data.reset();
    ui::setServices(nullptr);
}

QStringList ExportFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + u'|' + box.text;
    return out;
}

void ExportFixture::add(const char* tableObject, Fields fields)
{
    dbf::Table& t = table(tableObject);
    ASSERT_TRUE(t.append().isOk());
    for (const auto& [field, value] : fields) {
        const std::string_view v(value);
        // The field's type is looked up by its index. For a logical field, "T" sets true and any
        // other value sets false.
        if (t.fields()[size_t(t.fieldIndex(field))].type == dbf::FieldType::Logical)
            ASSERT_TRUE(t.setLogical(field, v == "T").isOk()) << field;
        else
            ASSERT_TRUE(t.setText(field, v).isOk()) << field;
    }
    ASSERT_TRUE(t.post().isOk());
}

QString ExportFixture::number(int main)
{
    // The main number goes into book "ADO" with sub number 0 and suffix "2009". These are the same
    // parts addRegistration writes into ELOT, FOSZ, ALSZ and UTOT, so ISZ agrees with them.
    return registration::RegistrationNumbering::format(QStringLiteral("ADO"), main, 0,
                                                       QStringLiteral("2009"));
}

void ExportFixture::addRegistration(int main, Fields fields)
{
    const std::string isz = number(main).toStdString();
    const std::string fosz = std::to_string(main);
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.append().isOk());
    ASSERT_TRUE(ikt.setText("ISZ", isz).isOk());
    ASSERT_TRUE(ikt.setText("ELOT", "ADO").isOk());
    ASSERT_TRUE(ikt.setText("FOSZ", fosz).isOk());
    ASSERT_TRUE(ikt.setText("ALSZ", "0").isOk());
    ASSERT_TRUE(ikt.setText("UTOT", "2009").isOk());
    for (const auto& [field, value] : fields) {
        const std::string_view v(value);
        if (std::string_view(field) == "SVE" || std::string_view(field) == "STORNO")
            ASSERT_TRUE(ikt.setLogical(field, v == "T").isOk());
        else
            ASSERT_TRUE(ikt.setText(field, v).isOk()) << field;
    }
    ASSERT_TRUE(ikt.post().isOk());
}

QString ExportFixture::fromCp1250(const QString& file)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1250"),
                                          QStringLiteral("-t"), QStringLiteral("UTF-8"), file});
    // If iconv does not finish within 30000 ms or exits non-zero, a marker string comes back, so
    // the comparison fails visibly instead of the test hanging.
    if (!iconv.waitForFinished(30000) || iconv.exitCode() != 0) return QStringLiteral("<iconv failed>");
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

QByteArray ExportFixture::bytes(const QString& file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
