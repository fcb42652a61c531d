#pragma once

#include "addressbook/AddressBookDialogs.h"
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
#include <string>
#include <vector>

namespace dbf {
class Table;
}

// A data module freshly started in an empty program directory (with the settlements' starter
// content), the address-book dialogs and the report runner over it, and scripted services. Reports
// are not shown: each one the runner would preview is written into a PDF file and read back as text,
// one string per page.
class AddressBookFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    dbf::Table& entries() const;
    dbf::Table& scratch() const;
    // Stores an entry with the given fields ("NEV" first).
    void addEntry(const std::vector<std::pair<const char*, std::string>>& fields);
    // Runs a command target's opener; while its dialog is up, inside() runs with it.
    void open(const QString& target, const std::function<void(QWidget* dialog)>& inside = {});
    // Runs inside() with the modal window that comes up next (after the current event).
    static void whenShown(const std::function<void(QWidget* window)>& inside);
    QStringList boxes() const;
    template <class Dialog> Dialog* dialog(const char* name) const
    {
        return m_parent->findChild<Dialog*>(QLatin1String(name));
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
    reports::ReportRunner* m_reports = nullptr;
    addressbook::AddressBookDialogs* m_dialogs = nullptr;
    QHash<QString, std::function<void()>> m_openers;
    // Every report shown so far, as page texts; and what runs while each is showing.
    QList<QStringList> m_shown;
    std::function<void()> m_whileShown;
};
