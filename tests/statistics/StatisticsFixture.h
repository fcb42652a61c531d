#pragma once

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "statistics/StatisticsDialogs.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A started data module in an empty program directory with the registration book "ADO" created and
// chosen the way the program does it, the statistics dialogs over it and scripted services.
class StatisticsFixture : public ::testing::Test
{
protected:
    using Fields = std::initializer_list<std::pair<const char*, std::string>>;

    void SetUp() override;
    void TearDown() override;

    dbf::Table& table(const char* name) { return m_data->table(name); }
    // Appends a row with the given fields to a table object; empty values are left unset.
    void addRow(const char* tableObject, Fields fields);
    // Appends a registration numbered after main (see number()) with the given fields.
    void addRegistration(int main, Fields fields);
    static std::string number(int main);
    // Message boxes shown so far, "caption text" each.
    QStringList boxes() const;
    // Runs inside() with the modal dialog that comes up next.
    static void whenShown(const std::function<void(QWidget* dialog)>& inside);

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
    statistics::StatisticsDialogs* m_dialogs = nullptr;
};
