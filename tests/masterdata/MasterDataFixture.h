#pragma once

#include "data/DataModule.h"
#include "masterdata/MasterDataDialogs.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QHash>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A data module freshly started in an empty program directory (code lists, settlements, countries
// and name-days with their starter content), the master-data dialogs over it and scripted services.
class MasterDataFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a command target's opener; while its dialog is up, inside() runs with it.
    void open(const QString& target, const std::function<void(QWidget* dialog)>& inside = {});
    // Runs inside() with the modal dialog that comes up next (after the current event).
    static void whenShown(const std::function<void(QWidget* dialog)>& inside);
    QStringList boxes() const;
    // Types text into the grid cell as the user does and leaves the editor open.
    static void typeIntoCell(class QTableView* grid, int row, int column, const QString& text);

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<QWidget> m_parent;
    masterdata::MasterDataDialogs* m_dialogs = nullptr;
    QHash<QString, std::function<void()>> m_openers;
    QStringList m_openedElsewhere;
};
