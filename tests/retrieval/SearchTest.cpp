/*
 * Tests the search dialogs of the retrieval commands and the registration overview they lead to.
 * SetUp adds three registrations, of which number 2 is cancelled, and four linked-file rows, one
 * of them for a registration that is not in the book. It then registers the retrieval dialogs
 * under a parent widget that TearDown destroys before the data module goes. open() shows a search
 * dialog of a kind. viewWith clicks the view button, which runs the overview modally, and inspects
 * the overview from a zero timer while its loop runs. The tests check column order, seeking while
 * typing, the restored tag, moving in the overview, the detaching and reattaching of the file
 * table, stored files and printing.
 */
#include "RetrievalFixture.h"

#include "registration/DetailPages.h"
#include "registration/RegistrationPanel.h"
#include "retrieval/DetachedFiles.h"
#include "retrieval/RegistrationOverviewDialog.h"
#include "retrieval/RetrievalDialogs.h"
#include "retrieval/SearchDialog.h"
#include "retrieval/SearchKind.h"
#include "retrieval/StoredRegistrationView.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace {

using retrieval::SearchDialog;
using retrieval::SearchKind;

class SearchTest : public RetrievalFixture
{
protected:
    void SetUp() override
    {
        RetrievalFixture::SetUp();
        // Title order is Árajánlat (2), Beadvány (1), Csekk (3); partner order is blank (2),
        // Kovács (3), Nagy (1). Several tests below rely on these orders.
        addRegistration(1, {{"CIM", "Beadvány"}, {"KSZO", "adó"}, {"PARTNER", "Nagy Bt."}});
        addRegistration(2, {{"CIM", "Árajánlat"}, {"KSZO", "ajánlat"}, {"STORNO", "T"}});
        addRegistration(3, {{"CIM", "Csekk"}, {"PARTNER", "Kovács Kft."}});
        // Registration 1 gets two linked files and 3 gets one; the overview's linked-file counter
        // of "2" later comes from this.
        addDetail("tbl_Ikt_All", number(3), {{"FILE", "bérlet.pdf"}, {"ELUT", "/irat"}});
        addDetail("tbl_Ikt_All", number(1), {{"FILE", "adó.pdf"}, {"ELUT", "/irat"}});
        addDetail("tbl_Ikt_All", number(1), {{"FILE", "adó2.pdf"}, {"ELUT", "/irat"}});
        // A file row whose registration is no longer in the book.
        addDetail("tbl_Ikt_All", "ADO-0000009-0000000-2009", {{"FILE", "árva.pdf"}});
        m_parent = std::make_unique<QWidget>();
        // The command callback is ignored; only the returned dialogs are used.
        m_dialogs = &retrieval::registerCommands(
            *m_data, [](const QString&, std::function<void()>) {}, m_parent.get());
    }
    void TearDown() override
    {
        m_parent.reset();
        RetrievalFixture::TearDown();
    }
    SearchDialog& open(const SearchKind& kind)
    {
        SearchDialog& d = m_dialogs->search(kind);
        d.show();
        return d;
    }
    QString current(const char* tableObject, const char* field = "ISZ")
    {
        return QString::fromStdString(table(tableObject).text(field));
    }
    // Runs the overview modally; inspect sees it while it is open.
    void viewWith(SearchDialog& d, const std::function<void(retrieval::RegistrationOverviewDialog&)>& inspect)
    {
        auto& overview = m_dialogs->overview();
        m_inspected = false;
        // The timer fires once the overview's modal loop is running. If the view button showed a
        // box instead of the overview, isVisible is false and m_inspected stays false. Calling
        // accept is what lets the click below return.
        QTimer::singleShot(0, &overview, [&] {
            if (overview.isVisible()) {
                inspect(overview);
                m_inspected = true;
            }
            overview.accept();
        });
        d.viewButton()->click();
    }

    std::unique_ptr<QWidget> m_parent;
    retrieval::RetrievalDialogs* m_dialogs = nullptr;
    bool m_inspected = false;
};

TEST_F(SearchTest, ColumnsPutTheSearchedFieldFirst)
{
    const auto fields = [](const SearchKind& kind) {
        QStringList out;
        for (const auto& c : kind.columns)
            out << c.field;
        return out.join(u',');
    };
    EXPECT_EQ(fields(SearchKind::byTitle()),
              "CIM,ISZ,KSZO,PARTNER,TIP,IRANY,ERKDAT,HIVSZ,ELOIR,IRJEL,HIDO,IRLEAD,TOVDAT");
    EXPECT_EQ(fields(SearchKind::byPredecessor()),
              "ELOIR,CIM,KSZO,PARTNER,ISZ,TIP,IRANY,ERKDAT,HIVSZ,IRJEL,HIDO,IRLEAD,TOVDAT");
    EXPECT_EQ(fields(SearchKind::byStoredFile()), "FILE,FTIP,FSIZE,ISZ");
}

TEST_F(SearchTest, TypingSeeksTheNearestKeyAndClosingRestoresTheOrder)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setTag("ERKDAT").isOk());
    SearchDialog& byNumber = open(SearchKind::byNumber());
    EXPECT_EQ(ikt.tag(), "ERKDAT"); // the number search orders with the first change only
    byNumber.searchField()->setText("ADO-0000002");
    EXPECT_EQ(ikt.tag(), "ISZ");
    EXPECT_EQ(current("tbl_Ikt"), number(2));
    // "ADO-9" sorts after every "ADO-000000…" key, so the nearest seek lands on the last key,
    // number 3.
    byNumber.searchField()->setText("ADO-9");
    EXPECT_EQ(current("tbl_Ikt"), number(3)); // past the last number: at the end
    byNumber.reject();
    EXPECT_EQ(ikt.tag(), "ERKDAT");

    SearchDialog& byTitle = open(SearchKind::byTitle());
    EXPECT_EQ(ikt.tag(), "CIM");
    byTitle.searchField()->setText("Cs");
    EXPECT_EQ(current("tbl_Ikt"), number(3));
    byTitle.searchField()->setText("");
    // Empty text seeks the first key in CIM order.
    EXPECT_EQ(current("tbl_Ikt"), number(2)); // "Árajánlat" comes first in Hungarian order
    byTitle.accept();
    EXPECT_EQ(ikt.tag(), "ERKDAT");
}

TEST_F(SearchTest, OverviewFromARegistrationSearchShowsThePickedRegistrationAndMayMove)
{
    SearchDialog& d = open(SearchKind::byPartner());
    d.searchField()->setText("Kov");
    viewWith(d, [&](retrieval::RegistrationOverviewDialog& overview) {
        auto& view = overview.view();
        EXPECT_EQ(static_cast<QLineEdit*>(view.panel().editor("ISZ"))->text(), number(3));
        EXPECT_EQ(static_cast<QLineEdit*>(view.panel().editor("CIM"))->text(), "Csekk");
        EXPECT_TRUE(static_cast<QLineEdit*>(view.panel().editor("CIM"))->isReadOnly());
        EXPECT_FALSE(view.cancelledMark()->isChecked());
        EXPECT_TRUE(view.navigator()->isEnabled());
        // All three registrations pass, since no filter is set.
        EXPECT_EQ(view.counter()->text(), "3");
        view.navigator()->trigger(ui::RecordNavigator::Button::First); // PARTNER order: blank first
        EXPECT_EQ(static_cast<QLineEdit*>(view.panel().editor("ISZ"))->text(), number(2));
        EXPECT_TRUE(view.cancelledMark()->isChecked());
    });
    EXPECT_TRUE(m_inspected);
}

TEST_F(SearchTest, FileSearchListsEveryFileAndLeadsToItsRegistrationWithTheLinkRestoredOnEveryPath)
{
    dbf::Table& files = table("tbl_Ikt_All");
    dbf::Table& ikt = table("tbl_Ikt");
    SearchDialog& d = open(SearchKind::byLinkedFile());
    // The file search detaches the file table from the registrations, so all four rows, the orphan
    // included, show in FILE order.
    EXPECT_EQ(files.master(), nullptr);
    EXPECT_EQ(files.recordCount(), 4);
    EXPECT_EQ(files.tag(), "FILE");

    // A file whose registration is gone.
    d.searchField()->setText("árva");
    EXPECT_EQ(current("tbl_Ikt_All", "FILE"), "árva.pdf");
    d.viewButton()->click();
    // With no matching registration a warning box is shown instead of the overview, and the table
    // stays detached.
    EXPECT_EQ(boxes(), QStringList{"Figyelem: Nem található az iktatás adatrekordja !!!"});
    EXPECT_EQ(files.master(), nullptr);

    d.searchField()->setText("adó");
    viewWith(d, [&](retrieval::RegistrationOverviewDialog& overview) {
        // While the overview is open the file table is linked again, so it counts only the two
        // files of registration 1. Afterwards it is detached with four rows.
        EXPECT_EQ(files.master(), &ikt);
        EXPECT_FALSE(overview.view().navigator()->isEnabled());
        EXPECT_EQ(static_cast<QLineEdit*>(overview.view().panel().editor("ISZ"))->text(), number(1));
        EXPECT_EQ(overview.view().details().counter(registration::DetailPages::Kind::LinkedFiles)->text(),
                  "2");
    });
    EXPECT_TRUE(m_inspected);
    EXPECT_EQ(files.master(), nullptr);
    EXPECT_EQ(files.recordCount(), 4);

    d.reject(); // cancelled with the window's close
    // Closing relinks the file table and leaves the registrations in ISZ order on the last picked
    // file's registration. The file table therefore shows its two rows.
    EXPECT_EQ(files.master(), &ikt);
    EXPECT_EQ(files.tag(), "ISZ");
    EXPECT_EQ(ikt.tag(), "ISZ");
    EXPECT_EQ(current("tbl_Ikt"), number(1));
    EXPECT_EQ(files.recordCount(), 2);
}

TEST_F(SearchTest, DetachedFilesAreReattachedWhenTheWorkFails)
{
    dbf::Table& files = table("tbl_Ikt_All");
    dbf::Table& ikt = table("tbl_Ikt");
    try {
        // Unwinding from the throw destroys the Attached guard and then the DetachedFiles. The
        // checks below confirm that the link is back and that only the current registration's two
        // files show.
        retrieval::DetachedFiles detached(files, ikt);
        ASSERT_EQ(files.recordCount(), 4);
        const retrieval::DetachedFiles::Attached attached(detached);
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(files.master(), &ikt);
    EXPECT_EQ(files.recordCount(), 2);
}

TEST_F(SearchTest, StoredFileSearchOnABookWithoutStoredFilesSaysSoAndOffersNothing)
{
    SearchDialog& d = open(SearchKind::byStoredFile());
    // No stored-file rows exist in this book, so opening the search warns and disables both
    // viewing and the grid.
    EXPECT_EQ(boxes(), QStringList{"Figyelem: Nincs az iktatásokhoz tárolt belső fájl !!!"});
    EXPECT_FALSE(d.viewButton()->isEnabled());
    EXPECT_FALSE(d.grid()->isEnabled());
    d.accept();
    // Even after this empty search, accepting relinks the stored-file table to the registrations.
    EXPECT_EQ(table("tbl_Ikt_Ball").master(), &table("tbl_Ikt"));
}

TEST_F(SearchTest, OverviewOpensALinkedFileAndSavesAStoredOne)
{
    // The explicit size keeps the bytes after the embedded zero, so the saved file is checked byte
    // for byte.
    const QByteArray bytes("%PDF-1.4 \x00\x01 stored", 20);
    dbf::Table& stored = table("tbl_Ikt_Ball");
    ASSERT_TRUE(stored.append().isOk());
    EXPECT_TRUE(stored.setText("ISZ", number(1).toStdString()).isOk());
    EXPECT_TRUE(stored.setText("FILE", "levél.pdf").isOk());
    EXPECT_TRUE(stored.setMemo("ALL", std::string(bytes.constData(), size_t(bytes.size()))).isOk());
    ASSERT_TRUE(stored.post().isOk());
    // Positions the registrations on number 1, so the overview shows its two linked files and one
    // stored file.
    ASSERT_TRUE(table("tbl_Ikt").findKey(number(1).toStdString()));

    auto& overview = m_dialogs->overview();
    overview.show();
    auto& details = overview.view().details();
    using Kind = registration::DetailPages::Kind;
    EXPECT_EQ(details.counter(Kind::LinkedFiles)->text(), "2");
    EXPECT_EQ(details.counter(Kind::StoredFiles)->text(), "1");
    // Only a file that is there is handed to the desktop: the first linked file is made real.
    dbf::Table& links = table("tbl_Ikt_All");
    ASSERT_TRUE(links.first().isOk());
    // Creates an empty file in the temporary directory and points the row's ELUT at that
    // directory, so the path is real.
    QFile real(m_dir.filePath(QString::fromStdString(links.text("FILE"))));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.close();
    ASSERT_TRUE(links.edit().isOk());
    ASSERT_TRUE(links.setText("ELUT", m_dir.path().toStdString()).isOk());
    ASSERT_TRUE(links.post().isOk());
    QTableView* linked = details.grid(Kind::LinkedFiles);
    // Double-clicking the first linked row hands its full path to the services. These record it as
    // an opened URL.
    emit linked->doubleClicked(linked->model()->index(0, 0));
    ASSERT_EQ(m_services.openedUrls().size(), 1);
    EXPECT_EQ(m_services.openedUrls().front().toLocalFile(), QFileInfo(real).filePath());

    const QString target = m_dir.filePath("kiírt.pdf");
    // The queued name answers the save dialog that the stored grid's save action asks.
    m_services.queueFileName(target);
    details.grid(Kind::StoredFiles)->findChild<QAction*>("Fjlmentse1")->trigger();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

TEST_F(SearchTest, PrintingNarrowsToTheRegistrationAndReturnsToItInTheOrderInForce)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setTag("CIM").isOk());
    // The tag and filter are set beforehand, so the test can check that printing puts both back.
    ASSERT_TRUE(ikt.setFilter("CIM <> 'x'").isOk());
    EXPECT_TRUE(ikt.setFiltered(true).isOk());
    auto& overview = m_dialogs->overview();
    // Printing stays disabled until a report opener is set.
    EXPECT_FALSE(overview.printButton()->isEnabled());
    QStringList printed;
    // The opener records what the registration table shows while the report runs.
    overview.setReportOpener([&] { printed = visibleNumbers(); });
    ASSERT_TRUE(overview.printButton()->isEnabled());
    overview.show();
    EXPECT_TRUE(ikt.next().isOk()); // "Beadvány", the second title
    overview.printButton()->click();
    // During printing only the current registration passes the filter.
    EXPECT_EQ(printed, QStringList{number(1)});
    EXPECT_EQ(ikt.filter(), "CIM <> 'x'");
    EXPECT_TRUE(ikt.filtered());
    EXPECT_EQ(ikt.tag(), "CIM");
    EXPECT_EQ(current("tbl_Ikt"), number(1));
    EXPECT_EQ(static_cast<QLineEdit*>(overview.view().panel().editor("ISZ"))->text(), number(1));
}

} // namespace
