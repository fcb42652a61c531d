#include "LetterFixture.h"

#include "OcrCommand.h"
#include "ocr/PageRecognizer.h"
#include "ocr/TextCache.h"
#include "scan/PdfDocumentWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <allheaders.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

class BadInputTest : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    void write(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir m_dir;
};

} // namespace

// Files that are no good are refused before recognition, each with a message naming it, by the text
// cache and by the companion tool alike; nothing crashes and nothing waits.
TEST_F(BadInputTest, BrokenEmptyHugeAndLockedFilesAreRefusedWithTheirReason)
{
    write("törött.png", QByteArray("\x89PNG\r\n\x1a\n this is not the rest of a picture", 40));
    write("üres.jpg", {});
    {
        // 20,000 × 20,000 pixels: a small file (1 bit, all white) that would take 400 MB as gray.
        const ocr::PixPtr huge(pixCreate(20000, 20000, 1));
        ASSERT_EQ(pixWrite(QFile::encodeName(path("óriás.png")).constData(), huge.get(), IFF_PNG), 0);
    }
    {
        scan::PdfSettings settings;
        settings.password = QStringLiteral("titok");
        settings.recognizeText = false;
        const QList<scan::ScanPage> page{scan::ScanPage::fromImage(letters::render(letters::all()[0]), 300)};
        ASSERT_EQ(scan::PdfDocumentWriter::write(page, path("zárt.pdf"), settings), QString());
    }
    const struct
    {
        const char* file;
        const char* reason;
    } cases[] = {
        {"törött.png", "Az állomány nem olvasható képként: "},
        {"üres.jpg", "Az állomány üres: "},
        {"óriás.png", "A kép túl nagy a szövegfelismeréshez (20000 × 20000 képpont)."},
        {"zárt.pdf", "A PDF dokumentum jelszóval védett, a szövege nem olvasható: "},
    };
    ocr::TextCache cache(path("cache"));
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        const ocr::TextCache::Entry entry = cache.entry(path(file));
        EXPECT_EQ(entry.state, ocr::TextCache::Entry::State::Refused);
        EXPECT_TRUE(entry.problem.startsWith(QString::fromUtf8(reason))) << entry.problem.toStdString();
        EXPECT_TRUE(entry.problem.endsWith(path(file))) << entry.problem.toStdString();
        EXPECT_EQ(cache.text(path(file)), std::nullopt);
    }

    // The tool leaves the bad files out, names each, and fails when nothing is left to write.
    std::ostringstream out;
    std::ostringstream err;
    const QString pdf = path("semmi.pdf");
    EXPECT_EQ(
        OcrCommand::run({pdf.toStdString(), path("törött.png").toStdString(), path("üres.jpg").toStdString(),
                         path("óriás.png").toStdString(), path("zárt.pdf").toStdString()},
                        out, err),
        2);
    EXPECT_FALSE(QFile::exists(pdf));
    const QString told = QString::fromStdString(err.str());
    for (const auto& [file, reason] : cases)
        EXPECT_TRUE(told.contains(path(file))) << file;
}

// A page the engine cannot finish in its time is given up with a message; a stop request ends the
// page as stopped, not as failed.
TEST_F(BadInputTest, APageOverItsTimeLimitFailsAndAStopEndsItQuietly)
{
    const ocr::PixPtr page = letters::toPix(letters::render(letters::all()[1]));
    ocr::PageRecognizer hurried(std::chrono::milliseconds(1));
    const ocr::RecognizedPage late = hurried.recognize(page.get());
    EXPECT_EQ(late.outcome, ocr::RecognizedPage::Outcome::Failed);
    EXPECT_EQ(late.problem,
              QStringLiteral("Az oldal szövegfelismerése túllépte az időkorlátot (1 másodperc)."));
    EXPECT_TRUE(late.textLayer.isEmpty());

    const std::atomic_bool stop{true};
    const ocr::RecognizedPage stopped = ocr::PageRecognizer().recognize(page.get(), &stop);
    EXPECT_EQ(stopped.outcome, ocr::RecognizedPage::Outcome::Stopped);
}
