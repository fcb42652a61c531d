#include "LetterFixture.h"

#include "ocr/PageRecognizer.h"

#include <gtest/gtest.h>

// Recognition of skewed, noisy Hungarian letters against their source text. The bounds sit below
// what the benchmark reports (bench/ocr_bench), far enough to hold on any machine, near enough that
// losing deskew, the Hungarian data or the accents fails them.
TEST(AccuracyTest, SkewedNoisyHungarianLettersAreReadAlmostWordForWord)
{
    ocr::PageRecognizer recognizer;
    ASSERT_EQ(recognizer.startProblem(), QString());
    for (const letters::Letter& letter : letters::all()) {
        SCOPED_TRACE(letter.family.toStdString() + " " + std::to_string(letter.pointSize) + " pt");
        const ocr::PixPtr page = letters::toPix(letters::render(letter));
        const ocr::RecognizedPage result = recognizer.recognize(page.get());
        ASSERT_TRUE(result.recognized()) << result.problem.toStdString();
        // Found and undone: the page was turned 1.5 degrees clockwise.
        EXPECT_NEAR(result.deskewDegrees, -1.5, 0.3);
        const letters::Accuracy accuracy = letters::accuracy(letter.text(), result.text);
        EXPECT_GE(accuracy.characters, 0.97) << result.text.toStdString();
        EXPECT_GE(accuracy.words, 0.92) << result.text.toStdString();
        for (const char* word : {"2026.03.15", "Iktatószám:"})
            EXPECT_TRUE(result.text.contains(QString::fromUtf8(word))) << word;
    }
}
