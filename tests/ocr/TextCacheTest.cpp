#include "LetterFixture.h"

#include "ocr/BackgroundRecognition.h"
#include "ocr/RecognitionStatus.h"
#include "ocr/TextCache.h"
#include "scan/PdfDocumentWriter.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TextCacheTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The letter as an image file.
    QString letterFile(int index, const QString& name) const
    {
        const QString file = path(name);
        EXPECT_TRUE(letters::render(letters::all()[index]).save(file));
        return file;
    }

    // Files kept in the cache's folder.
    QStringList kept() const
    {
        QStringList files;
        QDirIterator it(m_cache, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }

    QTemporaryDir m_dir;
    QString m_cache = ocr::TextCache::folderIn(m_dir.path());
};

} // namespace

// A file's text is recognised once and kept under its content's hash: the same content under
// another name is answered from what was kept, without recognising it again.
TEST_F(TextCacheTest, TheSameContentIsRecognisedOnceWhateverItsName)
{
    const QString original = letterFile(0, QStringLiteral("level.tif"));
    ocr::TextCache cache(m_cache);
    EXPECT_EQ(cache.cached(original), std::nullopt);
    const std::optional<QString> text = cache.text(original);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Iktatószám: KH/1234-5/2026"))) << text->toStdString();
    ASSERT_EQ(kept().size(), 1);
    EXPECT_TRUE(kept().front().endsWith(QStringLiteral(".txt")));

    // Marking what was kept shows where the copy's answer comes from.
    QFile keptText(kept().front());
    ASSERT_TRUE(keptText.open(QIODevice::WriteOnly));
    keptText.write("megjelölt");
    keptText.close();
    const QString copy = path(QStringLiteral("másolat.tiff"));
    ASSERT_TRUE(QFile::copy(original, copy));
    EXPECT_EQ(ocr::TextCache(m_cache).text(copy), QStringLiteral("megjelölt"));
    EXPECT_EQ(kept().size(), 1);
}

// A PDF document of scanned pages without a text layer gets its pages recognised; a stop before the
// end keeps nothing.
TEST_F(TextCacheTest, ImageOnlyPdfPagesAreRecognisedAndAStoppedRunKeepsNothing)
{
    scan::PdfSettings settings;
    settings.recognizeText = false;
    const QString pdf = path(QStringLiteral("beolvasott.pdf"));
    ASSERT_EQ(scan::PdfDocumentWriter::write(
                  {scan::ScanPage::fromImage(letters::render(letters::all()[2]), 300)}, pdf, settings),
              QString());
    ocr::TextCache cache(m_cache);
    const std::atomic_bool stop{true};
    EXPECT_EQ(cache.entry(pdf, &stop).state, ocr::TextCache::Entry::State::Stopped);
    EXPECT_TRUE(kept().isEmpty());

    const std::optional<QString> text = cache.text(pdf);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("Iktatószám: PJB-00981/2026"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("2026.03.15"))) << text->toStdString();
}

// Background recognition fills the cache on the workers while the status bar counts; files of other
// kinds are left out, and a cancel drops the rest without keeping a half-done file.
TEST_F(TextCacheTest, BackgroundRecognitionCountsInTheStatusBarAndCanBeCancelled)
{
    ocr::TextCache cache(m_cache);
    ocr::BackgroundRecognition recognition(cache);
    ocr::RecognitionStatus status(recognition);
    QSignalSpy finished(&recognition, &ocr::BackgroundRecognition::finished);

    QFile note(path(QStringLiteral("jegyzet.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    recognition.add(
        {letterFile(0, QStringLiteral("a.png")), note.fileName(), letterFile(1, QStringLiteral("b.bmp"))});
    EXPECT_EQ(recognition.total(), 2);
    EXPECT_FALSE(status.isHidden());
    EXPECT_EQ(status.findChild<QLabel*>()->text(), QStringLiteral("Szövegfelismerés: 0 / 2"));
    ASSERT_TRUE(finished.wait(300000));
    EXPECT_EQ(finished.front(), (QVariantList{2, 2}));
    EXPECT_TRUE(status.isHidden());
    EXPECT_EQ(kept().size(), 2);
    EXPECT_TRUE(cache.cached(path(QStringLiteral("b.bmp")))->text.contains(QStringLiteral("ÁRVÍZTŰRŐ")));

    recognition.add({letterFile(2, QStringLiteral("c.jpg")), path(QStringLiteral("a.png"))});
    recognition.cancel();
    ASSERT_TRUE(finished.wait(300000));
    EXPECT_EQ(cache.cached(path(QStringLiteral("c.jpg"))), std::nullopt);
    EXPECT_EQ(kept().size(), 2);
}
