/*
 * Builds, once, a table that maps report object names to ReportDescription values, each holding a
 * title, an optional subtitle and a block of bands. The bands are put together from small helpers:
 * lines of labels and fields placed at x offsets, memos, rules and detail rows. Related reports
 * share blocks built by the same functions. find looks a name up and may return null. get asserts
 * in debug builds and otherwise falls back to an empty description.
 */
#include "ReportCatalogue.h"

#include <QHash>
#include <QtGlobal>

// Marks a text for translation in the context "reports" and yields it unchanged, so the catalogue
// holds source texts.
#define T(text) QT_TRANSLATE_NOOP("reports", text)

namespace reports {

namespace {

using Kind = ReportBand::Kind;

// A fixed text at offset x; its field name is left empty.
ReportItem L(const char* text, double x = 0)
{
    return {ReportItem::Kind::Label, text, {}, x, 0};
}

// A record's field at offset x, with no text of its own.
ReportItem F(const char* field, double x = 0)
{
    return {ReportItem::Kind::Field, nullptr, field, x, 0};
}

// A band of kind Line holding one row of items; its other members stay empty.
ReportBand line(std::vector<ReportItem> items)
{
    return {Kind::Line, {std::move(items)}, {}, 0, {}};
}

// A Memo band holding its single label item, with the field named in the band's own slot.
ReportBand memo(const char* label, const char* field)
{
    return {Kind::Memo, {{L(label)}}, field, 0, {}};
}

ReportBand rule()
{
    return {Kind::Rule, {}, {}, 0, {}};
}

// The section number and rows take the place that items fill in other band kinds, and one entry
// can take several rows.
ReportBand details(int section, std::vector<ReportLine> rows)
{
    return {Kind::Details, {}, {}, section, std::move(rows)};
}

using Block = std::vector<ReportBand>;

// Copies more onto the end in order, so one block can be reused inside another.
void append(Block& block, const Block& more)
{
    block.insert(block.end(), more.begin(), more.end());
}

// ---- registrations -----------------------------------------------------------------------------

Block registrationLines()
{
    // Fields without a label continue the line above at the same offset: TARGYB and TARGYC sit at
    // 16 under TARGYA, and KMEGB and KMEGC sit at 140 under KMEGA.
    return {
        line({L(T("Iktató szám:")), F("ISZ", 24), L(T("Sztornózva:"), 100), F("STORNO", 122),
              L(T("Selejtezve:"), 140), F("SVE", 162)}),
        line({L(T("Cím:")), F("CIM", 16), L(T("Hiv.-i szám:"), 140), F("HIVSZ", 162)}),
        line({L(T("Partner:")), F("PARTNER", 16), L(T("Partner ü.i.:"), 100), F("PARTNERUI", 124)}),
        line({L(T("Típus:")), F("TIP", 16), L(T("Irány:"), 60), F("IRANY", 72), L(T("Érk. dátuma:"), 102),
              F("ERKDAT", 124), L(T("Érk. módja:"), 143), F("ERKMOD", 163)}),
        line({L(T("Irattári jel:")), F("IRJEL", 24)}),
        line({L(T("Tárgy:")), F("TARGYA", 16), L(T("Kapja még:"), 120), F("KMEGA", 140)}),
        line({F("TARGYB", 16), F("KMEGB", 140)}),
        line({F("TARGYC", 16), F("KMEGC", 140)}),
        line({L(T("Keresőszó:")), F("KSZO", 20), L(T("Helysz.:"), 62), F("HELYSZ", 78), L(T("Ügyint.:"), 124),
              F("UINT", 140)}),
        line({L(T("Előirat:")), F("ELOIR", 16), L(T("Státusz:"), 62), F("STATUSZ", 78),
              L(T("Megőrz.-i idő:"), 124), F("MIDO", 150)}),
        line({L(T("Irattárba ad. dát.:")), F("IRLEAD", 34), L(T("Ütemezés:"), 62), F("UTEM", 83),
              L(T("Határidő:"), 124), F("HIDO", 142)}),
        line({L(T("Tov. módja:")), F("TOVMOD", 22), L(T("Tov. dátuma:"), 62), F("TOVDAT", 86)}),
        line({L(T("Dosszié(k):")), F("DOSSZA", 22), F("DOSSZB", 34), F("DOSSZC", 46)}),
    };
}

Block middleExtension()
{
    // The detail fields A to D stand at 0, 48, 96 and 144, the same offsets as the four heads
    // above them.
    return {
        memo(T("Leírás:"), "LEIR"),
        rule(),
        line({L(T("Egyéb iktatási tételek"))}),
        line({L(T("Tétel - A")), L(T("Tétel - B"), 48), L(T("Tétel - C"), 96), L(T("Tétel - D"), 144)}),
        details(ReportCatalogue::ItemLines, {{{F("A"), F("B", 48), F("C", 96), F("D", 144)}}}),
    };
}

Block fullExtension()
{
    // LinkedFiles has two rows per entry, each mirroring one of the two head lines (offsets 0 and
    // 64, then 0, 64, 100 and 150). StoredFiles has one row under one head line.
    return {
        rule(),
        line({L(T("Iktatáshoz társított fájlok"))}),
        line({L(T("Fájl")), L(T("Elérési út"), 64)}),
        line({L(T("Fájl típus")), L(T("Fájl méret"), 64), L(T("Lemez név"), 100),
              L(T("Ut. mód. dátuma"), 150)}),
        details(
            ReportCatalogue::LinkedFiles,
            {{{F("FILE"), F("ELUT", 64)}}, {{F("FTIP"), F("FSIZE", 64), F("DNAME", 100), F("UTMDAT", 150)}}}),
        rule(),
        line({L(T("Belső adatállományban tárolt fájlok"))}),
        line({L(T("Fájl")), L(T("Fájl típus"), 100), L(T("Fájl méret"), 150)}),
        details(ReportCatalogue::StoredFiles, {{{F("FILE"), F("FTIP", 100), F("FSIZE", 150)}}}),
    };
}

enum class Level
{
    Simple,
    Middle,
    Full
};

Block registrationBlock(Level level)
{
    // Simple prints only the base lines, Middle adds middleExtension, and Full adds both
    // extensions in that order.
    Block block = registrationLines();
    if (level != Level::Simple) append(block, middleExtension());
    if (level == Level::Full) append(block, fullExtension());
    return block;
}

// ---- master data -------------------------------------------------------------------------------

Block contactLines()
{
    // These lines are shared by the partner and officer blocks.
    return {
        line({L(T("Telefon:")), F("TEL", 18), L(T("Fax:"), 64), F("FAX", 74), L(T("Mobil t.:"), 124),
              F("MTEL", 140)}),
        line({L(T("E-mail:")), F("EMAIL", 18)}),
        line({L(T("Internet:")), F("INTERNET", 18)}),
    };
}

Block partnerBlock()
{
    Block block = {
        line({L(T("Név:")), F("NEV", 18), L(T("Típus:"), 110), F("PTIP", 124)}),
        line({L(T("Orsz. kód:")), F("OKOD", 18), L(T("Ország"), 40), F("OMEGN", 54), L(T("Orsz. jel:"), 124),
              F("OJEL", 142)}),
        line({L(T("Külf.-i cím:")), F("KCIM", 22)}),
        line({L(T("Ir. szám::")), F("IRSZ", 18), L(T("Település:"), 40), F("TELEP", 58)}),
        line({L(T("Utca:")), F("UTCA", 18), L(T("Ház szám:"), 90), F("HAZSZ", 108)}),
    };
    // The contacts come after the address lines, and the LEIR memo closes the block.
    append(block, contactLines());
    block.push_back(memo(T("Leírás:"), "LEIR"));
    return block;
}

// Lines 2 to 9 of the officer block.
Block officerRest()
{
    Block block = {
        line({L(T("Partner:")), F("PARTNER", 18)}),
        line({L(T("Beosztás:")), F("BEOSZT", 18), L(T("Osztály:"), 64), F("OSZT", 80), L(T("Iroda:"), 124),
              F("IRODA", 138)}),
        line({L(T("Felettes:")), F("FELETTES", 18)}),
        line({L(T("Titkár:")), F("TITKAR", 18)}),
    };
    append(block, contactLines());
    // The officer memo reads MEGJ, not LEIR as the partner, book, registration and diary blocks
    // do.
    block.push_back(memo(T("Leírás:"), "MEGJ"));
    return block;
}

Block officerListBlock()
{
    // The list form puts NEVN on the name line. The card form moves it below, between rules,
    // together with KNEV and MEANING.
    Block block = {line({L(T("Név:")), F("NEV", 18), L(T("Névnap:"), 110), F("NEVN", 126)})};
    append(block, officerRest());
    return block;
}

Block officerCardBlock()
{
    Block block = {
        line({L(T("Név:")), F("NEV", 18)}),
        rule(),
        line({F("KNEV"), L(T("Névnap:"), 50), F("NEVN", 66)}),
        line({F("MEANING")}),
        rule(),
    };
    append(block, officerRest());
    return block;
}

// card changes only one label: the card form drops the colon after "Lezárás dátuma".
Block bookBlock(bool card)
{
    return {
        line({L(T("Azonosító:")), F("AZ", 34)}),
        line({L(T("Előtag:")), F("ELOT", 34), L(T("Utótag:"), 70), F("UTOT", 100)}),
        line({L(T("Utolsó főszám:")), F("UTFOSZ", 34), L(T("Lezárva:"), 70), F("LEZVA", 100)}),
        line({L(T("Létrehozás dátuma:")), F("LETRH", 34),
              L(card ? T("Lezárás dátuma") : T("Lezárás dátuma:"), 70), F("LEZVAD", 100)}),
        memo(T("Leírás:"), "LEIR"),
    };
}

// ---- address book ------------------------------------------------------------------------------

Block addressBlock()
{
    return {
        line({L(T("Név:")), F("NEV", 22), L(T("Típus:"), 120), F("TIP", 136)}),
        line({L(T("Ir. szám:")), F("IRSZ", 22), L(T("Település:"), 40), F("TELEP", 60)}),
        line({L(T("Utca:")), F("UTCA", 22), L(T("Ház szám:"), 100), F("HAZSZ", 120)}),
        line({L(T("Telefon:")), F("TEL", 22), L(T("Fax:"), 100), F("FAX", 120)}),
        line({L(T("E-mail:")), F("EMAIL", 22)}),
        line({L(T("Internet:")), F("WWW", 22)}),
    };
}

// ---- label reports -----------------------------------------------------------------------------

Block diaryEntryBlock()
{
    return {
        line({L(T("Dátum:")), F("DAT", 24), L(T("Időpont:"), 60), F("TIME", 76), L(T("OK:"), 100),
              F("OK", 110)}),
        line({L(T("Iktató szám::")), F("ISZ", 24)}),
        line({L(T("Szöveg:")), F("SZOV", 24)}),
        memo(T("Leírás:"), "LEIR"),
    };
}

Block dataFileBlock()
{
    // These put labels at 10 and values at 60 for each of the three file kinds.
    const auto sizeLine = [](const char* field) {
        return line({L(T("File méret [bájt]:"), 10), F(field, 60)});
    };
    const auto fileLine = [](const char* field) { return line({L(T("File:"), 10), F(field, 60)}); };
    return {
        line({F("NAME")}),
        line({L(T("Adatállomány"))}),
        fileLine("DATFILE"),
        sizeLine("DATSIZE"),
        line({L(T("Utolsó módosítás dátuma:"), 10), F("DATMOD", 60)}),
        line({L(T("Index állomány"))}),
        fileLine("IDXFILE"),
        sizeLine("IDXSIZE"),
        line({L(T("MEMO állomány"))}),
        fileLine("MEMOFILE"),
        sizeLine("MEMOSIZE"),
        line({L(T("Adatok"))}),
        line({L(T("Tárolt rekordok száma:"), 10), F("STORED", 60)}),
        line({L(T("Törölt rekordok száma:"), 10), F("DELETED", 60)}),
        line({L(T("Elérhető rekordok száma:"), 10), F("AVAILABLE", 60)}),
        rule(),
        line({L(T("Összesítő"))}),
        // Set when the totals leave out the book's tables because no book was chosen.
        line({F("TNOTE", 10)}),
        line({L(T("Adatállományok"), 10), L(T("Fájlok:"), 60), F("TDATFILES", 76),
              L(T("File méret [bájt]:"), 100), F("TDATSIZE", 134)}),
        line({L(T("Index állományok"), 10), L(T("Fájlok:"), 60), F("TIDXFILES", 76),
              L(T("File méret [bájt]:"), 100), F("TIDXSIZE", 134)}),
        line({L(T("MEMO állományok"), 10), L(T("Fájlok:"), 60), F("TMEMOFILES", 76),
              L(T("File méret [bájt]:"), 100), F("TMEMOSIZE", 134)}),
        line({L(T("Adatok"), 10)}),
        line({L(T("Tárolt rekordok száma:"), 20), F("TSTORED", 70)}),
        line({L(T("Törölt rekordok száma:"), 20), F("TDELETED", 70)}),
        line({L(T("Elérhető rekordok száma:"), 20), F("TAVAILABLE", 70)}),
    };
}

// ---- the catalogue -----------------------------------------------------------------------------

ReportDescription list(const char* title, Block block, const char* subtitle = nullptr)
{
    // subtitle may be null, and members not set here keep their defaults.
    ReportDescription d;
    d.title = title;
    d.subtitle = subtitle;
    d.block = std::move(block);
    return d;
}

// A card or label report prints one record: no rule after it.
ReportDescription single(const char* title, Block block)
{
    ReportDescription d = list(title, std::move(block));
    d.separateRecords = false;
    return d;
}

ReportDescription codeList(const char* title, const char* field)
{
    // One field per line, with no rule between records.
    ReportDescription d = list(title, {line({F(field)})});
    d.separateRecords = false;
    return d;
}

QHash<QString, ReportDescription> build()
{
    QHash<QString, ReportDescription> r;
    // QHash::insert replaces an existing key, so a name added twice keeps its last description.
    const auto add = [&r](const char* name, ReportDescription d) {
        r.insert(QLatin1String(name), std::move(d));
    };

    add("TQuickReport77", codeList(T("Típus törzs adatainak listája"), "TIP"));
    add("TQuickReport78", codeList(T("Irány törzs adatainak listája"), "IRANY"));
    add("TQuickReport79", codeList(T("Érkezés módja törzs adatainak listája"), "ERKMOD"));
    add("TQuickReport80", codeList(T("Továbbítás módja törzs adatainak listája"), "TOVMOD"));
    add("TQuickReport81", codeList(T("Helyszín törzs adatainak listája"), "HELYSZ"));
    add("TQuickReport82", codeList(T("Ügyintéző törzs adatainak listája"), "UINT"));
    add("TQuickReport83", codeList(T("Státusz törzs adatainak listája"), "STATUSZ"));
    add("TQuickReport84", codeList(T("Irattári jel törzs adatainak listája"), "IRJEL"));
    // Built as a code list first, then given column heads and a two-field line, with MIDO and
    // NAPSZ at 0 and 80 under them.
    ReportDescription retention = codeList(T("Megőrzési idő törzs adatainak listája"), "MIDO");
    retention.columnHeads = {{{L(T("Megőrzési idő")), L(T("Napok száma"), 80)}}};
    retention.block = {line({F("MIDO"), F("NAPSZ", 80)})};
    add("TQuickReport85", retention);
    add("TQuickReport86", codeList(T("Ütemezés törzs adatainak listája"), "UTEM"));

    add("TQuickReport88", list(T("Partner adatok listája"), partnerBlock()));
    add("TQuickReport89", list(T("Partner ügyintéző adatok listája"), officerListBlock()));
    add("TQuickReport90", list(T("Iktató könyv adatok listája"), bookBlock(false)));

    // One title serves all three levels, and the subtitle tells them apart.
    const char* simple = T("/Egyszerűsített lista/");
    const char* middle = T("/Közép szintű lista/");
    const char* full = T("/Teljes lista/");
    const char* registrations = T("Iktatás adatok listája");
    // The names do not follow level order: 92 is Simple, 93 is Middle and 91 is Full.
    add("TQuickReport92", list(registrations, registrationBlock(Level::Simple), simple));
    add("TQuickReport93", list(registrations, registrationBlock(Level::Middle), middle));
    add("TQuickReport91", list(registrations, registrationBlock(Level::Full), full));
    const char* discarded = T("Selejtezettként megjelölt iktatás adatok listája");
    // The same three blocks again, under another title.
    add("TQuickReport146", list(discarded, registrationBlock(Level::Simple), simple));
    add("TQuickReport147", list(discarded, registrationBlock(Level::Middle), middle));
    add("TQuickReport148", list(discarded, registrationBlock(Level::Full), full));

    add("TQuickReport50", single(T("Tárolt partner adat"), partnerBlock()));
    add("TQuickReport53", single(T("Tárolt partner ügyintéző adat"), officerCardBlock()));
    add("TQuickReport56", single(T("Tárolt iktató könyv adat"), bookBlock(true)));
    // The card for one registration uses the Full block.
    add("TQuickReport65", single(T("Tárolt iktatás adatai"), registrationBlock(Level::Full)));

    add("TQuickReport235", list(T("Címtár adatok listája"), addressBlock()));
    add("TQuickReport237", single(T("Tárolt címtár adat"), addressBlock()));

    add("TQuickReport76", single(T("Tárolt határidő napló bejegyzés"), diaryEntryBlock()));
    ReportDescription dataFiles = single(T("Információk az adatállományokról"), dataFileBlock());
    // Only this report sets subtitleField, and it points it at SUBTITLE.
    dataFiles.subtitleField = "SUBTITLE";
    add("TQuickReport116", dataFiles);

    return r;
}

const QHash<QString, ReportDescription>& catalogue()
{
    // A function-local static is built on first use and initialized once even across threads. It
    // lives until exit, so the pointers that find returns stay valid.
    static const QHash<QString, ReportDescription> reports = build();
    return reports;
}

} // namespace

const ReportDescription* ReportCatalogue::find(const QString& objectName)
{
    const auto& all = catalogue();
    const auto it = all.constFind(objectName);
    // The pointer points into the table, which is never modified after it is built.
    return it == all.constEnd() ? nullptr : &*it;
}

const ReportDescription& ReportCatalogue::get(const QString& objectName)
{
    const ReportDescription* report = find(objectName);
    // Debug builds stop on an unknown name, while release builds go on to the fallback.
    Q_ASSERT_X(report, "ReportCatalogue::get", qPrintable(objectName));
    // Names are fixed in the program; should one ever be wrong, an empty page is shown, not a crash.
    static const ReportDescription none;
    return report ? *report : none;
}

} // namespace reports
