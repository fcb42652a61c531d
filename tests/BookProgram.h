#pragma once

#include "books/BookService.h"
#include "data/Config.h"
#include "data/DataModule.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A running data module on programDir with one registration book, "ADO" of 2009 (or with the given
// number prefix and suffix), created and chosen: where the tests of the subsystems that work on a
// book's registrations start. Called from a fixture's SetUp; a failed step fails the test there.
inline void startWithBook(std::unique_ptr<data::DataModule>& data, const QString& programDir,
                          data::RuleHost& host, const QString& prefix = QStringLiteral("ADO"),
                          const QString& suffix = QStringLiteral("2009"))
{
    data = std::make_unique<data::DataModule>(programDir, host);
    ASSERT_TRUE(data->start().isOk());
    ASSERT_TRUE(data->config().writePrdir(programDir).isOk());
    books::BookService service(*data, {[](const QString&, bool) {}, [] {}});
    ASSERT_TRUE(service.create({QStringLiteral("ADO"), prefix, suffix, {}}));
    ASSERT_TRUE(data->table("tbl_Iktkonyv").findKey("ADO"));
    ASSERT_TRUE(service.chooseCurrent());
    ASSERT_TRUE(data->bookTablesOpen());
}
