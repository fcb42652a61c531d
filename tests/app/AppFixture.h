#pragma once

#include "app/ErrorHandler.h"
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A main window over a data module freshly started in an empty program directory, with scripted
// services; bookCount registrations can be put into a book "T1" that is opened on request.
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the four (empty) tables of book T1, opens them and stores count registrations.
    void openBook(int registrations);
    // Runs the command that opens target, as its menu item does.
    bool run(const char* target);
    // The message boxes and questions shown so far as "caption|text".
    QStringList boxes() const;

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    app::ErrorHandler m_errors;
    std::unique_ptr<data::DataModule> m_data;
    std::unique_ptr<app::MainWindow> m_window;
};
