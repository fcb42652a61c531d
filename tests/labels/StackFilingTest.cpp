/*
 * Tests how a stack of scanned pages becomes filed documents. Labels are read from each page, the
 * stack is split at the labels, and each part's status is checked against the book before it is
 * stored as a PDF in the stored-file table. The fixture builds book "ADO" with three registrations
 * and draws 200 dpi A4 pages carrying real label codes, so every test runs the reader, splitter
 * and filer together. Stored results are checked only after the book is closed: through dbfread in
 * Python, and through the engine with pdfinfo. The last test drives the same path through the
 * scanning dialog.
 */
#include "BookProgram.h"
#include "Outside.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "labels/LabelReader.h"
#include "labels/LabelSheet.h"
#include "labels/LabelledStackDialog.h"
#include "labels/PayloadForm.h"
#include "labels/StackFiling.h"
#include "labels/StackSplitter.h"
#include "scan/ScanDialog.h"
#include "scan/ScanDialogs.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/Services.h"
#include "ui/services/ServicesRuleHost.h"

#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Kind = labels::StackDocument::Kind;
using Status = labels::StackFiling::Status;

// Pages are given as the label lists a reader would return, so only the splitting rules are tested
// here, with zero-based page indices.
TEST(StackSplitterTest, EachLabelStartsADocumentAndNothingIsGuessed)
{
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    // Each case pairs the per-page label lists with the documents expected: kind, page indices and
    // numbers, in stack order.
    const struct
    {
        const char* name;
        std::vector<QStringList> pages;
        std::vector<labels::StackDocument> documents;
    } cases[] = {
        {"labels on pages 1, 3 and 6",
         {{a}, {}, {b}, {}, {}, {a}},
         {{Kind::Labelled, {0, 1}, {a}}, {Kind::Labelled, {2, 3, 4}, {b}}, {Kind::Labelled, {5}, {a}}}},
        {"pages before the first label",
         {{}, {}, {a}, {}},
         {{Kind::BeforeFirstLabel, {0, 1}, {}}, {Kind::Labelled, {2, 3}, {a}}}},
        {"two labels on a page",
         {{a}, {a, b}, {}},
         {{Kind::Labelled, {0}, {a}}, {Kind::SeveralLabels, {1, 2}, {a, b}}}},
        {"no label at all", {{}, {}}, {{Kind::BeforeFirstLabel, {0, 1}, {}}}},
        {"empty stack", {}, {}},
    };
    // Each case's labels on pages 1, 3 and 6 turn into documents of pages {0,1}, {2,3,4} and {5}.
    // A page with two labels keeps both numbers, and it takes the unlabelled pages after it.
    for (const auto& c : cases) {
        const std::vector<labels::StackDocument> documents = labels::StackSplitter::split(c.pages);
        // The size is asserted first, so the index loop below never runs past the expected vector.
        ASSERT_EQ(documents.size(), c.documents.size()) << c.name;
        for (size_t i = 0; i < documents.size(); ++i) {
            EXPECT_EQ(documents[i].kind, c.documents[i].kind) << c.name << " #" << i;
            EXPECT_EQ(documents[i].pages, c.documents[i].pages) << c.name << " #" << i;
            EXPECT_EQ(documents[i].numbers, c.documents[i].numbers) << c.name << " #" << i;
        }
    }
}

// A book "ADO" with three registrations, and pages as the scanner delivers them at 200 dpi.
class StackFilingTest : public ::testing::Test
{
protected:
    // Services are set before the book starts, so the scripted services answer any question the
    // program asks. Each registration row is appended, given its ISZ number and posted, and the
    // chained result stops at the first failing step.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ui::setServices(&m_services);
        startWithBook(m_data, m_dir.path(), m_host);
        dbf::Table& registrations = m_data->table("tbl_Ikt");
        for (const QString& number : m_numbers) {
            dbf::Result result = registrations.append();
            if (result) result = registrations.setText("ISZ", number.toStdString());
            if (result) result = registrations.post();
            ASSERT_TRUE(result.isOk()) << result.toString();
        }
        m_services.clearRecord();
    }

    // Built anew from the catalogue table on each call, so it reflects the table's rows at the
    // time it is called.
    labels::PayloadForm forms() { return labels::PayloadForm::fromCatalogue(m_data->table("tbl_Iktkonyv")); }

    // Files into book "ADO", reading registrations from tbl_Ikt and writing stored documents to
    // tbl_Ikt_Ball.
    labels::StackFiling filing()
    {
        return labels::StackFiling(m_data->table("tbl_Ikt"), m_data->table("tbl_Ikt_Ball"), forms(),
                                   QStringLiteral("ADO"));
    }

    // An A4 page at 200 dpi with some text lines and the labels given, stuck where a clerk sticks
    // them (top right, the next ones below).
    static QImage page(const QStringList& labelNumbers, int line)
    {
        // At 200 dpi, 200 pixels span 254 tenths of a millimetre, so this factor is about 0.787
        // pixels per tenth of a millimetre.
        constexpr double PixelsPerUnit = 200 / 254.0;
        // A4 at 200 dpi: 210 mm / 25.4 × 200 ≈ 1654 pixels wide and 297 mm / 25.4 × 200 ≈ 2339
        // high. 7874 dots per metre is 200 / 0.0254.
        QImage image(1654, 2339, QImage::Format_Grayscale8);
        image.fill(255);
        image.setDotsPerMeterX(7874);
        image.setDotsPerMeterY(7874);
        QPainter painter(&image);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        // The twenty text lines start at y = 800, 60 pixels apart. They are numbered from line, so
        // each page's text differs.
        for (int y = 0; y < 20; ++y)
            painter.drawText(150, 800 + y * 60,
                             QStringLiteral("Tisztelt Hivatal! Levelünk %1. sora.").arg(line + y));
        if (!labelNumbers.isEmpty()) {
            labels::LabelSheetSettings settings;
            settings.firstFree = 3; // the top right label of the grid
            painter.scale(PixelsPerUnit, PixelsPerUnit);
            // Only the first sheet page is drawn, through the scaled painter, so the label lands
            // where it would on paper scanned at 200 dpi.
            labels::LabelSheet(labelNumbers, settings).drawPage(painter, 0);
        }
        painter.end();
        return image;
    }

    // There is one list per page, in stack order, which is the input StackSplitter::split takes.
    std::vector<QStringList> read(const std::vector<QImage>& stack)
    {
        const labels::LabelReader reader(forms());
        std::vector<QStringList> found;
        for (const QImage& image : stack)
            found.push_back(reader.read(image));
        return found;
    }

    // Each stored document of the book as "number pages", sorted: read through the engine (the
    // memos are binary), the pages counted by pdfinfo. The book must be closed.
    QStringList storedDocuments()
    {
        // The file is opened directly, read-only, which is why the book must be closed first.
        dbf::Table stored;
        if (!stored.setFileName(m_dir.filePath(QStringLiteral("ADO_Ikt_ball.dbf")).toStdString()) ||
            !stored.open(dbf::OpenMode::ReadOnly))
            return {QStringLiteral("stored-file table cannot be opened")};
        QStringList documents;
        // Every row's memo overwrites the same stored.pdf before pdfinfo reads it. If pdfinfo
        // fails, the page count is empty and the entry no longer matches.
        for (dbf::Result moved = stored.first(); moved && !stored.eof(); moved = stored.next()) {
            const std::string pdf = stored.memo("ALL");
            const QString path = m_dir.filePath(QStringLiteral("stored.pdf"));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) return {QStringLiteral("cannot write ") + path};
            file.write(pdf.data(), qint64(pdf.size()));
            file.close();
            const QString info = outside::run(QStringLiteral("pdfinfo"), {path}).value_or(QString());
            documents << QString::fromStdString(stored.text("ISZ")) + QLatin1Char(' ') +
                             QRegularExpression(QStringLiteral("Pages:\\s*(\\d+)")).match(info).captured(1);
        }
        // Sorted, so the order of the rows does not matter to the comparison.
        documents.sort();
        return documents;
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
    ui::ServicesRuleHost m_host;
    std::unique_ptr<data::DataModule> m_data;
    const QStringList m_numbers = {QStringLiteral("ADO-0000001-0000001-2009"),
                                   QStringLiteral("ADO-0000002-0000001-2009"),
                                   QStringLiteral("ADO-0000003-0000001-2009")};
};

// A fed stack of six pages with three labels: three documents, each a stored PDF of its pages on
// the registration its label names, as another dBase reader sees the stored-file table.
TEST_F(StackFilingTest, AFedStackEndsUpOnTheRightRegistrations)
{
    // Labels sit on pages 1, 3 and 6, so the documents are pages {0,1} for number 1, {2,3,4} for
    // number 0 and {5} for number 2. That is why 3, 2 and 1 pages are expected below.
    const std::vector<QImage> stack = {
        page({m_numbers[1]}, 1), page({}, 2), page({m_numbers[0]}, 3), page({}, 4), page({}, 5),
        page({m_numbers[2]}, 6)};
    const std::vector<labels::StackDocument> documents = labels::StackSplitter::split(read(stack));
    ASSERT_EQ(documents.size(), 3u);
    labels::StackFiling filing = this->filing();
    for (const labels::StackDocument& document : documents) {
        // Only a document whose status is Ready is filed, under its single label number.
        ASSERT_EQ(filing.status(document), Status::Ready)
            << document.numbers.join(QLatin1Char(' ')).toStdString();
        std::vector<QImage> pages;
        for (const int index : document.pages)
            pages.push_back(stack[size_t(index)]);
        ASSERT_TRUE(filing.file(pages, document.numbers[0]));
    }
    // Any message shown while filing counts as a failure.
    for (const auto& shown : m_services.shown())
        ADD_FAILURE() << (shown.caption + QLatin1Char(' ') + shown.text).toStdString();
    // The book is closed so that outside readers and storedDocuments see the written files.
    ASSERT_TRUE(m_data->closeBook().isOk());

    // The rows as another dBase reader sees them; the stored documents (binary memos, which that
    // reader cuts at the first zero byte) through the engine, judged by pdfinfo.
    const std::optional<QString> rows =
        outside::run(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import dbfread, sys\n"
                                     "for r in dbfread.DBF(sys.argv[1], ignore_missing_memofile=True):\n"
                                     "    print(r['ISZ'], r['FILE'])\n"),
                      m_dir.filePath(QStringLiteral("ADO_Ikt_ball.dbf"))});
    ASSERT_TRUE(rows);
    // The rows come back in filing order, each FILE named after its number plus ".pdf".
    EXPECT_EQ(rows->split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{m_numbers[1] + QLatin1Char(' ') + m_numbers[1] + QStringLiteral(".pdf"),
                           m_numbers[0] + QLatin1Char(' ') + m_numbers[0] + QStringLiteral(".pdf"),
                           m_numbers[2] + QLatin1Char(' ') + m_numbers[2] + QStringLiteral(".pdf")}));

    EXPECT_EQ(storedDocuments(),
              (QStringList{m_numbers[0] + QStringLiteral(" 3"), m_numbers[1] + QStringLiteral(" 2"),
                           m_numbers[2] + QStringLiteral(" 1")}));
}

// Two labels on one page, a number the book does not hold and one of a form no book has: the user
// decides about the first two, the third is no label of ours at all.
TEST_F(StackFilingTest, DoubtfulDocumentsAreShownNotFiled)
{
    // The XYZ form is not in the catalogue, so the reader finds no label on page 3. That page
    // joins the unknown number's document as its second page.
    const std::vector<QImage> stack = {page({m_numbers[0], m_numbers[1]}, 1),
                                       page({QStringLiteral("ADO-0000009-0000001-2009")}, 2),
                                       page({QStringLiteral("XYZ-0000001-0000001-2009")}, 3)};
    const std::vector<labels::StackDocument> documents = labels::StackSplitter::split(read(stack));
    ASSERT_EQ(documents.size(), 2u);
    labels::StackFiling filing = this->filing();
    EXPECT_EQ(documents[0].kind, Kind::SeveralLabels);
    EXPECT_EQ(documents[0].numbers.size(), 2);
    EXPECT_EQ(filing.status(documents[0]), Status::SeveralLabels);
    EXPECT_EQ(filing.status(documents[1]), Status::UnknownNumber);
    EXPECT_EQ(documents[1].pages, (std::vector<int>{1, 2}));

    // Closed, the book takes nothing, whatever the label says.
    dbf::Table& books = m_data->table("tbl_Iktkonyv");
    // LEZVA is set on the catalogue row of "ADO" to close the book. A new filing is then built, so
    // a number the book holds is refused as ClosedBook.
    ASSERT_TRUE(books.findKey("ADO"));
    dbf::Result result = books.edit();
    if (result) result = books.setLogical("LEZVA", true);
    if (result) result = books.post();
    ASSERT_TRUE(result.isOk()) << result.toString();
    EXPECT_EQ(this->filing().statusOf(m_numbers[0]), Status::ClosedBook);
}

} // namespace

namespace {

// The whole way a clerk goes: scanned page files added in the scanning dialog's labelled-stack list,
// and the checked documents stored.
TEST_F(StackFilingTest, ScannedFilesGoThroughTheScanningDialog)
{
    QStringList files;
    // Labels sit on pages 1, 3 and 4, giving documents of 2, 1 and 3 pages for numbers 2, 1 and 0.
    const std::vector<QImage> stack = {page({m_numbers[2]}, 1), page({}, 2), page({m_numbers[1]}, 3),
                                       page({m_numbers[0]}, 4), page({}, 5), page({}, 6)};
    for (size_t i = 0; i < stack.size(); ++i) {
        files << m_dir.filePath(QStringLiteral("scan-%1.png").arg(i + 1));
        ASSERT_TRUE(stack[i].save(files.back()));
    }
    QWidget parent;
    // The dialog is given a callback that ignores what it receives. The parent owns the dialogs,
    // so the timer can find the list among its children.
    scan::ScanDialog& scanning = scan::registerCommands(
        *m_data, [](const QString&, std::function<void()>) {}, &parent);
    // The queued paths are what the scripted services return when the list's add button asks for
    // files.
    m_services.queueFileNames(files);
    int listed = -1;
    int stored = -1;
    // A zero-delay timer fires only while an event loop runs, which here must be the loop the
    // click below opens. If the list dialog is never found, listed and stored stay -1 and the
    // expectations fail.
    QTimer::singleShot(0, &parent, [&] {
        auto* list = parent.findChild<labels::LabelledStackDialog*>();
        if (!list) return;
        list->addFilesButton()->click();
        listed = list->table()->rowCount();
        stored = list->fileChecked();
        list->closeButton()->click();
    });
    scanning.fileByLabelsButton()->click();
    EXPECT_EQ(listed, 3);
    // All three documents are ready, so checked filing stores each of them.
    EXPECT_EQ(stored, 3);
    ASSERT_TRUE(m_data->closeBook().isOk());
    EXPECT_EQ(storedDocuments(),
              (QStringList{m_numbers[0] + QStringLiteral(" 3"), m_numbers[1] + QStringLiteral(" 1"),
                           m_numbers[2] + QStringLiteral(" 2")}));
}

} // namespace
