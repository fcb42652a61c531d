#pragma once

#include "data/DataModule.h"
#include "reports/ReportRunner.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace reports {
class ReportLayout;
}

// A started data module in an empty program directory with a small generated book "PROBA" chosen,
// the report runner over it and scripted services. Reports are not shown: each one the runner would
// preview is written into a PDF file and read back as text, one string per page.
class ReportFixture : public ::testing::Test
{
protected:
    static constexpr int Registrations = 12;

    void SetUp() override;
    void TearDown() override;

    dbf::Table& table(const char* name) { return m_data->table(name); }
    QStringList boxes() const;
    // Appends a record to a master table with the given field values.
    void addRecord(const char* tableName, const QHash<QString, QString>& fields);

    // Every report shown so far, in order, as page texts; and what ran while each was showing.
    QList<QStringList> m_shown;
    std::function<void(const reports::ReportLayout&)> m_whileShown;

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
    reports::ReportRunner* m_runner = nullptr;
    QHash<QString, std::function<void()>> m_openers;
};
