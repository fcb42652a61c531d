/*
 * Tests exports end to end. ExportWriter is called directly for CSV and TXT output, and
 * ExportDialog is driven with file names, file types and yes/no answers queued on m_services
 * before the call that asks for them. Each output file is read back as raw bytes or through
 * fromCp1250 and compared in full with expectations joined by CRLF, and one CSV file is also
 * parsed by an outside Python CSV reader. The registration cases check that the export follows
 * tbl_Ikt's filter and index order and that it asks questions one after another to write companion
 * files. They also check the progress labels and the table state left afterwards.
 */
#include "ExportFixture.h"

#include "export/ExportDialog.h"
#include "export/ExportKind.h"
#include "export/ExportWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

using exports::ExportDialog;
using exports::ExportFormat;
using exports::ExportKind;
using exports::ExportWriter;

const QString Crlf = QStringLiteral("\r\n");

// The lines are joined with CRLF and one more CRLF is appended, so {"a","b"} gives "a\r\nb\r\n",
// matching files whose last line also ends in a break.
QString lines(const QStringList& all)
{
    return all.join(Crlf) + Crlf;
}

// leftJustified pads with spaces but does not truncate, so text longer than width stays whole; the
// stored-file listing relies on this.
QString pad(const QString& text, int width)
{
    return text.leftJustified(width, u' ');
}

class ExportTest : public ExportFixture
{
protected:
    // The first partner has Windows-1250 letters and a three-line LEIR memo. The second has a name
    // containing the separator and quotes, and a KCIM with a line break, which are the values that
    // force CSV quoting.
    void addPartners()
    {
        add("tbl_T_Partner", {{"NEV", "Árvíztűrő Kft."},
                              {"PTIP", "Cég"},
                              {"TEL", "06-1"},
                              {"FAX", "06-2"},
                              {"MTEL", "06-30"},
                              {"EMAIL", "a@b.hu"},
                              {"LEIR", "első sor\r\nmásodik sor\r\nharmadik sor"}});
        add("tbl_T_Partner", {{"NEV", "Pont;vessző \"Bt\""}, {"KCIM", "két\r\nsor"}});
    }
};

TEST_F(ExportTest, PartnerCsvIsWindows1250WithCrLfAndQuotesOnlyWhereAValueNeedsThem)
{
    addPartners();
    const QString file = path(QStringLiteral("partner.csv"));
    // find's result is dereferenced without a check, so the kind name must be one it knows.
    ExportWriter writer(*m_data, *ExportKind::find("TForm37"));
    const auto outcome = writer.write(file, ExportFormat::Csv);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(outcome.records, 2);

    const QByteArray raw = bytes(file);
    // The file must not begin with a UTF-8 byte order mark.
    EXPECT_FALSE(raw.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(raw.contains("\xC1rv\xEDzt\xFBr\xF5")) << "Árvíztűrő in Windows-1250";
    // The header and the two records give three CRLFs, and the CRLF inside the quoted KCIM value
    // gives the fourth.
    EXPECT_EQ(raw.count("\r\n"), 3 + 1); // three lines, and the line break inside a quoted value
    // The header has fifteen columns and no LEIR, although the TXT listing prints it. In the
    // second record, only values holding ';', '"' or a line break are quoted, inner quotes are
    // doubled, and empty fields stay bare.
    EXPECT_EQ(
        fromCp1250(file),
        lines({QStringLiteral("Név;Típus;Ország kód;Ország;Ország jel;Külföldi cím;Ir. szám;Település;Utca;"
                              "Ház szám;Telefon;Fax;Mobil tel;E-mail;Internet cím"),
               QStringList{QStringLiteral("Árvíztűrő Kft."),
                           QStringLiteral("Cég"),
                           {},
                           {},
                           {},
                           {},
                           {},
                           {},
                           {},
                           {},
                           QStringLiteral("06-1"),
                           QStringLiteral("06-2"),
                           QStringLiteral("06-30"),
                           QStringLiteral("a@b.hu"),
                           {}}
                   .join(u';'),
               QStringLiteral("\"Pont;vessző \"\"Bt\"\"\";;;;;\"két\r\nsor\";;;;;;;;;")}));

    // An outside CSV reader gets every value back whole.
    QProcess python;
    // Python's csv module reads the file with the cp1250 codec and newline='' so the CRLF inside a
    // quoted value survives. It prints the first partner's name, the second partner's name and
    // sixth field, and the second row's field count, joined by '|'.
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],encoding='cp1250',newline=''),"
                        "delimiter=';'))\nsys.stdout.buffer.write('|'.join([rows[1][0],rows[2][0],rows[2][5],"
                        "str(len(rows[2]))]).encode())"),
         file});
    ASSERT_TRUE(python.waitForFinished(30000));
    // A count of 15 shows that the quoted ';' did not split a field, and the whole "két\r\nsor"
    // shows that the embedded break stayed inside its value.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()),
              QStringLiteral("Árvíztűrő Kft.|Pont;vessző \"Bt\"|két\r\nsor|15"))
        << python.readAllStandardError().toStdString();
}

TEST_F(ExportTest, TxtListingsWriteLabelsMemoLinesAndSeparators)
{
    addPartners();
    add("tbl_M_naplo", {{"DAT", "2009.02.10 14:05:30"},
                        {"MUC", "Mentés készítése"},
                        {"CFALL", "/home/m.zip"},
                        {"MERET", "1234"},
                        {"VEDELEM", "T"},
                        {"EREDM", "48 állomány tömörítve !"}});
    // A line of 99 dashes closes every record in both plain listings.
    const QString dashes(99, u'-');
    // Each case pairs a form with the whole expected file. In TForm37 the order differs from the
    // CSV (Mobil before Fax, plus Leírás), and memo continuation lines are indented by 15 spaces,
    // the width of "Név          : ". A line break inside KCIM is written as it stands.
    const struct
    {
        const char* form;
        QString expected;
    } cases[] = {
        {"TForm37",
         lines({QStringLiteral("Név          : Árvíztűrő Kft."), QStringLiteral("Típus        : Cég"),
                QStringLiteral("Orsz. kód    : "), QStringLiteral("Ország       : "),
                QStringLiteral("Orsz. jel    : "), QStringLiteral("Külf.-i cím  : "),
                QStringLiteral("Ir. szám     : "), QStringLiteral("Település    : "),
                QStringLiteral("Utca         : "), QStringLiteral("Ház szám     : "),
                QStringLiteral("Telefon      : 06-1"), QStringLiteral("Mobil. tel.  : 06-30"),
                QStringLiteral("Fax          : 06-2"), QStringLiteral("E-mail       : a@b.hu"),
                QStringLiteral("Internet cím : "), QStringLiteral("Leírás       : első sor"),
                QStringLiteral("               második sor"), QStringLiteral("               harmadik sor"),
                dashes}) +
             lines({QStringLiteral("Név          : Pont;vessző \"Bt\""), QStringLiteral("Típus        : "),
                    QStringLiteral("Orsz. kód    : "), QStringLiteral("Ország       : "),
                    QStringLiteral("Orsz. jel    : "), QStringLiteral("Külf.-i cím  : két\r\nsor"),
                    QStringLiteral("Ir. szám     : "), QStringLiteral("Település    : "),
                    QStringLiteral("Utca         : "), QStringLiteral("Ház szám     : "),
                    QStringLiteral("Telefon      : "), QStringLiteral("Mobil. tel.  : "),
                    QStringLiteral("Fax          : "), QStringLiteral("E-mail       : "),
                    QStringLiteral("Internet cím : "), QStringLiteral("Leírás       : "), dashes})},
        {"TForm41",
         lines({QStringLiteral("Dátum             : 2009.02.10 14:05:30"),
                QStringLiteral("Művelet           : Mentés készítése"),
                QStringLiteral("Cél / Forrás áll. : /home/m.zip"), QStringLiteral("Méret [byte]      : 1234"),
                QStringLiteral("Védelem           : T"),
                QStringLiteral("Eredmény          : 48 állomány tömörítve !"), dashes})},
    };
    // Every case writes to the same lista.txt, so the full comparison also shows that each write
    // replaces the previous file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString file = path(QStringLiteral("lista.txt"));
        ExportWriter writer(*m_data, *ExportKind::find(c.form));
        ASSERT_TRUE(writer.write(file, ExportFormat::Txt).ok);
        EXPECT_EQ(fromCp1250(file), c.expected);
    }
}

TEST_F(ExportTest, RegistrationExportFollowsFilterAndOrderAndOffersItsCompanionFiles)
{
    // Registration 1 is a letter with a received date and STORNO set, 2 is an invoice, and 3 is a
    // letter whose title sorts first.
    addRegistration(1, {{"CIM", "Cé"}, {"TIP", "Levél"}, {"ERKDAT", "2009.01.05"}, {"STORNO", "T"}});
    addRegistration(2, {{"CIM", "Bé"}, {"TIP", "Számla"}});
    addRegistration(3, {{"CIM", "Aé"}, {"TIP", "Levél"}});
    // There is one item for 1 with a ';' in A, one item for 2, which the filter removes, and one
    // linked file for 3. No stored-file row is added.
    add("tbl_Ikt_Tet", {{"ISZ", number(1).toUtf8().constData()}, {"A", "tétel;egy"}, {"B", "b"}});
    add("tbl_Ikt_Tet", {{"ISZ", number(2).toUtf8().constData()}, {"A", "kiszűrt"}});
    add("tbl_Ikt_All", {{"ISZ", number(3).toUtf8().constData()},
                        {"FILE", "level.pdf"},
                        {"ELUT", "/iratok"},
                        {"FTIP", "PDF"},
                        {"FSIZE", "2048"},
                        {"UTMDAT", "2009.01.06"}});
    dbf::Table& ikt = table("tbl_Ikt");
    // With the CIM tag and the TIP filter on, the export must visit 3 ("Aé") before 1 ("Cé") and
    // skip 2.
    ASSERT_TRUE(ikt.setTag("CIM").isOk());
    ASSERT_TRUE(ikt.setFilter("TIP = 'Levél'").isOk());
    ASSERT_TRUE(ikt.setFiltered(true).isOk());

    ExportDialog dialog(*m_data, *ExportKind::find("TForm42"));
    dialog.reset();
    EXPECT_EQ(dialog.filterStateLabel()->text(), QStringLiteral("Bekapcsolva."));
    // The exportable count is the two letters, not all three records.
    EXPECT_EQ(dialog.exportableLabel()->text(), QStringLiteral("2"));
    // Only a base name is queued, and the dialog shows it with ".csv" appended.
    m_services.queueFileName(path(QStringLiteral("iktatas")));
    dialog.chooseFile();
    EXPECT_EQ(dialog.nameLabel()->text(), path(QStringLiteral("iktatas.csv")));
    // Items yes, linked files yes, stored files no.
    m_services.queueAnswer(true);
    // The three answers are used in order: export items yes, linked files yes, stored files no.
    m_services.queueAnswer(true);
    m_services.queueAnswer(false);
    dialog.start();

    // Each question appears after the previous file is written. The no to the third question means
    // no stored-file export is made.
    EXPECT_EQ(
        boxes(),
        (QStringList{
            QStringLiteral("Folytatás:|Iktatás adatok exportálása elkészült ! Kívánja exportálni az "
                           "iktatási tételeket is ?"),
            QStringLiteral("Folytatás:|Iktatási tétel adatok exportálása elkészült ! Kívánja exportálni "
                           "az iktatáshoz társított állományok adatait is ?"),
            QStringLiteral("Folytatás:|Iktatáshoz társított állomány adatok exportálása elkészült ! "
                           "Kívánja exportálni a belső adattárban tárolt állományok adatait is ?")}));
    const QString main = fromCp1250(path(QStringLiteral("iktatas.csv")));
    const QStringList mainLines = main.split(Crlf);
    // The header, the two records and the empty part after the final CRLF give four parts.
    ASSERT_EQ(mainLines.size(), 4) << main.toStdString();
    EXPECT_TRUE(mainLines[0].startsWith(QStringLiteral("Iktató szám;Előtag;Főszám;Alszám;Utótag;Típus;")));
    // Registration 3 comes first because of the CIM order. Only registration 1's row ends in T,
    // the STORNO column.
    EXPECT_EQ(mainLines[1],
              number(3) + QStringLiteral(";ADO;3;0;2009;Levél;;;;;;;;;Aé;;;;;;;;;;;;;;;;;;;;;;;;;"));
    EXPECT_EQ(mainLines[2],
              number(1) +
                  QStringLiteral(";ADO;1;0;2009;Levél;;2009.01.05;;;;;;;Cé;;;;;;;;;;;;;;;;;;;;;;;;;T"));
    // Companion files take the main file's base name plus a suffix. Only details of exported
    // registrations appear, so 2's item is missing, and "tétel;egy" is quoted.
    EXPECT_EQ(fromCp1250(path(QStringLiteral("iktatas_Tet.csv"))),
              lines({QStringLiteral("Iktatási szám;Tétel - A;Tétel - B;Tétel - C;Tétel - D"),
                     number(1) + QStringLiteral(";\"tétel;egy\";b;;")}));
    EXPECT_EQ(
        fromCp1250(path(QStringLiteral("iktatas_All.csv"))),
        lines({QStringLiteral("Iktatási szám;File;Elérési út;File típus;File méret;Lemez név;Ut. módosítás "
                              "dátuma;"),
               number(3) + QStringLiteral(";level.pdf;/iratok;PDF;2048;;2009.01.06")}));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("iktatas_Ball.csv"))));
    EXPECT_EQ(dialog.doneLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.percentLabel()->text(), QStringLiteral("100 %"));
    // Progress counts the two exported records, so the bar value is 2 at 100 %.
    EXPECT_EQ(dialog.progressBar()->value(), 2);
    // The cursor ends on the last exported record; the link of the detail tables is back.
    EXPECT_EQ(ikt.text("ISZ"), number(1).toStdString());
    EXPECT_EQ(table("tbl_Ikt_Tet").master(), &ikt);
    // The detail table is filtered again by its master, and registration 1 has one item.
    EXPECT_EQ(table("tbl_Ikt_Tet").recordCount(), 1);
}

TEST_F(ExportTest, RegistrationListingShowsEveryDetailSectionForEveryRegistration)
{
    // The two-line LEIR checks memo continuation lines inside the registration listing.
    addRegistration(7, {{"CIM", "Kérelem"}, {"LEIR", "egy\r\nkettő"}});
    add("tbl_Ikt_Tet", {{"ISZ", number(7).toUtf8().constData()}, {"A", "a"}, {"D", "d"}});
    // The stored file's name is longer than its column, to show that a value is never cut.
    add("tbl_Ikt_Ball", {{"ISZ", number(7).toUtf8().constData()},
                         {"FILE", "nagyon_hosszu_allomany_nev_ami_kilog.docx"},
                         {"FTIP", "DOCX"},
                         {"FSIZE", "99"}});
    const QString file = path(QStringLiteral("iktatas.txt"));
    ExportWriter writer(*m_data, *ExportKind::find("TForm42"));
    ASSERT_TRUE(writer.write(file, ExportFormat::Txt).ok);

    QStringList expected;
    // These are the values in TForm42's field order. Fields beyond this list come back from
    // QStringList::value as empty strings.
    const QStringList values = {number(7),
                                QStringLiteral("ADO"),
                                QStringLiteral("7"),
                                QStringLiteral("0"),
                                QStringLiteral("2009"),
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                {},
                                QStringLiteral("Kérelem")};
    const ExportKind& kind = *ExportKind::find("TForm42");
    // Each field line is the label padded to 20 characters, then ": ", then the value.
    for (size_t i = 0; i < kind.fields.size(); ++i)
        expected << pad(QString::fromUtf8(kind.fields[i].label), 20) + QStringLiteral(": ") +
                        values.value(int(i));
    // The memo's second line is indented by 22 spaces, the label width plus ": ".
    expected << QStringLiteral("Leírás              : egy") << QString(22, u' ') + QStringLiteral("kettő");
    // Each detail section is a blank line, a heading underlined by dashes of its length, a blank
    // line, a column header, then one row per record. Item columns are 21 characters wide.
    expected << QString() << QStringLiteral("Iktatási tételek") << QStringLiteral("----------------")
             << QString()
             << QStringLiteral("Tétel - A            Tétel - B            Tétel - C            Tétel - D")
             << pad(QStringLiteral("a"), 21) + pad({}, 21) + pad({}, 21) + pad(QStringLiteral("d"), 21);
    // The linked-files section is still printed, with only its header, although this registration
    // has no such rows.
    expected << QString() << QStringLiteral("Iktatáshoz társított állományok (file-ok)")
             << QStringLiteral("-----------------------------------------") << QString()
             << QStringLiteral(
                    "File                           Elérési út                                              "
                    "     Típus                     Méret      Lemez név                 Utolsó módosítás "
                    "dátuma");
    // The File column is 31 wide. The 41-character name overflows it, and the type and size
    // columns follow straight after the name.
    expected << QString() << QStringLiteral("Iktatáshoz tárolt belső állományok (file-ok)")
             << QStringLiteral("--------------------------------------------") << QString()
             << QStringLiteral("File                           File típus                Méret")
             << QStringLiteral("nagyon_hosszu_allomany_nev_ami_kilog.docx") +
                    pad(QStringLiteral("DOCX"), 26) + pad(QStringLiteral("99"), 11);
    // A registration ends with a blank line, 178 underscores and two more blank lines.
    expected << QString() << QString(178, u'_') << QString() << QString();
    EXPECT_EQ(fromCp1250(file), lines(expected));
}

TEST_F(ExportTest, ChosenNameAndTypeFollowTheExtensionThenTheChosenType)
{
    add("tbl_Cimtar", {{"NEV", "Cím Elek"}});
    const QString csv = QStringLiteral("CSV állomány (*.csv)");
    const QString txt = QStringLiteral("TEXT állomány (*.txt)");
    // A cancel shows "Nem megadott.". A name without an extension takes the chosen type's
    // extension. A known extension wins over the chosen type in any letter case. An unknown
    // extension is kept, with the chosen type shown.
    const struct
    {
        QString typed; // empty: cancelled
        QString type;
        QString shownName;
        const char* shownType;
    } cases[] = {
        {{}, txt, QStringLiteral("Nem megadott."), "TEXT állomány."},
        {QStringLiteral("lista"), txt, path(QStringLiteral("lista.txt")), "TEXT állomány."},
        {QStringLiteral("lista"), csv, path(QStringLiteral("lista.csv")), "CSV állomány."},
        {QStringLiteral("LISTA.CSV"), txt, path(QStringLiteral("LISTA.CSV")), "CSV állomány."},
        {QStringLiteral("lista.dat"), txt, path(QStringLiteral("lista.dat")), "TEXT állomány."},
    };
    ExportDialog dialog(*m_data, *ExportKind::find("TForm40"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // reset clears the previous case's choice before the next one is made.
        dialog.reset();
        // With no file name queued, the choice counts as cancelled.
        if (!c.typed.isEmpty()) m_services.queueFileName(path(c.typed));
        m_services.queueFileType(c.type);
        dialog.chooseFile();
        EXPECT_EQ(dialog.nameLabel()->text(), c.shownName);
        EXPECT_EQ(dialog.typeLabel()->text(), QString::fromUtf8(c.shownType));
        // Start is enabled only once a name has been chosen.
        EXPECT_EQ(dialog.startButton()->isEnabled(), !c.typed.isEmpty());
    }
}

TEST_F(ExportTest, ExistingFilesAreReplacedOnlyWhenConfirmedAndFailuresAreReported)
{
    add("tbl_Cimtar", {{"NEV", "Cím Elek"}});
    ExportDialog dialog(*m_data, *ExportKind::find("TForm40"));
    const QString file = path(QStringLiteral("cimtar.csv"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    dialog.reset();
    m_services.queueFileName(file);
    dialog.chooseFile();
    // Answering no to the overwrite question must leave the old bytes and the done count as they
    // were.
    m_services.queueAnswer(false);
    dialog.start();
    EXPECT_EQ(boxes(),
              QStringList{QStringLiteral("Felülírás:|A megadott állománynév már létezik !  Felülírható?")});
    EXPECT_EQ(bytes(file), "old content");
    EXPECT_EQ(dialog.doneLabel()->text(), QStringLiteral("0"));

    // Clearing the record makes boxes() show only what the next start produces.
    m_services.clearRecord();
    // The previously chosen file is kept, and a yes lets the export replace it.
    m_services.queueAnswer(true);
    dialog.start();
    // The file begins with the CSV header encoded in Windows-1250.
    EXPECT_TRUE(bytes(file).startsWith("N\xE9v;T\xEDpus;"));
    EXPECT_EQ(dialog.percentLabel()->text(), QStringLiteral("100 %"));

    // A folder that is not there: the system's reason is shown and nothing is left behind.
    m_services.clearRecord();
    const QString nowhere = path(QStringLiteral("nincs/cimtar.csv"));
    m_services.queueFileName(nowhere);
    dialog.chooseFile();
    // No answer is queued, since a file that does not exist raises no overwrite question.
    dialog.start();
    ASSERT_EQ(boxes().size(), 1);
    // The message gives the path, then a newline, then the system's reason.
    EXPECT_TRUE(boxes().front().contains(QStringLiteral("|Az állomány nem írható: ") + nowhere + u'\n'))
        << boxes().front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(ExportTest, EmptyTableCannotBeExported)
{
    ExportDialog dialog(*m_data, *ExportKind::find("TForm40"));
    dialog.reset();
    // With no records, every control that starts or prepares an export is disabled.
    EXPECT_EQ(dialog.filterStateLabel()->text(), QStringLiteral("Kikapcsolva."));
    EXPECT_EQ(dialog.exportableLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.fileButton()->isEnabled());
    EXPECT_FALSE(dialog.resetButton()->isEnabled());
    EXPECT_FALSE(dialog.startButton()->isEnabled());
}

} // namespace
