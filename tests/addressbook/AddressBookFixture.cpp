/*
 * Builds and tears down the shared test setup for the address book. SetUp fixes the scripted
 * services' clock, installs the services, starts the data module in the temporary directory, and
 * registers the report and address-book commands, keeping each command target's opener instead of
 * wiring it into a menu. The report runner's presenter is replaced, so each report is written to a
 * PDF in the directory and read back into m_shown as page texts. Tests then call open() to run an
 * opener, and whenShown() queues a check on the next modal window.
 */
#include "AddressBookFixture.h"

#include "PdfText.h"

#include "dbf/Table.h"
#include "reports/ReportLayout.h"
#include "reports/ReportOutput.h"

#include <QApplication>
#include <QTimer>

void AddressBookFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // A fixed clock makes the timestamp printed on reports the same on every run.
    m_services.setToday(QDate(2026, 12, 15));
    m_services.setNow(QTime(9, 30));
    ui::setServices(&m_services);
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
    const auto started = m_data->start();
    ASSERT_TRUE(started.isOk()) << started.toString();
    m_parent = std::make_unique<QWidget>();
    // Openers are stored by target; registering the same target again replaces the earlier opener.
    const auto sink = [this](const QString& target, std::function<void()> opener) {
        m_openers.insert(target, opener);
    };
    m_reports = &reports::registerCommands(*m_data, sink, m_parent.get());
    m_reports->setPresenter([this](const reports::ReportLayout& layout) {
        // Files are numbered by how many reports came before, so each report gets its own file:
        // shown-0.pdf, then shown-1.pdf.
        const QString path = m_dir.filePath(QStringLiteral("shown-%1.pdf").arg(m_shown.size()));
        ASSERT_TRUE(reports::ReportOutput::writePdf(layout, path));
        m_shown.append(pdfPages(path));
        if (m_whileShown) m_whileShown();
    });
    m_dialogs = &addressbook::registerCommands(*m_data, *m_reports, sink, m_parent.get());
}

void AddressBookFixture::TearDown()
{
    // The dialogs are children of m_parent, so they are destroyed before the data module they were
    // registered over.
    m_parent.reset();
    m_data.reset();
    ui::setServices(nullptr);
}

dbf::Table& AddressBookFixture::entries() const
{
    return m_data->table("tbl_Cimtar");
}

dbf::Table& AddressBookFixture::scratch() const
{
    return m_data->table("tbl_Cimtar_Tmp");
}

void AddressBookFixture::addEntry(const std::vector<std::pair<const char*, std::string>>& fields)
{
    dbf::Table& t = entries();
    ASSERT_TRUE(t.append().isOk());
    for (const auto& [field, value] : fields)
        ASSERT_TRUE(t.setText(field, value).isOk()) << field;
    ASSERT_TRUE(t.post().isOk());
}

void AddressBookFixture::whenShown(const std::function<void(QWidget*)>& inside)
{
    // The zero-delay timer fires only once the opener has entered the dialog's modal loop, so
    // activeModalWidget is the dialog that was just opened.
    QTimer::singleShot(0, [inside] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        inside(window);
        // Whatever the check did, the modal loop must end.
        if (window->isVisible()) window->hide();
    });
}

void AddressBookFixture::open(const QString& target, const std::function<void(QWidget*)>& inside)
{
    ASSERT_TRUE(m_openers.contains(target)) << target.toStdString();
    if (inside) whenShown(inside);
    m_openers.value(target)();
}

QStringList AddressBookFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + QLatin1Char('|') + box.text;
    return out;
}
