/*
 * Tests the data file information dialog. Choosing a table from its list fills labelled values
 * with that table's file names, sizes, modification time and record counts, along with totals over
 * the program's tables. The fixture collects every set of printed values and compares the dialog's
 * numbers with sizes read straight from the program directory. Without a chosen book, the book's
 * tables are left out of the totals. Unreadable files and a missing program directory are reported
 * in message boxes.
 */
#include "SystemFixture.h"

#include "system/DataFileInfoDialog.h"
#include "system/TableMaintenance.h"

#include "data/Config.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

class DataFileInfoTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        // The print callback only collects the values, so a test can check what would have been
        // printed.
        m_dialog = std::make_unique<sys::DataFileInfoDialog>(
            *m_data, [this](const sys::DataFileInfoDialog::Values& values) { m_printed.push_back(values); },
            m_parent.get());
    }
    void TearDown() override
    {
        // The dialog was built over *m_data, so it is destroyed before the base fixture's
        // tear-down.
        m_dialog.reset();
        SystemFixture::TearDown();
    }

    QString value(const char* name) const { return m_dialog->value(QString::fromLatin1(name))->text(); }

    void choose(const QString& entry)
    {
        const int index = m_dialog->tableList()->findText(entry);
        // findText gives -1 for an entry not in the list; the ASSERT then leaves choose before
        // anything is clicked.
        ASSERT_GE(index, 0) << entry.toStdString();
        m_dialog->tableList()->setCurrentIndex(index);
        m_dialog->chooseButton()->click();
    }

    // The size of a file of the program directory, found whatever the case of its name.
    int64_t sizeOf(const QString& name) const
    {
        const QStringList found = QDir(m_dir.path()).entryList({name}, QDir::Files);
        return found.isEmpty() ? -1 : QFileInfo(m_dir.filePath(found.first())).size();
    }

    std::unique_ptr<sys::DataFileInfoDialog> m_dialog;
    std::vector<sys::DataFileInfoDialog::Values> m_printed;
};

TEST_F(DataFileInfoTest, OneTableShowsItsFilesAndCountsWhateverFilterIsOn)
{
    // Ten addresses, two of them deleted. The dialog counts the whole file (10 stored, 2 deleted,
    // 8 available) and must leave the filter and the record position as they were.
    addAddresses(10, {3, 6});
    dbf::Table& addresses = table("tbl_Cimtar");
    ASSERT_TRUE(addresses.setFilter("NEV = 'Név 1'").isOk());
    ASSERT_TRUE(addresses.setFiltered(true).isOk());
    const dbf::RecNo current = addresses.recNo();

    m_dialog->prepare();
    EXPECT_EQ(m_dialog->heading()->text(), "Iktatás adatok");
    choose("Címtár adatok");
    EXPECT_EQ(m_dialog->heading()->text(), "Címtár adatok");
    EXPECT_EQ(value("DATFILE"), "Cimtar.DBF");
    EXPECT_EQ(value("DATSIZE"), QString::number(sizeOf("Cimtar.DBF")));
    EXPECT_EQ(value("DATMOD"),
              QFileInfo(m_dir.filePath("Cimtar.DBF")).lastModified().toString("yyyy.MM.dd hh:mm:ss"));
    EXPECT_EQ(value("IDXFILE"), "Cimtar.mdx");
    EXPECT_EQ(value("IDXSIZE"), QString::number(sizeOf("Cimtar.mdx")));
    // A table without a memo file shows dashes for both memo values.
    EXPECT_EQ(value("MEMOFILE"), "----------");
    EXPECT_EQ(value("MEMOSIZE"), "----------");
    EXPECT_EQ(value("STORED"), "10");
    EXPECT_EQ(value("DELETED"), "2");
    EXPECT_EQ(value("AVAILABLE"), "8");
    EXPECT_TRUE(addresses.filtered());
    EXPECT_EQ(addresses.recNo(), current);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();

    // A table with a memo file names it.
    choose("Partner törzs");
    EXPECT_EQ(value("MEMOFILE"), "Partner.dbt");
    EXPECT_EQ(value("MEMOSIZE"), QString::number(sizeOf("Partner.dbt")));

    // After a purge nothing deleted is left.
    std::vector<bool> ticks(21, false);
    ticks[16] = true; // the address book
    // Only index 16 of the 21 ticks is set, so the purge touches that table alone. The two deleted
    // records go, leaving 8 stored and none deleted.
    sys::TableMaintenance(*m_data).purge(ticks, {});
    choose("Címtár adatok");
    EXPECT_EQ(value("STORED"), "8");
    EXPECT_EQ(value("DELETED"), "0");

    // The print carries the chosen table's values, the program directory with a trailing slash and
    // the totals' file pattern.
    m_dialog->printButton()->click();
    ASSERT_EQ(m_printed.size(), 1u);
    EXPECT_EQ(m_printed[0].value("NAME"), "Címtár adatok");
    EXPECT_EQ(m_printed[0].value("SUBTITLE"), QDir::cleanPath(m_dir.path()) + "/");
    EXPECT_EQ(m_printed[0].value("AVAILABLE"), "8");
    EXPECT_EQ(m_printed[0].value("TDATFILES"), "*.dbf");
    EXPECT_FALSE(m_printed[0].value("TNOTE").isEmpty());
}

TEST_F(DataFileInfoTest, TotalsLeaveTheBookOutUntilOneIsChosen)
{
    addAddresses(3, {0});
    m_dialog->prepare();
    for (const char* name : {"DATFILE", "DATSIZE", "IDXFILE", "MEMOSIZE", "STORED", "AVAILABLE"})
        EXPECT_EQ(value(name), "Iktató könyv nincs kiválasztva !") << name;
    EXPECT_EQ(m_dialog->totalsGroup(0)->title(),
              "Adatállományok - Iktatás adatok nem elérhetők (Iktató könyv nibcs kiválasztva)");
    EXPECT_EQ(m_dialog->totalsGroup(3)->title(),
              "Adatok - Iktatás adatok nem elérhetők (Iktató könyv nibcs kiválasztva)");

    // The data files of the nineteen program tables of the list, added up here from the folder.
    int64_t dataFiles = 0;
    for (const char* file :
         {"Iktkonyv.dbf", "Hinapl.dbf", "Cimtar.DBF", "M_naplo.dbf", "Tip.dbf", "Irany.dbf", "Erkmod.dbf",
          "Tovmod.dbf", "Helysz.dbf", "Uint.dbf", "Statusz.dbf", "Irjel.dbf", "Mido.DBF", "Utem.dbf",
          "Irsz.DBF", "Orsz.dbf", "Nevn.DBF", "Partner.dbf", "Partner_uint.DBF"})
        dataFiles += sizeOf(file);
    EXPECT_EQ(value("TDATSIZE"), QString::number(dataFiles));
    // The stored total without a book is kept to show that opening one adds exactly its two rows.
    // The one deleted address makes deleted 1 and available one less than stored.
    const int64_t storedWithoutBook = value("TSTORED").toLongLong();
    EXPECT_EQ(value("TDELETED"), "1");
    EXPECT_EQ(storedWithoutBook - value("TAVAILABLE").toLongLong(), 1);

    // Once a book is chosen, its tables join the totals: the group title loses its note, and the
    // data size grows past the nineteen files.
    openBook("PROBA");
    ASSERT_TRUE(appendRow(table("tbl_Ikt"), {{"ISZ", "1"}}).isOk());
    ASSERT_TRUE(appendRow(table("tbl_Ikt"), {{"ISZ", "2"}}).isOk());
    m_dialog->prepare();
    EXPECT_EQ(m_dialog->totalsGroup(0)->title(), "Adatállományok");
    EXPECT_EQ(value("STORED"), "2");
    EXPECT_EQ(value("TSTORED").toLongLong(), storedWithoutBook + 2);
    EXPECT_GT(value("TDATSIZE").toLongLong(), dataFiles);
}

TEST_F(DataFileInfoTest, MissingProgramDirectoryOrFileIsReported)
{
    // With the partner memo file gone, prepare reports it at once, and choosing the partner table
    // reports it again with a text in place of the size.
    ASSERT_TRUE(QFile::remove(m_dir.filePath("Partner.dbt")));
    m_dialog->prepare();
    EXPECT_EQ(boxes(), QStringList{"Adatállomány infó:|Nem olvasható állomány: Partner.dbt !!!"});
    m_services.clearRecord();
    choose("Partner törzs");
    EXPECT_EQ(value("MEMOSIZE"), "nem olvasható");
    EXPECT_EQ(boxes(), QStringList{"Adatállomány infó:|Nem olvasható állomány: Partner.dbt !!!"});

    m_services.clearRecord();
    // An empty PRDIR leaves no program directory: prepare shows an error box and leaves the values
    // empty.
    ASSERT_TRUE(m_data->config().store("PRDIR", "").isOk());
    m_dialog->prepare();
    EXPECT_EQ(boxes(), QStringList{"Hiba történt:|Program könyvtár nem olvasható be !!!"});
    EXPECT_TRUE(value("DATFILE").isEmpty());
    EXPECT_TRUE(value("TDATSIZE").isEmpty());
}

} // namespace
