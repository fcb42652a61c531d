#pragma once

#include "data/DataModule.h"
#include "data/TableCatalogue.h"
#include "dbf/Table.h"
#include "diary/DiaryDialogs.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A data module freshly started in an empty program directory (name-days with their starter content),
// the diary's dialogs over it, scripted services with a fixed today and a few helpers to fill the
// diary and drive the modal dialogs.
class DiaryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_services.setToday(QDate(2026, 12, 15));
        ui::setServices(&m_services);
        m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
        const auto started = m_data->start();
        ASSERT_TRUE(started.isOk()) << started.toString();
        m_parent = std::make_unique<QWidget>();
        m_dialogs = &diary::registerCommands(
            *m_data,
            [this](const QString& target, std::function<void()> opener) { m_openers.insert(target, opener); },
            m_parent.get());
    }

    void TearDown() override
    {
        m_parent.reset();
        m_data.reset();
        ui::setServices(nullptr);
    }

    dbf::Table& diary() { return m_data->table("tbl_HInaplo"); }

    void addEntry(const char* date, const char* time, const char* text, std::optional<bool> done = {},
                  const char* number = "")
    {
        dbf::Table& t = diary();
        ASSERT_TRUE(t.insert().isOk());
        EXPECT_TRUE(t.setText("DAT", date).isOk());
        EXPECT_TRUE(t.setText("TIME", time).isOk());
        EXPECT_TRUE(t.setText("ISZ", number).isOk());
        EXPECT_TRUE(t.setText("SZOV", text).isOk());
        EXPECT_TRUE(t.setLogical("OK", done).isOk());
        ASSERT_TRUE(t.post().isOk());
    }

    // Book "T1" with one registration, chosen; the registrations are left in title order.
    void chooseBook()
    {
        for (const char* name : {"tbl_Ikt", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"}) {
            const auto file = data::DataModule::bookFileName(QStringLiteral("T1"), name);
            ASSERT_TRUE(dbf::Table::create(m_data->path(file.toStdString()),
                                           data::TableCatalogue::find(name)->schema, m_data->fileSystem()));
        }
        ASSERT_TRUE(m_data->openBook(QStringLiteral("T1")));
        dbf::Table& ikt = m_data->table("tbl_Ikt");
        ASSERT_TRUE(ikt.insert());
        EXPECT_TRUE(ikt.setText("ISZ", "ADÓ-0000002-0000001-").isOk());
        EXPECT_TRUE(ikt.setText("CIM", "Megmaradt iktatás").isOk());
        EXPECT_TRUE(ikt.setLogical("STORNO", true).isOk());
        ASSERT_TRUE(ikt.post());
        ASSERT_TRUE(ikt.setTag("CIM").isOk());
    }

    // The texts of the entries the diary shows, in its present order.
    QStringList shownTexts()
    {
        QStringList out;
        dbf::Table& t = diary();
        for (int64_t row = 0; row < t.recordCount(); ++row)
            out << QString::fromStdString(t.textAt(t.recordAt(row), t.fieldIndex("SZOV")));
        return out;
    }

    // Runs a command target's opener; while its dialog is up, inside() runs with it.
    void open(const QString& target, const std::function<void(QWidget* dialog)>& inside = {})
    {
        ASSERT_TRUE(m_openers.contains(target)) << target.toStdString();
        if (inside) whenShown(inside);
        m_openers.value(target)();
    }

    // Runs inside() with the modal dialog that comes up next (after the current event).
    static void whenShown(const std::function<void(QWidget* dialog)>& inside)
    {
        QTimer::singleShot(0, [inside] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            inside(dialog);
            // Whatever the check did, the modal loop must end.
            if (dialog->isVisible()) dialog->hide();
        });
    }

    static void click(QWidget* dialog, const char* objectName)
    {
        auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(objectName));
        ASSERT_NE(button, nullptr) << objectName;
        button->click();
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
    diary::DiaryDialogs* m_dialogs = nullptr;
    QHash<QString, std::function<void()>> m_openers;
};
