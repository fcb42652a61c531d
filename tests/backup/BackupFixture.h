#pragma once

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A started program directory ("prog" inside a temporary folder, so files that would escape it can
// be looked for beside it) with the book "ADO" chosen, scripted services, and a folder "out" for
// archives.
class BackupFixture : public ::testing::Test
{
public:
    // Runs an outside program; its exit code, output in *output when given.
    static int run(const QString& program, const QStringList& arguments, QString* output = nullptr);

protected:
    void SetUp() override;
    void TearDown() override;

    dbf::Table& table(const char* name) { return m_data->table(name); }
    QString programDir() const;
    QString outside(const QString& name) const; // a path in "out"
    QStringList boxes() const;                  // "caption|text" each
    void addPartner(const QString& name);
    QStringList partners();
    int64_t logRows();

    static QByteArray fileBytes(const QString& path);

    QTemporaryDir m_root;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
};
