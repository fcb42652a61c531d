/*
 * Sets up and tears down the statistics tests. SetUp starts a data module with a book in a
 * temporary directory, behind scripted services, and registers the statistics dialogs under a
 * parent widget. The helpers append rows, read the recorded message boxes and act on the next
 * modal dialog.
 */
#include "StatisticsFixture.h"

#include "../BookProgram.h"

#include <QApplication>
#include <QTimer>

void StatisticsFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The services are set before the module starts, so the start already runs against the
    // scripted ones.
    ui::setServices(&m_services);
    startWithBook(m_data, m_dir.path(), m_host);
    // An ASSERT that fails inside startWithBook only returns from that helper, so the fatal
    // failure is checked here before anything is built on m_data.
    if (HasFatalFailure()) return;
    m_parent = std::make_unique<QWidget>();
    m_dialogs = &statistics::registerCommands(
        *m_data, [](const QString&, std::function<void()>) {}, m_parent.get());
    // Messages from start-up are dropped, so boxes() holds only what the test itself causes.
    m_services.clearRecord();
}

void StatisticsFixture::TearDown()
{
    // The parent goes first, then the data module, and the services are unset last: the reverse of
    // the order SetUp set them up in.
    m_parent.reset();
    m_data.reset();
    ui::setServices(nullptr);
}

std::string StatisticsFixture::number(int main)
{
    // Pads main to six digits: 42 gives "1000042", then "000042", so the number is
    // "ADO-000042-0000000-2009".
    return "ADO-" + std::to_string(1000000 + main).substr(1) + "-0000000-2009";
}

void StatisticsFixture::addRow(const char* tableObject, Fields fields)
{
    dbf::Table& t = table(tableObject);
    ASSERT_TRUE(t.append().isOk());
    for (const auto& [field, value] : fields) {
        if (value.empty()) continue;
        ASSERT_TRUE(t.setText(field, value).isOk()) << field;
    }
    ASSERT_TRUE(t.post().isOk());
}

void StatisticsFixture::addRegistration(int main, Fields fields)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.append().isOk());
    EXPECT_TRUE(ikt.setText("ISZ", number(main)).isOk());
    EXPECT_TRUE(ikt.setInteger("FOSZ", main).isOk());
    for (const auto& [field, value] : fields) {
        if (value.empty()) continue;
        ASSERT_TRUE(ikt.setText(field, value).isOk()) << field;
    }
    ASSERT_TRUE(ikt.post().isOk());
}

QStringList StatisticsFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + QLatin1Char(' ') + box.text;
    return out;
}

void StatisticsFixture::whenShown(const std::function<void(QWidget*)>& inside)
{
    // A zero-delay shot runs once the caller has entered its modal loop, so the dialog is active
    // by then; ASSERT_NE here only leaves the lambda.
    QTimer::singleShot(0, [inside] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        inside(dialog);
        // Whatever the check did, the modal loop must end.
        if (dialog->isVisible()) dialog->hide();
    });
}
