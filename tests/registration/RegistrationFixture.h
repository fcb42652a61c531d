#pragma once

#include "data/DataModule.h"
#include "dbf/FaultyFileSystem.h"
#include "dbf/Table.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A started data module in an empty program directory with one registration book "ADO" (prefix
// "ADO", suffix "2009") created and chosen the way the program does it, and scripted services. The
// tables go through a file system that a test can make fail.
class RegistrationFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    dbf::Table& table(const char* name) { return m_data->table(name); }
    QStringList boxes() const;
    // Sets the book's counter of main numbers handed out.
    void setCounter(int64_t last);
    int64_t counter();
    // Appends a stored registration as the registration dialog would have written it.
    void addRegistration(const QString& prefix, int64_t main, int64_t sub, const QString& suffix,
                         bool cancelled = false);

    const QString m_book = QStringLiteral("ADO");
    QTemporaryDir m_dir;
    dbf::FaultyFileSystem m_fs;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
};
