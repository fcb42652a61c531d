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
#include <ostream>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A started data module in an empty program directory with the registration book "ADO" created and
// chosen the way the program does it, and scripted services.
class RetrievalFixture : public ::testing::Test
{
protected:
    using Fields = std::initializer_list<std::pair<const char*, const char*>>;

    void SetUp() override;
    void TearDown() override;

    dbf::Table& table(const char* name) { return m_data->table(name); }
    // Message boxes and questions shown so far, "caption text" each.
    QStringList boxes() const;
    // Appends a registration "ADO-<main>-0-2009" with the given further fields.
    void addRegistration(int main, Fields fields = {});
    // Appends a row to a detail table ("tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball").
    void addDetail(const char* tableObject, const QString& number, Fields fields);
    static QString number(int main);
    // The registration numbers visible through the registration table's filter, in its order.
    QStringList visibleNumbers();

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
};
