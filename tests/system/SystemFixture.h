#pragma once

#include "../data/TestProgram.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/FileSystem.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A program directory after its first start with its data module, scripted services and a parent
// for the dialogs.
class SystemFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        copyFolder(firstStartedDirectory(), m_dir.path());
        ui::setServices(&m_services);
        // Deleting a record asks first; the tests mean every delete they make.
        m_services.setDefaultAnswer(true);
        startModule(nullptr);
        m_parent = std::make_unique<QWidget>();
    }

    void TearDown() override
    {
        m_parent.reset();
        m_data.reset();
        ui::setServices(nullptr);
    }

    void startModule(dbf::FileSystem* fs)
    {
        m_data.reset();
        m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host, fs);
        const dbf::Result r = m_data->start();
        ASSERT_TRUE(r.isOk()) << r.toString();
        ASSERT_TRUE(m_data->config().writePrdir(m_dir.path()).isOk());
    }

    dbf::Table& table(std::string_view name) { return m_data->table(name); }

    void openBook(const QString& identifier)
    {
        copyBookFromTemplates(m_dir.path(), identifier);
        ASSERT_TRUE(m_data->openBook(identifier).isOk());
    }

    // Adds the names to the address book and deletes those whose index is in deleted.
    void addAddresses(int count, std::initializer_list<int> deleted)
    {
        dbf::Table& addresses = table("tbl_Cimtar");
        std::vector<dbf::RecNo> records;
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(appendRow(addresses, {{"NEV", "Név " + std::to_string(i)}}).isOk());
            records.push_back(addresses.recNo());
        }
        for (int i : deleted) {
            ASSERT_TRUE(addresses.gotoRecord(records[size_t(i)]).isOk());
            ASSERT_TRUE(addresses.remove().isOk());
        }
        m_services.clearRecord();
    }

    // The live and deleted records of a table file as an outside reader sees them.
    std::pair<int, int> outsideCounts(const QString& file) const
    {
        QProcess python;
        python.start(QStringLiteral(PYTHON3_EXECUTABLE),
                     {QStringLiteral(DBF_COUNTS_SCRIPT), m_dir.filePath(file)});
        EXPECT_TRUE(python.waitForFinished(60000));
        const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char(' '));
        EXPECT_EQ(out.size(), 2) << python.readAllStandardError().toStdString();
        if (out.size() != 2) return {-1, -1};
        return {out[0].trimmed().toInt(), out[1].trimmed().toInt()};
    }

    QStringList boxes() const
    {
        QStringList out;
        for (const auto& box : m_services.boxes())
            out << box.caption + QLatin1Char('|') + box.text;
        return out;
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
};
