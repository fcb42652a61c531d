#pragma once

#include "books/BookService.h"
#include "data/Config.h"
#include "data/DataModule.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A running data module on programDir with one registration book, "ADO" of 2009, created and
// chosen: where the tests of the subsystems that work on a book's registrations start. Called from
// a fixture's SetUp; a failed step fails the test there.
inline void startWithBook(std::unique_ptr<data::DataModule>& data, const QString& programDir,
                          data::RuleHost& host)
{
    data = std::make_unique<data::DataModule>(programDir, host);
    ASSERT_TRUE(data->start().isOk());
    ASSERT_TRUE(data->config().writePrdir(programDir).isOk());
    books::BookService service(*data, {[](const QString&, bool) {}, [] {}});
    ASSERT_TRUE(service.create({QStringLiteral("ADO"), QStringLiteral("ADO"), QStringLiteral("2009"), {}}));
    ASSERT_TRUE(data->table("tbl_Iktkonyv").findKey("ADO"));
    ASSERT_TRUE(service.chooseCurrent());
    ASSERT_TRUE(data->bookTablesOpen());
}
