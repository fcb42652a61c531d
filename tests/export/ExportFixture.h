#pragma once

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// A started program directory with the book "ADO" chosen, scripted services and helpers that fill
// the tables an export reads.
class ExportFixture : public ::testing::Test
{
protected:
    using Fields = std::initializer_list<std::pair<const char*, const char*>>;

    void SetUp() override;
    void TearDown() override;

    dbf::Table& table(const char* name) { return m_data->table(name); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList boxes() const; // "caption|text" each
    // Appends a record to a table; "T"/"F" set logical fields.
    void add(const char* tableObject, Fields fields);
    void addRegistration(int main, Fields fields = {});
    static QString number(int main);
    // The file's bytes as UTF-8, converted from Windows-1250 by iconv (an outside judge).
    static QString fromCp1250(const QString& file);
    static QByteArray bytes(const QString& file);

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
};
