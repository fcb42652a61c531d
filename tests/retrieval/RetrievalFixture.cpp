/*
 * Builds and tears down the shared test setup for the retrieval tests, and gives the tests helpers
 * to write rows straight into the tables and read back what the registration table shows. SetUp
 * fixes the scripted date, installs the scripted services for the whole UI and starts the data
 * module with its book. It then clears the services' record, so boxes() lists only what the test
 * itself caused. TearDown releases the data module before it removes the services.
 */
#include "RetrievalFixture.h"

#include "../BookProgram.h"

#include "registration/RegistrationNumbering.h"

void RetrievalFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_services.setToday(QDate(2009, 2, 10));
    ui::setServices(&m_services);
    startWithBook(m_data, m_dir.path(), m_host);
    // An ASSERT that fails inside startWithBook only returns from that helper, so SetUp must check
    // HasFatalFailure itself to stop here.
    if (HasFatalFailure()) return;
    m_services.clearRecord();
}

void RetrievalFixture::TearDown()
{
    // Released while the scripted services are still installed.
    m_data.reset();
    ui::setServices(nullptr);
}

QStringList RetrievalFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + QLatin1Char(' ') + box.text;
    return out;
}

QString RetrievalFixture::number(int main)
{
    // Sub-number 0 and year "2009" are fixed, so only the main number varies; the orphan row in
    // SearchTest is written as "ADO-0000009-0000000-2009" to match number(9).
    return registration::RegistrationNumbering::format(QStringLiteral("ADO"), main, 0,
                                                       QStringLiteral("2009"));
}

void RetrievalFixture::addRegistration(int main, Fields fields)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.append().isOk());
    // ISZ gets the formatted number while ELOT, FOSZ, ALSZ and UTOT get its parts, so the key and
    // the part fields always agree.
    EXPECT_TRUE(ikt.setText("ISZ", number(main).toStdString()).isOk());
    EXPECT_TRUE(ikt.setText("ELOT", "ADO").isOk());
    EXPECT_TRUE(ikt.setInteger("FOSZ", main).isOk());
    EXPECT_TRUE(ikt.setInteger("ALSZ", 0).isOk());
    EXPECT_TRUE(ikt.setText("UTOT", "2009").isOk());
    for (const auto& [field, value] : fields) {
        const std::string_view name(field);
        // These two are logical fields: "T" stores true and any other value stores false; every
        // other field is stored as text.
        if (name == "STORNO" || name == "SVE")
            ASSERT_TRUE(ikt.setLogical(name, std::string_view(value) == "T").isOk());
        else
            ASSERT_TRUE(ikt.setText(name, value).isOk()) << field;
    }
    ASSERT_TRUE(ikt.post().isOk());
}

void RetrievalFixture::addDetail(const char* tableObject, const QString& number, Fields fields)
{
    dbf::Table& detail = table(tableObject);
    ASSERT_TRUE(detail.append().isOk());
    ASSERT_TRUE(detail.setText("ISZ", number.toStdString()).isOk());
    for (const auto& [field, value] : fields)
        ASSERT_TRUE(detail.setText(field, value).isOk()) << field;
    ASSERT_TRUE(detail.post().isOk());
}

QStringList RetrievalFixture::visibleNumbers()
{
    dbf::Table& ikt = table("tbl_Ikt");
    const int isz = ikt.fieldIndex("ISZ");
    QStringList out;
    // Stepping through record positions 0..recordCount-1 yields only rows that pass the filter, in
    // the current tag's order; the values are trimmed because stored text may be padded.
    for (int64_t row = 0; row < ikt.recordCount(); ++row)
        out << QString::fromStdString(ikt.textAt(ikt.recordAt(row), isz)).trimmed();
    return out;
}
