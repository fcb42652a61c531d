/*
 * Gives each registration test a temporary folder, scripted services with a fixed today, a started
 * data module and a freshly created book that is made current. The helpers read and set the book's
 * UTFOSZ counter in tbl_Iktkonyv, append tbl_Ikt rows for a given number and flatten the recorded
 * message boxes into caption and text strings.
 */
#include "RegistrationFixture.h"

#include "books/BookService.h"
#include "data/Config.h"
#include "registration/RegistrationNumbering.h"

void RegistrationFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // Today is fixed and the services are installed before the data module starts, so everything
    // after sees the same day.
    m_services.setToday(QDate(2009, 2, 10));
    ui::setServices(&m_services);
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host, &m_fs);
    ASSERT_TRUE(m_data->start().isOk());
    ASSERT_TRUE(m_data->config().writePrdir(m_dir.path()).isOk());
    books::BookService service(*m_data, {[](const QString&, bool) {}, [] {}});
    ASSERT_TRUE(service.create({m_book, QStringLiteral("ADO"), QStringLiteral("2009"), {}}))
        << boxes().join(u'\n').toStdString();
    ASSERT_TRUE(table("tbl_Iktkonyv").findKey(m_book.toStdString()));
    ASSERT_TRUE(service.chooseCurrent());
    ASSERT_TRUE(m_data->bookTablesOpen());
    // Setup's own messages are dropped, so tests see only theirs.
    m_services.clearRecord();
}

void RegistrationFixture::TearDown()
{
    // The data module goes before the services are unset.
    m_data.reset();
    ui::setServices(nullptr);
}

QStringList RegistrationFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + QLatin1Char(' ') + box.text;
    return out;
}

// UTFOSZ holds the last main number used, as counter() reads 1 after the first store.
void RegistrationFixture::setCounter(int64_t last)
{
    dbf::Table& books = table("tbl_Iktkonyv");
    ASSERT_TRUE(books.findKey(m_book.toStdString()));
    ASSERT_TRUE(books.edit().isOk());
    ASSERT_TRUE(books.setInteger("UTFOSZ", last).isOk());
    ASSERT_TRUE(books.post().isOk());
}

int64_t RegistrationFixture::counter()
{
    dbf::Table& books = table("tbl_Iktkonyv");
    EXPECT_TRUE(books.findKey(m_book.toStdString()));
    return books.integer("UTFOSZ");
}

void RegistrationFixture::addRegistration(const QString& prefix, int64_t main, int64_t sub,
                                          const QString& suffix, bool cancelled)
{
    dbf::Table& ikt = table("tbl_Ikt");
    // For example ADO, 42, 1 and 2009 give ADO-0000042-0000001-2009.
    const QString number = registration::RegistrationNumbering::format(prefix, main, sub, suffix);
    ASSERT_TRUE(ikt.append().isOk());
    EXPECT_TRUE(ikt.setText("ISZ", number.toStdString()).isOk());
    EXPECT_TRUE(ikt.setText("ELOT", prefix.toStdString()).isOk());
    EXPECT_TRUE(ikt.setInteger("FOSZ", main).isOk());
    EXPECT_TRUE(ikt.setInteger("ALSZ", sub).isOk());
    EXPECT_TRUE(ikt.setText("UTOT", suffix.toStdString()).isOk());
    EXPECT_TRUE(ikt.setText("CIM", "irat").isOk());
    if (cancelled) {
        EXPECT_TRUE(ikt.setLogical("STORNO", true).isOk());
    }
    ASSERT_TRUE(ikt.post().isOk());
}
