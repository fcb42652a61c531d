#include "PdfText.h"
#include "ReportFixture.h"

#include "reports/PreviewWindow.h"

#include "dbf/Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <functional>
#include <set>
#include <string>

namespace {

// The letters of a page set in order, without spaces and without the letters of Latin-2 beyond
// Latin-1 (ő, ű, Ő, Ű). CUPS-PDF makes its PDF from PostScript with Ghostscript, which draws those
// letters but gives them no Unicode in the text layer: pdftotext reads them as control characters,
// or as blanks, and places the blanks around them its own way. Every other letter, the accented ones
// of Latin-1 too, must come out as the preview has it.
QString comparable(const QStringList& pages, bool printed)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression beyondLatin1(QStringLiteral("[őűŐŰ]"));
    static const QRegularExpression noUnicode(QStringLiteral("[\\x{00}-\\x{1f}]"));
    QString text = pages.join(QString());
    text.remove(printed ? noUnicode : beyondLatin1);
    return text.remove(blanks);
}

} // namespace

// Printing on a real print system: tests/reports/private-cups.sh starts a cupsd of its own with two
// CUPS-PDF queues and runs these tests against it (CUPS_SERVER); elsewhere they are skipped. A report
// is printed the clerk's way: the printer chosen in "Beállítások" › "Nyomtató", the report shown in
// the preview, its "Nyomtatás" button pressed.
class CupsPrintTest : public ReportFixture
{
protected:
    void SetUp() override
    {
        m_queue = qEnvironmentVariable("PARVELA_CUPS_QUEUE");
        m_spareQueue = qEnvironmentVariable("PARVELA_CUPS_SPARE_QUEUE");
        m_out = qEnvironmentVariable("PARVELA_CUPS_OUT");
        if (m_queue.isEmpty() || m_out.isEmpty())
            GTEST_SKIP() << "needs a print system of its own: runs under tests/reports/private-cups.sh";
        ReportFixture::SetUp();
    }

    // The page texts of what open shows, as the fixture's presenter writes it into a PDF file.
    QStringList shownPages(const std::function<void()>& open)
    {
        m_shown.clear();
        open();
        return m_shown.size() == 1 ? m_shown.front() : QStringList();
    }

    // Shows what open shows in the preview window and presses its "Nyomtatás" button, accepting the
    // print dialog with the printer set up before; then closes the preview.
    void printFromPreview(const std::function<void()>& open)
    {
        m_runner->setPresenter({});
        QTimer::singleShot(0, [this] {
            reports::PreviewWindow& preview = m_runner->previewWindow();
            m_services.queuePrintAsSetUp();
            preview.printButton()->click();
            preview.closeButton()->click();
        });
        open();
    }

    // The PDF file CUPS-PDF wrote for the next job, once the queue is empty again; empty after a
    // minute without one.
    QString nextPrintedFile()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            const QStringList files =
                QDir(m_out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
            QProcess jobs;
            jobs.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
            const bool idle = jobs.waitForFinished(10000) && jobs.readAllStandardOutput().trimmed().isEmpty();
            for (const QString& file : files) {
                if (m_taken.count(file) || !idle) continue;
                m_taken.insert(file);
                return QDir(m_out).filePath(file);
            }
            QThread::msleep(200);
        }
        return {};
    }

    QString m_queue;
    QString m_spareQueue;
    QString m_out;
    std::set<QString> m_taken;
};

// A registration list and a registration card come out of the queue with every page the preview
// has, every registration and the accented letters as the preview shows them.
TEST_F(CupsPrintTest, ListAndCardPrintOnTheChosenQueue)
{
    m_services.queuePrinterChoice(m_queue);
    ASSERT_TRUE(m_runner->setUpPrinter()) << "the printer set-up does not list " << m_queue.toStdString();

    const auto list = [this] { ASSERT_TRUE(m_runner->printList(QStringLiteral("TQuickReport92"))); };
    const auto card = [this] { m_runner->printRegistrationCard(); };
    struct Case
    {
        const char* name;
        std::function<void()> open;
        QStringList expected;
    };
    Case cases[] = {{"list", list, shownPages(list)}, {"card", card, shownPages(card)}};
    ASSERT_FALSE(cases[0].expected.isEmpty());
    ASSERT_FALSE(cases[1].expected.isEmpty());
    ASSERT_GT(cases[0].expected.size(), 1) << "a list of several pages shows that none is lost";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printFromPreview(c.open);
        EXPECT_EQ(m_services.lastPrintPageCount(), c.expected.size());
        const QString printed = nextPrintedFile();
        ASSERT_FALSE(printed.isEmpty()) << "no job came out of " << m_queue.toStdString();
        EXPECT_EQ(pdfPageCount(printed), c.expected.size());
        EXPECT_EQ(comparable(pdfPages(printed), true).toStdString(),
                  comparable(c.expected, false).toStdString());
    }
    const QString listText = pdfPages(QDir(m_out).filePath(*m_taken.begin())).join(QLatin1Char('\f'));
    dbf::Table& registrations = table("tbl_Ikt");
    int seen = 0;
    ASSERT_TRUE(registrations.first().isOk());
    while (!registrations.eof()) {
        EXPECT_TRUE(listText.contains(QString::fromStdString(registrations.text("ISZ"))))
            << registrations.text("ISZ");
        ++seen;
        ASSERT_TRUE(registrations.next().isOk());
    }
    EXPECT_EQ(seen, Registrations);
    EXPECT_TRUE(listText.contains(QStringLiteral("Iktatás adatok listája")));
    EXPECT_TRUE(listText.contains(QStringLiteral("Iktató szám:")));
}

// A queue that goes away after it was chosen is named in a message when a report is printed on it;
// and a printer the print system does not list cannot be chosen at all.
TEST_F(CupsPrintTest, RemovedQueueIsTold)
{
    m_services.queuePrinterChoice(QStringLiteral("Nincs_ilyen_nyomtato"));
    EXPECT_FALSE(m_runner->setUpPrinter());
    m_services.queuePrinterChoice(m_spareQueue);
    ASSERT_TRUE(m_runner->setUpPrinter());

    QProcess remove;
    remove.start(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_spareQueue});
    ASSERT_TRUE(remove.waitForFinished(30000));
    ASSERT_EQ(remove.exitCode(), 0) << remove.readAllStandardError().toStdString();

    printFromPreview([this] { ASSERT_TRUE(m_runner->printList(QStringLiteral("TQuickReport92"))); });
    ASSERT_FALSE(m_services.boxes().isEmpty());
    EXPECT_EQ(m_services.boxes().last().caption, QStringLiteral("Hiba történt:"));
    EXPECT_EQ(m_services.boxes().last().text,
              QStringLiteral("A nyomtató nem érhető el: %1 !!!\nVálasszon másikat: Beállítások › Nyomtató.")
                  .arg(m_spareQueue));
}
