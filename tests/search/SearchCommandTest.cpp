#include "FixtureBook.h"

#include <Commands.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// The companion builds the index with the program's code and prints the hits; a generated book
// needs no catalogue when it is named.
TEST(SearchCommand, BuildsTheIndexFirstAndPrintsHitsAsCsv)
{
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString();
    writeBook(
        dir, "GEN",
        {{{{"ISZ", "G-1"}, {"CIM", "Kérelem; kerítés ügyében"}}}, {{{"ISZ", "G-2"}, {"CIM", "Levél"}}}});

    const auto run = [&](std::vector<std::string> args, std::string& out, std::string& err) {
        std::ostringstream o, e;
        const int status = Commands::run(args, o, e);
        out = o.str();
        err = e.str();
        return status;
    };
    std::string out, err;
    EXPECT_EQ(run({"search", dir, "keritesek", "--book", "GEN"}, out, err), 0) << err;
    EXPECT_EQ(out.rfind("number;book;title;score\r\nG-1;GEN;\"Kérelem; kerítés ügyében\";", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    EXPECT_NE(err.find("GEN: indexed 2 registrations"), std::string::npos) << err;
    // The index is current now: not built again; no hit is still a success.
    EXPECT_EQ(run({"search", dir, "nincsilyen", "--book", "GEN"}, out, err), 0);
    EXPECT_EQ(out, "number;book;title;score\r\n");
    EXPECT_EQ(err, "");

    EXPECT_EQ(run({"search", dir, "\"kerítés", "--book", "GEN"}, out, err), 2);
    EXPECT_NE(err.find("idézőjel"), std::string::npos) << err;
    EXPECT_EQ(out, "");
    // Without a catalogue the book must be named.
    EXPECT_EQ(run({"search", dir, "levél"}, out, err), 2);
    EXPECT_NE(err.find("--book"), std::string::npos) << err;
    writeCatalogue(dir, {"GEN"});
    EXPECT_EQ(run({"search", dir, "levél"}, out, err), 0) << err;
    EXPECT_NE(out.find("G-2;GEN;Levél;"), std::string::npos) << out;
}

} // namespace
