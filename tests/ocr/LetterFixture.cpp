/*
 * Builds synthetic Hungarian letters for the OCR tests and measures how well recognized text
 * matches them. render paints a letter's lines on a white 300-dpi page, optionally rotated around
 * the page centre, turns it to 8-bit gray and can add fixed-seed grain and specks. toPix copies
 * that gray image into a Leptonica Pix for the recognizer. accuracy compares Letter::text with the
 * recognized text as character and word similarity, both taken from a two-row edit distance.
 */
#include "LetterFixture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <allheaders.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace letters {

namespace {

constexpr int dpi = 300;
constexpr int pageWidth = 2480; // A4 at 300 dpi
constexpr int pageHeight = 3508;
// The margin is used both as the left edge of each line and as the top of the first line.
constexpr int margin = 295; // 25 mm

QString normalized(const QString& text)
{
    // simplified trims the text and turns every whitespace run into one space, so line breaks and
    // blank lines compare like single spaces.
    return text.simplified();
}

// Levenshtein distance over any sequence, two rows at a time.
template <typename Sequence> qsizetype editDistance(const Sequence& a, const Sequence& b)
{
    // Only the previous and current rows of the distance table are kept. Example: "ab" against "b"
    // gives rows [0,1], then [1,1], then [2,1], so the distance is 1.
    std::vector<qsizetype> previous(size_t(b.size()) + 1);
    std::vector<qsizetype> current(previous.size());
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype substitution = previous[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        // After the swap, the finished row is in previous. The old row left in current is
        // overwritten before it is read, because current[0] is set first and j rises.
        std::swap(previous, current);
    }
    // If a is empty, the loop never runs and the result is b's length, the cost of inserting every
    // element.
    return previous[size_t(b.size())];
}

} // namespace

QString Letter::text() const
{
    // Joining with spaces and then normalizing means the empty strings used as blank lines leave
    // no trace in the reference text.
    return normalized(lines.join(QLatin1Char(' ')));
}

QList<Letter> all()
{
    // A new list is built on each call. Tests index it by position, so reordering the entries
    // changes which letter a test uses.
    return {
        {QStringLiteral("DejaVu Serif"),
         12,
         {QStringLiteral("Budapesti Kerületi Hivatal"), QStringLiteral("Iktatószám: KH/1234-5/2026"),
          QStringLiteral("Ügyintéző: Kovács Éva"), QStringLiteral("Tárgy: árvíztűrő tükörfúrógép beszerzése"),
          QStringLiteral("Kelt: Budapest, 2026.03.15"), QString(), QStringLiteral("Tisztelt Szőke Ödön Úr!"),
          QString(), QStringLiteral("Értesítjük, hogy a 2026.02.28-án kelt kérelmét a hivatal"),
          QStringLiteral("2026.03.10-én nyilvántartásba vette, iktatószáma 2026/00417."),
          QStringLiteral("A kérelemhez csatolt három melléklet közül a műszaki leírás"),
          QStringLiteral("hiányos, ezért kérjük, hogy azt legkésőbb 2026.04.15-ig pótolja."),
          QStringLiteral("A határidő elmulasztása esetén az eljárást megszüntetjük."), QString(),
          QStringLiteral("Üdvözlettel:"), QStringLiteral("dr. Győri Zsuzsanna osztályvezető")}},
        {QStringLiteral("DejaVu Sans"),
         10,
         {QStringLiteral("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP KERESKEDELMI KFT."),
          QStringLiteral("Székhely: 6720 Szeged, Kárász utca 14."),
          QStringLiteral("Cégjegyzékszám: 06-09-012345 Adószám: 12345678-2-06"),
          QStringLiteral("Iktatószám: SZ-2026/0315 Hivatkozási szám: 77/B/2026"), QString(),
          QStringLiteral("Tárgy: Számla kiegyenlítése"), QString(),
          QStringLiteral("Tisztelt Ügyfelünk! A 2026.01.31-én kiállított 2026/118. számú"),
          QStringLiteral("számlánk 482 650 Ft összegét a mai napig nem egyenlítette ki."),
          QStringLiteral("Kérjük, hogy a tartozást 2026.03.15-ig utalja át a 11773016-01234567"),
          QStringLiteral("számú bankszámlánkra. Quintus Xavér, Wágner Yvett és Dzsida"),
          QStringLiteral("Győző kollégánk a 06-62-555-0192 telefonszámon áll rendelkezésére."),
          QStringLiteral("Őszinte üdvözlettel: Ürmös Űrsula pénzügyi ügyintéző")}},
        {QStringLiteral("DejaVu Serif"),
         11,
         {QStringLiteral("Pécsi Járásbíróság"), QStringLiteral("Ügyszám: 3.P.20.512/2026/4."),
          QStringLiteral("Iktatószám: PJB-00981/2026"), QStringLiteral("Kelt: Pécs, 2026.03.15"), QString(),
          QStringLiteral("VÉGZÉS"), QString(),
          QStringLiteral("A bíróság a felperes kérelmére a tárgyalást 2026.05.20. napjának"),
          QStringLiteral("9 óra 30 percére halasztja el. Az idézést a felek jogi képviselőjének,"),
          QStringLiteral("dr. Fűzfa Ödönnek és dr. Lőrincz Gyöngyinek kézbesíteni kell."),
          QStringLiteral("A végzés ellen fellebbezésnek nincs helye. A döntés indoka, hogy a"),
          QStringLiteral("szakértői vélemény a 2026.04.30-i határnapig nem érkezhet meg."),
          QStringLiteral("Zsámbéki Lilla bírósági titkár, Nyíri Ákos jegyzőkönyvvezető")}},
    };
}

QImage render(const Letter& letter, double skewDegrees, bool noise)
{
    QImage page(pageWidth, pageHeight, QImage::Format_RGB32);
    // 300 dpi is about 11811.02 dots per meter, and adding 0.5 before truncation rounds it to
    // 11811.
    const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        // Translating to the centre, rotating and translating back turns the drawing around the
        // page centre. In Qt's downward y axis a positive angle turns clockwise.
        painter.translate(pageWidth / 2.0, pageHeight / 2.0);
        painter.rotate(skewDegrees);
        painter.translate(-pageWidth / 2.0, -pageHeight / 2.0);
        QFont font(letter.family);
        font.setPointSize(letter.pointSize);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(font, &page);
        // The first baseline lies one ascent below the margin, so the tops of the letters start at
        // the margin. Each line, empty ones included, moves down 1.2 line spacings.
        double y = margin + metrics.ascent();
        for (const QString& line : letter.lines) {
            painter.drawText(QPointF(margin, y), line);
            y += metrics.lineSpacing() * 1.2;
        }
    }
    // Converting to 8-bit gray before adding noise makes each pixel one byte in scanLine.
    QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    if (noise) {
        // Paper grain on every pixel and a few dust specks, the same on every run.
        std::mt19937 random(20260315);
        std::uniform_int_distribution<int> grain(-18, 18);
        std::uniform_int_distribution<int> speck(0, 1999);
        for (int y = 0; y < gray.height(); ++y) {
            uchar* row = gray.scanLine(y);
            for (int x = 0; x < gray.width(); ++x) {
                int value = row[x] + grain(random);
                if (speck(random) == 0) value = 255 - value;
                row[x] = uchar(std::clamp(value, 0, 255));
            }
        }
    }
    return gray;
}

ocr::PixPtr toPix(const QImage& gray)
{
    // pixCreateNoInit leaves the data unset, so the loop writes every byte of each row, padding
    // included.
    ocr::PixPtr pix(pixCreateNoInit(gray.width(), gray.height(), 8));
    pixSetResolution(pix.get(), dpi, dpi);
    const int wpl = pixGetWpl(pix.get());
    for (int y = 0; y < gray.height(); ++y) {
        // pixGetData returns 32-bit words, so row y starts y*wpl words in. For a width of 2481,
        // wpl is 621, so after 2481 pixel bytes, 3 padding bytes of 0xff fill out the 2484-byte
        // row.
        auto* row = reinterpret_cast<char*>(pixGetData(pix.get()) + qsizetype(y) * wpl);
        std::memcpy(row, gray.constScanLine(y), size_t(gray.width()));
        std::memset(row + gray.width(), 0xff, size_t(wpl * 4 - gray.width()));
    }
    // Leptonica keeps each 32-bit word's bytes in big-endian order.
    pixEndianByteSwap(pix.get());
    return pix;
}

Accuracy accuracy(const QString& source, const QString& recognized)
{
    // Both texts are normalized the same way, so spacing and line breaks never count as errors.
    const QString expected = normalized(source);
    const QString found = normalized(recognized);
    const QStringList expectedWords = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList foundWords = found.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Accuracy result;
    // Similarity is 1 minus the edit distance divided by the reference length, and the length is
    // raised to at least 1 so an empty source does not divide by zero. For example, 3 edits over
    // 100 characters give 0.97. A recognized text much longer than the source can push the value
    // below zero.
    result.characters =
        1.0 - double(editDistance(expected, found)) / double(std::max<qsizetype>(1, expected.size()));
    // Words count as single units, so one wrong accent costs the whole word. For example, 4 wrong
    // words out of 50 give 0.92.
    result.words = 1.0 - double(editDistance(expectedWords, foundWords)) /
                             double(std::max<qsizetype>(1, expectedWords.size()));
    return result;
}

} // namespace letters
