/*
 * Sets up the report tests. SetUp fixes the scripted date and time so that page frames carry a
 * known stamp, starts the data module in a temporary directory, generates and opens the book
 * "PROBA", and registers the report commands. Each command's opener is collected in m_openers by
 * target name. The presenter writes every report twice, straight and detached, and records the
 * pages. TearDown destroys the widgets and the data module before removing the services.
 */
#include "ReportFixture.h"

#include "PdfText.h"

#include "BookGenerator.h"
#include "reports/DetachedReport.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"

#include "dbf/Table.h"

void ReportFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_services.setToday(QDate(2026, 12, 15));
    m_services.setNow(QTime(9, 30));
    ui::setServices(&m_services);
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
    ASSERT_TRUE(m_data->start().isOk());
    BookGenerator::Totals totals;
    BookGenerator::Options options{m_dir.path().toStdString(), "PROBA", Registrations, 7};
    ASSERT_TRUE(BookGenerator(options).run(totals).isOk());
    ASSERT_TRUE(m_data->openBook(QStringLiteral("PROBA")).isOk());
    m_parent = std::make_unique<QWidget>();
    m_runner = &reports::registerCommands(
        *m_data,
        [this](const QString& target, std::function<void()> opener) { m_openers.insert(target, opener); },
        m_parent.get());
    m_runner->setPresenter([this](const reports::ReportLayout& layout) {
        // The preview writes files from a snapshot of the report's texts: every report must print
        // the same from it as from its tables.
        const QString path = m_dir.filePath(QStringLiteral("shown-%1.pdf").arg(m_shown.size()));
        const QString detachedPath = m_dir.filePath(QStringLiteral("detached-%1.pdf").arg(m_shown.size()));
        ASSERT_TRUE(reports::ReportOutput::writePdf(layout, path));
        const reports::DetachedReport detached(layout);
        ASSERT_TRUE(reports::ReportOutput::writePdf(*detached.newLayout(), detachedPath));
        m_shown.append(pdfPages(path));
        // The detached snapshot must produce exactly the same pages as the live tables.
        EXPECT_EQ(pdfPages(detachedPath), m_shown.last()) << layout.title().toStdString();
        // Runs after the pages are recorded, while the runner is still inside the presenter. Tests
        // use it to inspect table state during the preview, or throw from it to simulate a failed
        // preview.
        if (m_whileShown) m_whileShown(layout);
    });
}

void ReportFixture::TearDown()
{
    // The parent widget goes before the data module it was registered against. The services are
    // removed last.
    m_parent.reset();
    m_data.reset();
    ui::setServices(nullptr);
}

QStringList ReportFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + QLatin1Char('|') + box.text;
    return out;
}

// Each field is set as text, whatever its type. A failing ASSERT returns only from this helper, so
// the calling test continues with its own checks.
void ReportFixture::addRecord(const char* tableName, const QHash<QString, QString>& fields)
{
    dbf::Table& t = table(tableName);
    ASSERT_TRUE(t.append().isOk());
    for (auto it = fields.begin(); it != fields.end(); ++it)
        ASSERT_TRUE(t.setText(it.key().toStdString(), it.value().toStdString()).isOk());
    ASSERT_TRUE(t.post().isOk());
}
