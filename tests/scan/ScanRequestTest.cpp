/*
 * Checks ScanRequest::parse, which turns the scan dialog's text fields into either ScanSettings or
 * one error message, and checks the page size table of ScanPageSize. Each table-driven case starts
 * from one input that parses and changes one or two fields of it. Where two fields are broken at
 * once, the expected message shows which check runs first. Frame numbers use a decimal comma and
 * are compared after conversion to millimetres.
 */
#include "scan/ScanRequest.h"
#include "scan/ScanPageSize.h"

#include <gtest/gtest.h>

using scan::ScanRequest;
using scan::ScanSettings;

namespace {

// Input that passes every check; each case applies its change to a fresh copy of it.
ScanRequest::Input valid()
{
    ScanRequest::Input input;
    input.scanner = QStringLiteral("test:0");
    input.color = QStringLiteral("Gray");
    input.transfer = QStringLiteral("Native");
    input.dpi = QStringLiteral("200");
    input.pageSize = QStringLiteral("None");
    input.frame = {QStringLiteral("0,0"), QStringLiteral("0,0"), QStringLiteral("0,0"),
                   QStringLiteral("0,0")};
    input.unit = QStringLiteral("centimeters");
    return input;
}

} // namespace

TEST(ScanRequestTest, ChecksComeInTheDialogsOrderAndStopAtTheFirst)
{
    struct Case
    {
        const char* what;
        std::function<void(ScanRequest::Input&)> change;
        const char* message;
    };
    // The cases follow the order in which the checks run: DPI, frame numbers, scanner, colour,
    // transfer, page size, unit, then the frame values. The two-field cases show that a blank DPI
    // is reported before a missing scanner. They also show that a frame with a dot is reported
    // before a missing scanner, even while the page size is None.
    const Case cases[] = {
        {"blank DPI, no scanner", [](auto& i) { i.dpi = QStringLiteral("  "), i.scanner.clear(); },
         "Nincs megadva DPI adat !!!"},
        {"letter in DPI", [](auto& i) { i.dpi = QStringLiteral("2OO"); }, "Hibás a DPI adat !!!"},
        {"sign in DPI", [](auto& i) { i.dpi = QStringLiteral("-5"); }, "Hibás a DPI adat !!!"},
        {"DPI too long for a number", [](auto& i) { i.dpi = QStringLiteral("99999999999999"); },
         "Hibás a DPI adat !!!"},
        {"dot in frame, no scanner", [](auto& i) { i.frame[2] = QStringLiteral("1.5"), i.scanner.clear(); },
         "Hibás Page size adat !!!"},
        {"no scanner", [](auto& i) { i.scanner.clear(); }, "Nincs kiválasztva TWAIN driver !!!"},
        {"unknown colour", [](auto& i) { i.color = QStringLiteral("CMYK"); }, "Hibás Color mód !!!"},
        {"no transfer mode", [](auto& i) { i.transfer.clear(); }, "Hibás Transzfer mód !!!"},
        {"unknown page size", [](auto& i) { i.pageSize = QStringLiteral("A11"); }, "Hibás Page Size !!!"},
        {"unknown unit with a size",
         [](auto& i) { i.pageSize = QStringLiteral("A4LETTER, A4"), i.unit = QStringLiteral("furlongs"); },
         "Hibás Egység !!!"},
        {"unfilled frame with a size",
         [](auto& i) { i.pageSize = QStringLiteral("A5"), i.frame[3] = QStringLiteral(","); },
         "\",\" nem érvényes tizedes szám !!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScanRequest::Input input = valid();
        c.change(input);
        // parse yields a variant holding either the first failing check's message or the settings.
        const auto parsed = ScanRequest::parse(input);
        ASSERT_TRUE(std::holds_alternative<QString>(parsed));
        // The expected texts are UTF-8 byte strings, so they are decoded before being compared
        // with the QString.
        EXPECT_EQ(std::get<QString>(parsed), QString::fromUtf8(c.message));
    }
}

TEST(ScanRequestTest, SettingsMapOntoTheScannersTerms)
{
    struct Case
    {
        const char* what;
        std::function<void(ScanRequest::Input&)> change;
        ScanSettings::Color color;
        std::optional<QRectF> area;
    };
    // Frame values are read as left, top, right and bottom in the chosen unit. In pixels they are
    // divided by the scan's DPI: at 200 DPI, 20 px is 0.1 inch, or 2.54 mm, and 140 px is 17.78
    // mm. In inches, 0,5 gives 12.7 mm. A size with an all-zero frame gives the size itself, A5
    // being 148 by 210 mm. Names such as " none ", "bw", "a5" and "memory" show that case and
    // surrounding spaces do not matter.
    const Case cases[] = {
        {"no size: the whole bed, unit not looked at",
         [](auto& i) { i.pageSize = QStringLiteral(" none "), i.unit = QStringLiteral("?"); },
         ScanSettings::Color::Gray, std::nullopt},
        {"black and white", [](auto& i) { i.color = QStringLiteral("bw"); }, ScanSettings::Color::BlackWhite,
         std::nullopt},
        {"palette scans in colour", [](auto& i) { i.color = QStringLiteral("Palette"); },
         ScanSettings::Color::Color, std::nullopt},
        {"size with an empty frame",
         [](auto& i) { i.pageSize = QStringLiteral("a5"), i.transfer = QStringLiteral("memory"); },
         ScanSettings::Color::Gray, QRectF(0, 0, 148, 210)},
        {"frame in pixels at the scan's resolution",
         [](auto& i) {
             i.pageSize = QStringLiteral("A4LETTER, A4"), i.unit = QStringLiteral("PIXELS");
             i.frame = {QStringLiteral("20,0"), QStringLiteral("40,0"), QStringLiteral("220,0"),
                        QStringLiteral("140,")};
         },
         ScanSettings::Color::Gray, QRectF(QPointF(2.54, 5.08), QPointF(27.94, 17.78))},
        {"frame in inches",
         [](auto& i) {
             i.pageSize = QStringLiteral("USLETTER"), i.unit = QStringLiteral("inches");
             i.frame = {QStringLiteral("  1,"), QStringLiteral("  0,5"), QStringLiteral("  2,"),
                        QStringLiteral("  3,")};
         },
         ScanSettings::Color::Gray, QRectF(QPointF(25.4, 12.7), QPointF(50.8, 76.2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScanRequest::Input input = valid();
        c.change(input);
        const auto parsed = ScanRequest::parse(input);
        ASSERT_TRUE(std::holds_alternative<ScanSettings>(parsed)) << std::get<QString>(parsed).toStdString();
        const ScanSettings& settings = std::get<ScanSettings>(parsed);
        EXPECT_EQ(settings.color, c.color);
        // Every case keeps the 200 DPI of valid(), which the pixel case's conversion relies on.
        EXPECT_EQ(settings.dpi, 200);
        // No area means the whole bed; the coordinates come from divisions, so they are compared
        // with a tolerance.
        ASSERT_EQ(settings.areaMm.has_value(), c.area.has_value());
        if (c.area) {
            EXPECT_NEAR(settings.areaMm->left(), c.area->left(), 1e-6);
            EXPECT_NEAR(settings.areaMm->top(), c.area->top(), 1e-6);
            EXPECT_NEAR(settings.areaMm->right(), c.area->right(), 1e-6);
            EXPECT_NEAR(settings.areaMm->bottom(), c.area->bottom(), 1e-6);
        }
    }
}

TEST(ScanRequestTest, BothPlacesOfAPageSizeNameMeanTheSameSize)
{
    // None comes first, followed by the size names; USEXECUTIVE is listed twice, and both entries
    // must resolve to a size, as must every other name.
    const QStringList names = scan::ScanPageSize::names();
    EXPECT_EQ(names.first(), QStringLiteral("None"));
    EXPECT_EQ(names.count(QStringLiteral("USEXECUTIVE")), 2);
    EXPECT_EQ(names.size(), 53);
    for (const QString& name : names.mid(1))
        EXPECT_TRUE(scan::ScanPageSize::sizeMm(name)) << name.toStdString();
    EXPECT_FALSE(scan::ScanPageSize::sizeMm(QStringLiteral("None")));
}
