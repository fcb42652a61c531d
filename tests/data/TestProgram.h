#pragma once

#include "ScriptedRuleHost.h"

#include "data/DataModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using FieldValues = std::vector<std::pair<std::string, std::string>>;

// Appends one row with the given texts and posts it.
inline dbf::Result appendRow(dbf::Table& table, const FieldValues& values)
{
    if (auto r = table.insert(); !r) return r;
    for (const auto& [field, value] : values) {
        if (auto r = table.setText(field, value); !r) {
            EXPECT_TRUE(table.cancel().isOk());
            return r;
        }
    }
    return table.post();
}

// A book's tables as book creation makes them: copies of the templates under the book's names.
inline void copyBookFromTemplates(const QString& programDir, const QString& identifier)
{
    const std::pair<const char*, const char*> files[] = {{"Ikt", "tbl_Ikt"},
                                                         {"Ikt_all", "tbl_Ikt_All"},
                                                         {"Ikt_ball", "tbl_Ikt_Ball"},
                                                         {"Ikt_tet", "tbl_Ikt_Tet"}};
    for (const auto& [base, object] : files) {
        QString target = data::DataModule::bookFileName(identifier, object);
        target.chop(4);
        for (const char* ext : {".dbf", ".mdx", ".dbt"}) {
            const QString from = programDir + "/Base/" + base + ext;
            if (QFile::exists(from)) {
                ASSERT_TRUE(QFile::copy(from, programDir + '/' + target + ext)) << target.toStdString();
            }
        }
    }
}

// Copies a file with its modification time, so an index stays current with its table.
inline void copyFile(const QString& from, const QString& to)
{
    ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    QFile copy(to);
    ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
    ASSERT_TRUE(copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime));
}

// Copies the files of a folder and its subfolders into another.
inline void copyFolder(const QString& from, const QString& to)
{
    QDir(to).mkpath(".");
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + '/' + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else
            copyFile(entry.filePath(), target);
    }
}

// A program directory after its first start, made once per test run; tests start on copies of it.
inline QString firstStartedDirectory()
{
    static QTemporaryDir dir;
    static const bool started = [] {
        ScriptedRuleHost host;
        data::DataModule module(dir.path(), host);
        return module.start().isOk();
    }();
    EXPECT_TRUE(started);
    return dir.path();
}

// A program directory in a fresh temporary folder as it is after the first start.
class StartedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        copyFolder(firstStartedDirectory(), m_dir.path());
        m_module = std::make_unique<data::DataModule>(m_dir.path(), m_host);
        const dbf::Result r = m_module->start();
        ASSERT_TRUE(r.isOk()) << r.toString();
    }

    dbf::Table& table(std::string_view name) { return m_module->table(name); }

    QTemporaryDir m_dir;
    ScriptedRuleHost m_host;
    std::unique_ptr<data::DataModule> m_module;
};
