/*
 * Shared base for the archive tests. Each test gets a temporary program directory whose data
 * module is started over a file system that can be told to fail, scripted services that record
 * boxes, and a parent widget for dialogs. SetUp installs the services before the data module
 * starts, so its messages are recorded too. TearDown takes things down in reverse order: the
 * parent, then the data module, then the services. Tests that need a book call openNewBook, which
 * copies the templates under Base to the book's own file names and opens them.
 */
#pragma once

#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/FaultyFileSystem.h"
#include "dbf/Table.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

// A program directory with its tables, scripted services, and a parent for the dialogs.
class ArchiveFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ui::setServices(&m_services);
        // The data module works through m_fs, so a test can make its writes fail.
        m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host, &m_fs);
        ASSERT_TRUE(m_data->start().isOk());
        m_parent = std::make_unique<QWidget>();
    }

    void TearDown() override
    {
        m_parent.reset();
        m_data.reset();
        ui::setServices(nullptr);
    }

    data::Config& config() { return m_data->config(); }

    // Makes a folder (and its parents) below the temporary directory; returns its full path.
    QString makeFolder(const QString& relative) const
    {
        const QString path = m_dir.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        return path;
    }

    // Copies the templates as the book's files, the way a new book starts, and opens it.
    void openNewBook(const QString& identifier)
    {
        // Each pair is a table object name and the base name of its template under Base.
        const std::pair<std::string_view, const char*> tables[] = {{"tbl_Ikt", "Ikt"},
                                                                   {"tbl_Ikt_All", "Ikt_all"},
                                                                   {"tbl_Ikt_Ball", "Ikt_ball"},
                                                                   {"tbl_Ikt_Tet", "Ikt_tet"}};
        for (const auto& [object, base] : tables) {
            // Only the base name of the book's file is kept, so that each ending can be added to
            // it.
            const QString target =
                QFileInfo(data::DataModule::bookFileName(identifier, object)).completeBaseName();
            for (const char* ending : {".dbf", ".dbt", ".mdx"}) {
                const QString from = m_dir.filePath(QStringLiteral("Base/") + base + ending);
                // An ending with no template file is skipped, so the copy covers only the files
                // that exist.
                if (QFile::exists(from)) {
                    ASSERT_TRUE(QFile::copy(from, m_dir.filePath(target + ending)));
                }
            }
        }
        ASSERT_TRUE(m_data->openBook(identifier).isOk());
    }

    QStringList boxes() const
    {
        QStringList out;
        for (const auto& box : m_services.boxes())
            out << box.caption + QLatin1Char('|') + box.text;
        return out;
    }

    QTemporaryDir m_dir;
    // The file system the data module uses, through which tests can make writes fail.
    dbf::FaultyFileSystem m_fs;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
};
