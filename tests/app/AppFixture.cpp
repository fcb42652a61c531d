/*
 * Gives each application test a program started over an empty temporary directory: SetUp installs
 * the scripted services, starts a data module there and builds the main window over it, and
 * TearDown undoes these steps in reverse order. openBook writes book T1's empty tables to disk,
 * opens the book, stores numbered registrations in tbl_Ikt and marks T1 current and open. run
 * fires a command by its target, and boxes reads back what the scripted services recorded.
 */
#include "AppFixture.h"

#include "app/CommandMap.h"
#include "data/TableCatalogue.h"

void AppFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    ui::setServices(&m_services);
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
    const auto started = m_data->start();
    ASSERT_TRUE(started.isOk()) << started.toString();
    m_window = std::make_unique<app::MainWindow>(*m_data, m_errors);
}

void AppFixture::TearDown()
{
    // The window was built over *m_data, so it is destroyed before the data module.
    m_window.reset();
    m_data.reset();
    ui::setServices(nullptr);
}

void AppFixture::openBook(int registrations)
{
    for (const char* name : {"tbl_Ikt", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"}) {
        const auto file = data::DataModule::bookFileName(QStringLiteral("T1"), name);
        const auto created = dbf::Table::create(
            m_data->path(file.toStdString()), data::TableCatalogue::find(name)->schema, m_data->fileSystem());
        ASSERT_TRUE(created.isOk()) << created.toString();
    }
    const auto opened = m_data->openBook(QStringLiteral("T1"));
    ASSERT_TRUE(opened.isOk()) << opened.toString();
    auto& ikt = m_data->table("tbl_Ikt");
    for (int i = 1; i <= registrations; ++i) {
        ASSERT_TRUE(ikt.insert().isOk());
        EXPECT_TRUE(ikt.setText("ISZ", "IK-000000" + std::to_string(i) + "-0000000-").isOk());
        EXPECT_TRUE(ikt.setText("CIM", "Levél " + std::to_string(i)).isOk());
        ASSERT_TRUE(ikt.post().isOk());
    }
    m_window->bookState().setCurrentBook(QStringLiteral("T1"), false);
}

bool AppFixture::run(const char* target)
{
    const auto* command = app::CommandMap::find(target);
    EXPECT_NE(command, nullptr) << target;
    // An unknown target fails the expectation but the test goes on; the short-circuit returns
    // false instead of dereferencing null.
    return command && m_window->runCommand(*command);
}

QStringList AppFixture::boxes() const
{
    QStringList result;
    for (const auto& box : m_services.boxes())
        result << box.caption + QLatin1Char('|') + box.text;
    return result;
}
