/*
 * Checks that CodePage converts UTF-8 text into field bytes within a width and back again. It
 * covers single-byte pages and a UTF-8 page. It also checks that check and the optional TextFit
 * out-parameter report whether a text comes back exact, as a look-alike, with a substitute, or cut
 * short.
 */
#include "dbf/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dbf;

namespace {

TEST(CodePageTest, CheckTellsWhetherTextReadsBackAsGiven)
{
    // One row per text: the width given to check, then the flags expected; exact is compared
    // through fit.exact(), while the other three are plain fields.
    struct Case
    {
        std::string text;
        size_t width;
        bool exact, adjusted, substituted, cut;
    };
    const std::vector<Case> cases = {
        {"C:\\Iratok\\Árvíztűrő.pdf", 40, true, false, false, false},
        {"Kõvári", 10, false, true, false, false},                 // look-alike: stored as Kővári
        {"o\xCC\x8B", 10, false, true, false, false},              // o + combining double acute
        {"Søren", 10, false, false, true, false},                  // ø: not in Windows-1250
        {"\xF0\x9F\x93\x81 mappa", 20, false, false, true, false}, // emoji
        {"\xFF\xFE", 10, false, false, true, false},               // not UTF-8 at all
        {"hosszú név", 6, false, false, false, true},
        {"név      ", 4, true, false, false, false},   // only blanks beyond the width
        {"€ „idézet”", 20, true, false, false, false}, // Windows-1250 holds these
    };
    for (const Case& c : cases) {
        const TextFit fit = CodePage::check(c.text, c.width);
        EXPECT_EQ(fit.exact(), c.exact) << c.text;
        EXPECT_EQ(fit.adjusted, c.adjusted) << c.text;
        EXPECT_EQ(fit.substituted, c.substituted) << c.text;
        EXPECT_EQ(fit.cut, c.cut) << c.text;
    }
}

TEST(CodePageTest, ConvertsBothWaysThroughItsTables)
{
    const CodePage& page = CodePage::windows1250();
    const std::string all = "Árvíztűrő tükörfúrógép ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP € ‰ Łódź";
    const std::string stored = page.fromUtf8(all, 254);
    EXPECT_EQ(stored.size(), 54u) << "one byte per character";
    EXPECT_EQ(page.toUtf8(stored), all);
    EXPECT_EQ(page.fromUtf8("ő", 1), "\xF5");
    // With two bytes, a and ő (one byte each on this page) fill the width, so b is dropped.
    EXPECT_EQ(page.fromUtf8("aőb", 2), "a\xF5") << "never half a character";

    // A code page that holds õ keeps it; only pages lacking it take the look-alike.
    const CodePage latin1("windows-1252");
    TextFit fit;
    EXPECT_EQ(latin1.fromUtf8("õ", 1, &fit), "\xF5");
    EXPECT_TRUE(fit.exact());
    // windows-1252 has no ő, so it comes out as ? and the fit is marked substituted.
    EXPECT_EQ(latin1.fromUtf8("ő", 1, &fit), "?");
    EXPECT_TRUE(fit.substituted);

    const CodePage dos("ibm-852");
    EXPECT_EQ(dos.toUtf8(dos.fromUtf8("Őrség", 10)), "Őrség");

    const CodePage memory("utf-8");
    // In UTF-8 each ő takes two bytes: two of them fit in 4 of the 5 bytes, and the third would
    // need bytes 5 and 6, so it is dropped whole and cut is set.
    EXPECT_EQ(memory.fromUtf8("őőő", 5, &fit), "őő");
    EXPECT_TRUE(fit.cut);
}

} // namespace
