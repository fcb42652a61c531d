/*
 * Runs rotation, border removal and noise reduction through Leptonica. Each operation converts the
 * page to a Pix with PixBridge, calls the library, and converts the result back at the source
 * page's resolution. On failure an operation returns nothing and stores a translated message in a
 * per-thread string for lastError. That string is read on the thread that ran the operation and is
 * only set by failures.
 */
#include "PageOperations.h"

#include "PixBridge.h"

#include <QCoreApplication>

#include <allheaders.h>

namespace scan {

namespace {

// thread_local, so operations running on different threads keep separate messages.
thread_local QString t_error;

std::optional<ScanPage> failed(const char* what)
{
    t_error = QCoreApplication::translate("scan::PageOperations", what);
    return std::nullopt;
}

// The result goes into a holder at once, so it is held on every return path. Both a null result
// and a page that cannot be rebuilt from it are reported with the given message.
std::optional<ScanPage> finish(Pix* result, const ScanPage& source, const char* what)
{
    PixHolder holder(result);
    if (!result) return failed(what);
    ScanPage page = PixBridge::fromPix(result, source.dpi());
    if (page.isNull()) return failed(what);
    return page;
}

} // namespace

QString PageOperations::lastError()
{
    return t_error;
}

std::optional<ScanPage> PageOperations::rotate(const ScanPage& page, int degrees)
{
    if (degrees % 90 != 0) return failed("A kép csak derékszögben forgatható !!!");
    // Reduces to 0-3 quarter turns, negative angles included: -90 gives (-1 % 4 + 4) % 4 = 3, and
    // 450 gives 5 % 4 = 1.
    const int quads = ((degrees / 90) % 4 + 4) % 4;
    // A whole number of full turns returns the page as it is, without calling the image library.
    if (quads == 0) return page;
    PixHolder pix(PixBridge::toPix(page));
    if (!pix.get()) return failed("Nincs elég memória a kép forgatásához !!!");
    return finish(pixRotateOrth(pix.get(), quads), page, "A kép forgatása nem sikerült !!!");
}

std::optional<ScanPage> PageOperations::removeBorder(const ScanPage& page)
{
    PixHolder pix(PixBridge::toPix(page));
    if (!pix.get()) return failed("Nincs elég memória a szegély kereséséhez !!!");
    // 1-bit pages are cleaned directly: 8-connected black areas touching the image edge are
    // removed.
    if (page.format() == ScanPage::Format::Mono)
        return finish(pixRemoveBorderConnComps(pix.get(), 8), page,
                      "A szegély eltávolítása nem sikerült !!!");
    // Gray and colour pages first need a binary mask. Gray is cloned, colour is reduced to
    // luminance, and then pixels below 128 count as dark.
    PixHolder gray(page.format() == ScanPage::Format::Gray ? pixClone(pix.get())
                                                           : pixConvertRGBToLuminance(pix.get()));
    PixHolder dark(gray.get() ? pixThresholdToBinary(gray.get(), 128) : nullptr);
    // The null checks chain, so a failure at any step ends at the single error below.
    PixHolder border(dark.get() ? pixExtractBorderConnComps(dark.get(), 8) : nullptr);
    if (!border.get()) return failed("A szegély eltávolítása nem sikerült !!!");
    // White in the image's own pixel layout: 255 for 8-bit gray, 0xffffff00 for 32-bit RGB with
    // its low byte unused.
    const l_uint32 white = page.format() == ScanPage::Format::Gray ? 255 : 0xffffff00;
    if (pixSetMasked(pix.get(), border.get(), white) != 0)
        return failed("A szegély eltávolítása nem sikerült !!!");
    // The mask was painted in place, so finish gets its own clone reference to convert back.
    return finish(pixClone(pix.get()), page, "A szegély eltávolítása nem sikerült !!!");
}

std::optional<ScanPage> PageOperations::reduceNoise(const ScanPage& page)
{
    PixHolder pix(PixBridge::toPix(page));
    if (!pix.get()) return failed("Nincs elég memória a zajszűréshez !!!");
    if (page.format() == ScanPage::Format::Mono)
        return finish(pixSelectBySize(pix.get(), 3, 3, 8, L_SELECT_IF_EITHER, L_SELECT_IF_GTE, nullptr), page,
                      "A zajszűrés nem sikerült !!!");
    return finish(pixMedianFilter(pix.get(), 3, 3), page, "A zajszűrés nem sikerült !!!");
}

} // namespace scan
