/*
 * Fills the four tables of a new registration book with made-up but plausible rows. run checks
 * that none of the four files exists, creates and opens each one in a batch, then calls
 * Writer::registration once per registration. Each call appends one registration row and, through
 * details, zero or more item-line, linked-file and stored-file rows under the same registration
 * number. Every choice comes from one seeded Random in a fixed order, so the same options give the
 * same rows. Batches are committed on all four tables together every batchSize registrations.
 */
#include "BookGenerator.h"

#include "BookSchema.h"

#include <data/BookLayout.h>

#include <dbf/Table.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace {

// splitmix64: tiny, fast and the same on every platform and library (std:: distributions are not).
class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    // Each call advances the state by a fixed step and mixes it, so the output depends only on the
    // seed and on how many numbers were drawn before.
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int64_t below(int64_t n) { return n <= 0 ? 0 : static_cast<int64_t>(next() % static_cast<uint64_t>(n)); }
    // chance(12) holds when below(100) gives 0 to 11; chance(0) never holds and chance(100) always
    // does.
    bool chance(int percent) { return below(100) < percent; }
    template <size_t N> const char* pick(const std::array<const char*, N>& items)
    {
        // Each pick uses one draw, so adding, removing or reordering a pick shifts every later
        // draw and changes all following rows for the same seed.
        return items[static_cast<size_t>(below(N))];
    }

private:
    uint64_t m_state;
};

// pick returns items[draw % size], so the order and length of each list below are part of the
// generated content.
constexpr std::array kTypes{"Levél",       "Kérelem", "Határozat", "Értesítés",  "Meghívó",
                            "Jegyzőkönyv", "Számla",  "Szerződés", "Feljegyzés", "Jelentés"};
constexpr std::array kDirections{"Bejövő", "Kimenő", "Belső"};
constexpr std::array kArrivals{"Posta", "Személyesen", "E-mail", "Fax", "Futár", "Hivatali kapu"};
constexpr std::array kForwards{"Posta", "Tértivevényes levél", "E-mail", "Személyesen", "Hivatali kapu"};
constexpr std::array kPlaces{"Titkárság", "Irattár", "Pénzügy", "Műszaki osztály", "Szociális iroda"};
constexpr std::array kOfficers{"Kovács Éva",     "Szabó Péter",   "Tóth Ágnes",  "Nagy Gábor",
                               "Horváth Zsófia", "Varga Ödön",    "Kiss Írisz",  "Molnár Ürmös",
                               "Németh Őrs",     "Farkas Úrsula", "Balogh Béla", "Papp Enikő"};
constexpr std::array kStatuses{"Folyamatban", "Elintézve", "Irattárban", "Függőben", "Lezárt"};
constexpr std::array kArchiveMarks{"I/1", "I/2", "II/1", "II/3", "III/2", "IV/5", "V/1"};
constexpr std::array kRetentions{"2 év", "5 év", "10 év", "15 év", "Nem selejtezhető"};
constexpr std::array kSchedules{"Egyszeri", "Heti", "Havi", "Negyedéves", "Éves"};
constexpr std::array kTitleHeads{"Kérelem",   "Kérdés",      "Levél",      "Határozat",   "Értesítés",
                                 "Meghívó",   "Jegyzőkönyv", "Ajánlat",    "Panasz",      "Tájékoztatás",
                                 "Beszámoló", "Végzés",      "Megkeresés", "Fellebbezés", "Nyilatkozat"};
constexpr std::array kTopics{"építési engedély",  "iparűzési adó",      "közterület-használat",
                             "telekalakítás",     "óvodai felvétel",    "szociális támogatás",
                             "útfelújítás",       "fakivágás",          "hulladékszállítás",
                             "lakcímváltozás",    "anyakönyvi kivonat", "közvilágítás",
                             "ünnepi rendezvény", "parkolási engedély", "zajpanasz",
                             "gépjárműadó",       "vízelvezetés",       "ősfás terület védelme",
                             "üzletnyitás",       "tűzgyújtási tilalom"};
constexpr std::array kSubjects{"a benyújtott dokumentumok hiánypótlása",
                               "a határidő meghosszabbítása",
                               "helyszíni szemle időpontja",
                               "a döntés közlése",
                               "díjfizetési kötelezettség",
                               "a tulajdonosi hozzájárulás",
                               "a szakhatósági vélemény",
                               "az ügyfél nyilatkozata",
                               "a jegyző intézkedése",
                               "előzetes egyeztetés"};
constexpr std::array kFamilyNames{"Kovács",  "Szabó",    "Tóth",   "Nagy",    "Horváth", "Varga",  "Kiss",
                                  "Molnár",  "Németh",   "Farkas", "Balogh",  "Papp",    "Takács", "Juhász",
                                  "Lakatos", "Mészáros", "Oláh",   "Simon",   "Rácz",    "Fekete", "Szűcs",
                                  "Győri",   "Bíró",     "Pintér", "Lőrincz", "Ördög",   "Ürge",   "Élő"};
constexpr std::array kGivenNames{"Éva",   "Péter",  "Ágnes",    "Gábor",  "Zsófia", "Ödön",
                                 "Írisz", "László", "Erzsébet", "István", "Anikó",  "Tünde",
                                 "Örs",   "Ünige",  "Kálmán",   "Réka"};
constexpr std::array kCompanyForms{"Kft.", "Bt.", "Zrt.", "és Társa Kft.", "Egyesület", "Alapítvány"};
constexpr std::array kInstitutions{"Polgármesteri Hivatal", "Önkormányzat", "Kormányhivatal",
                                   "Általános Iskola",      "Óvoda",        "Földhivatal"};
constexpr std::array kTowns{"Győr",   "Pécs",    "Szeged", "Debrecen", "Eger", "Sopron",
                            "Kőszeg", "Tőserdő", "Üllő",   "Ózd",      "Érd",  "Hódmezővásárhely"};
constexpr std::array kItemWords{"melléklet", "tervrajz",     "számlamásolat", "meghatalmazás",
                                "fénykép",   "térképvázlat", "tulajdoni lap", "aláírási címpéldány"};
constexpr std::array kFileTypes{"PDF dokumentum", "Word dokumentum", "Excel munkafüzet", "JPEG kép",
                                "Szöveges fájl"};
constexpr std::array kExtensions{".pdf", ".doc", ".xls", ".jpg", ".txt"};
constexpr std::array kVolumes{"", "ADAT", "IRATTAR", "SZKENNER"};
constexpr std::array kFolders{"/srv/iratok/2024", "/home/titkarsag/Dokumentumok", "/mnt/irattar/beérkezett",
                              "/srv/iratok/szkennelt/ügyfelek"};

// Counts dayOffset days from 1 January 2024 and pads month and day to two digits: offset 31 gives
// "2024.02.01" and offset 183 gives "2024.07.02", because 2024 has a 29 February.
std::string dateText(int dayOffset)
{
    using namespace std::chrono;
    const year_month_day d{sys_days{2024y / January / 1} + days{dayOffset}};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d.%02u.%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buffer;
}

// One open table of the book, written record by record.
struct BookTable
{
    dbf::Table table;
    // The file is created from the schema first and only then named, given its tags and opened
    // exclusively. It is left inside a batch that run commits. The first failing step's result is
    // returned and the later steps are skipped.
    dbf::Result open(const std::string& path, const dbf::TableSchema& schema)
    {
        if (auto r = dbf::Table::create(path, schema); !r) return r;
        if (auto r = table.setFileName(path); !r) return r;
        table.setTagDefinitions(schema.tags);
        if (auto r = table.open(dbf::OpenMode::Exclusive); !r) return r;
        return table.beginBatch();
    }
};

// Generates registrations one at a time and keeps every number issued so far, so that follow-ups
// can point back at earlier ones.
class Writer
{
public:
    // The span order is fixed: registrations, item lines, linked files, stored files, the order of
    // paths and schemas in run. The 400 partners are drawn here, before any registration, so they
    // take the seed's first draws.
    Writer(const BookGenerator::Options& options, Random& random, std::span<BookTable, 4> tables)
        : m_options(options), m_random(random), m_ikt(tables[0].table), m_tet(tables[1].table),
          m_all(tables[2].table), m_ball(tables[3].table)
    {
        for (int i = 0; i < 400; ++i)
            m_partners.push_back(makePartner());
    }

    dbf::Result registration(int64_t index, BookGenerator::Totals& totals)
    {
        // Spreads registrations over 366 days. With count 1000, index 0 is day 0 and index 999 is
        // day 365, so registration dates stay in 2024. The max with 1 keeps the divisor non-zero.
        const int day = static_cast<int>(index * 366 / std::max<int64_t>(m_options.count, 1));
        const std::string date = dateText(day);
        int64_t main = 0;
        int64_t sub = 1;
        std::string predecessor;
        size_t predecessorIndex = 0;
        // About 12% of registrations after the first become follow-ups of a randomly chosen
        // earlier one, which may itself be a follow-up.
        if (!m_numbers.empty() && m_random.chance(12)) {
            // A follow-up keeps its predecessor's main number and takes the next free sub-number.
            predecessorIndex = static_cast<size_t>(m_random.below(static_cast<int64_t>(m_numbers.size())));
            main = m_numbers[predecessorIndex].main;
            // m_lastSub holds the highest sub-number per main number; if main 7 already has subs 1
            // and 2, this follow-up gets 3.
            sub = ++m_lastSub[static_cast<size_t>(main)];
            predecessor = number(m_numbers[predecessorIndex].main, m_numbers[predecessorIndex].sub);
            ++totals.followUps;
        } else {
            // A new main number is the next index of m_lastSub. The first registration gets 1
            // because slot 0 is filled at construction, and its sub-number 1 is recorded.
            main = static_cast<int64_t>(m_lastSub.size());
            m_lastSub.push_back(1);
        }
        m_numbers.push_back({main, sub});
        const std::string isz = number(main, sub);

        if (auto r = m_ikt.append(); !r) return r;
        const char* type = m_random.pick(kTypes);
        const char* direction = m_random.pick(kDirections);
        const bool outgoing = std::string_view(direction) == "Kimenő";
        std::string title =
            std::string(m_random.pick(kTitleHeads)) + " " + m_random.pick(kTopics) + " ügyében";
        dbf::Result r;
        // set writes only while r reports success, so after the first failed write the later ones
        // are skipped and that failure is the one returned.
        auto set = [&](const char* field, const std::string& value) {
            if (r) r = m_ikt.setText(field, value);
        };
        set("ISZ", isz);
        set("ELOT", m_options.prefix);
        if (r) r = m_ikt.setInteger("FOSZ", main);
        if (r) r = m_ikt.setInteger("ALSZ", sub);
        set("UTOT", m_options.suffix);
        set("TIP", type);
        set("IRANY", direction);
        // Incoming and internal rows get an arrival date and mode. Outgoing rows always get a
        // forwarding date and mode, and about 30% of the others get one too, zero to five days
        // after the registration day.
        if (!outgoing) {
            set("ERKDAT", date);
            set("ERKMOD", m_random.pick(kArrivals));
        }
        if (outgoing || m_random.chance(30)) {
            set("TOVDAT", dateText(day + static_cast<int>(m_random.below(6))));
            set("TOVMOD", m_random.pick(kForwards));
        }
        const Partner& partner =
            m_partners[static_cast<size_t>(m_random.below(static_cast<int64_t>(m_partners.size())))];
        set("PARTNER", partner.name);
        set("PARTNERUI", partner.officer);
        if (m_random.chance(60)) {
            set("HIVSZ",
                std::to_string(m_random.below(9000) + 1) + "/" + std::to_string(2023 + m_random.below(2)));
        }
        set("CIM", title);
        set("TARGYA", m_random.pick(kSubjects));
        if (m_random.chance(40)) set("TARGYB", m_random.pick(kSubjects));
        if (m_random.chance(10)) set("TARGYC", m_random.pick(kSubjects));
        // Only follow-ups carry predecessor fields, and ELOIRFOSZ always equals this row's FOSZ.
        if (!predecessor.empty()) {
            const auto& p = m_numbers[predecessorIndex];
            set("ELOIR", predecessor);
            set("ELOIRET", m_options.prefix);
            if (r) r = m_ikt.setInteger("ELOIRFOSZ", p.main);
            if (r) r = m_ikt.setInteger("ELOIRALSZ", p.sub);
            set("ELOIRUTOT", m_options.suffix);
        }
        if (m_random.chance(50)) set("KSZO", m_random.pick(kTopics));
        set("HELYSZ", m_random.pick(kPlaces));
        set("UINT", m_random.pick(kOfficers));
        if (m_random.chance(20)) set("KMEGA", m_random.pick(kOfficers));
        if (m_random.chance(5)) set("KMEGB", m_random.pick(kOfficers));
        set("STATUSZ", m_random.pick(kStatuses));
        set("IRJEL", m_random.pick(kArchiveMarks));
        set("MIDO", m_random.pick(kRetentions));
        if (m_random.chance(30)) set("DOSSZA", "D-" + std::to_string(m_random.below(99) + 1));
        if (m_random.chance(25)) set("IRLEAD", dateText(day + 30 + static_cast<int>(m_random.below(60))));
        set("UTEM", m_random.pick(kSchedules));
        if (m_random.chance(70)) set("HIDO", dateText(day + 8 + static_cast<int>(m_random.below(30))));
        // Some rows leave SVE never set, as rows brought over from older books do, so readers meet
        // all three states of a logical.
        if (r && m_random.chance(90)) r = m_ikt.setLogical("SVE", m_random.chance(3));
        if (r) r = m_ikt.setLogical("STORNO", m_random.chance(1));
        if (r && m_random.chance(40)) {
            r = m_ikt.setText("LEIR", std::string("Ügyintézés: ") + m_random.pick(kSubjects) +
                                          ".\nFelelős: " + m_random.pick(kOfficers) + ", " +
                                          m_random.pick(kPlaces) + ".");
        }
        // A failed write cancels the row instead of posting it, and the write error is what the
        // caller sees.
        if (!r) {
            dbf::ignoreResult(m_ikt.cancel(),
                              "the failure is returned; cancelling only drops the unsaved buffer");
            return r;
        }
        // details runs only after the registration row is posted, so child rows refer to a stored
        // registration number.
        if (r = m_ikt.post(); !r) return r;
        ++totals.registrations;
        return details(isz, date, totals);
    }

private:
    struct Number
    {
        int64_t main;
        int64_t sub;
    };
    struct Partner
    {
        std::string name;
        std::string officer;
    };

    std::string number(int64_t main, int64_t sub) const
    {
        return BookGenerator::registrationNumber(m_options.prefix, main, sub, m_options.suffix);
    }

    std::string person()
    {
        return std::string(m_random.pick(kFamilyNames)) + " " + m_random.pick(kGivenNames);
    }

    Partner makePartner()
    {
        Partner p;
        // On average a third of partners are persons, a third firms and a third institutions; each
        // also gets a contact person.
        switch (m_random.below(3)) {
        case 0:
            p.name = person();
            break;
        case 1:
            p.name = std::string(m_random.pick(kFamilyNames)) + " " + m_random.pick(kCompanyForms);
            break;
        default:
            p.name = std::string(m_random.pick(kTowns)) + " " + m_random.pick(kInstitutions);
            break;
        }
        p.officer = person();
        return p;
    }

    // Draws for the child tables in a fixed order: item lines (35% chance of 1 to 3), linked files
    // (15% chance of 1 or 2), then a stored file (5% chance of one). Each child row is keyed by
    // the registration's ISZ. The first failure of append, a field write or post is returned at
    // once.
    dbf::Result details(const std::string& isz, const std::string& date, BookGenerator::Totals& totals)
    {
        const int64_t lines = m_random.chance(35) ? m_random.below(3) + 1 : 0;
        for (int64_t i = 0; i < lines; ++i) {
            if (auto r = m_tet.append(); !r) return r;
            dbf::Result r = m_tet.setText("ISZ", isz);
            if (r) r = m_tet.setText("A", std::to_string(i + 1) + ". " + m_random.pick(kItemWords));
            if (r) r = m_tet.setText("B", std::to_string(m_random.below(20) + 1) + " oldal");
            if (r && m_random.chance(50)) r = m_tet.setText("C", m_random.pick(kSubjects));
            if (r && m_random.chance(20)) r = m_tet.setText("D", "eredeti példány");
            if (r) r = m_tet.post();
            if (!r) return r;
            ++totals.itemLines;
        }
        const int64_t linked = m_random.chance(15) ? m_random.below(2) + 1 : 0;
        for (int64_t i = 0; i < linked; ++i) {
            // kind is drawn once, so the file name's extension and FTIP name the same file type.
            const size_t kind = static_cast<size_t>(m_random.below(kFileTypes.size()));
            if (auto r = m_all.append(); !r) return r;
            dbf::Result r = m_all.setText("ISZ", isz);
            if (r) r = m_all.setText("FILE", fileName(isz, i, kind));
            if (r) r = m_all.setText("ELUT", m_random.pick(kFolders));
            if (r) r = m_all.setText("FTIP", kFileTypes[kind]);
            if (r) r = m_all.setInteger("FSIZE", m_random.below(5'000'000) + 1);
            if (r) r = m_all.setText("DNAME", m_random.pick(kVolumes));
            if (r) r = m_all.setText("UTMDAT", date);
            if (r) r = m_all.setLogical("ATM", false);
            if (r) r = m_all.post();
            if (!r) return r;
            ++totals.linkedFiles;
        }
        if (m_random.chance(5)) {
            const size_t kind = static_cast<size_t>(m_random.below(kFileTypes.size()));
            // Stored contents are 16 to 2015 bytes long; about one byte in ten is forced to zero
            // and the rest take the low byte of a full draw.
            std::string bytes(static_cast<size_t>(m_random.below(2000) + 16), '\0');
            // Stored files are binary: every byte value, zeros and 0x1A included, must survive.
            for (char& b : bytes)
                b = m_random.chance(10) ? '\0' : static_cast<char>(m_random.next());
            if (auto r = m_ball.append(); !r) return r;
            dbf::Result r = m_ball.setText("ISZ", isz);
            if (r) r = m_ball.setText("FILE", fileName(isz, 0, kind));
            if (r) r = m_ball.setText("FTIP", kFileTypes[kind]);
            if (r) r = m_ball.setInteger("FSIZE", static_cast<int64_t>(bytes.size()));
            if (r) r = m_ball.setMemo("ALL", bytes);
            if (r) r = m_ball.post();
            if (!r) return r;
            ++totals.storedFiles;
        }
        return dbf::Result::ok();
    }

    // Takes the 15 characters after the prefix and its dash, which are the two seven-digit
    // numbers. With prefix "IK", "IK-0000042-0000003-2024" gives "irat_0000042-0000003_1.pdf" for
    // i 0 and kind 0.
    std::string fileName(const std::string& isz, int64_t i, size_t kind) const
    {
        return "irat_" + isz.substr(m_options.prefix.size() + 1, 15) + "_" + std::to_string(i + 1) +
               kExtensions[kind];
    }

    const BookGenerator::Options& m_options;
    Random& m_random;
    dbf::Table& m_ikt;
    dbf::Table& m_tet;
    dbf::Table& m_all;
    dbf::Table& m_ball;
    std::vector<Partner> m_partners;
    std::vector<Number> m_numbers;
    std::vector<int64_t> m_lastSub{0}; // by main number; main numbers start at 1
};

} // namespace

// %07lld pads to at least seven digits, so main 42, sub 3, prefix "IK" and suffix "2024" give
// "IK-0000042-0000003-2024"; larger numbers take more digits.
std::string BookGenerator::registrationNumber(const std::string& prefix, int64_t main, int64_t sub,
                                              const std::string& suffix)
{
    char digits[40];
    std::snprintf(digits, sizeof digits, "-%07lld-%07lld-", static_cast<long long>(main),
                  static_cast<long long>(sub));
    return prefix + digits + suffix;
}

dbf::Result BookGenerator::run(Totals& totals) const
{
    // Totals are reset first, so after a failure they hold the counts reached before it.
    totals = {};
    if (m_options.count < 0) return {dbf::ErrorCode::InvalidParam, "the number of registrations is negative"};
    const std::array paths{BookSchema::registrationsFile(m_options.dir, m_options.book),
                           BookSchema::itemLinesFile(m_options.dir, m_options.book),
                           BookSchema::linkedFilesFile(m_options.dir, m_options.book),
                           BookSchema::storedFilesFile(m_options.dir, m_options.book)};
    const std::array schemas{data::BookLayout::registrations(), data::BookLayout::itemLines(),
                             data::BookLayout::linkedFiles(), data::BookLayout::storedFiles()};
    // All four paths are checked before any file is created, so an existing table stops the run
    // before anything is written. An error from exists counts as the file being absent.
    for (const std::string& path : paths) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            return {dbf::ErrorCode::AlreadyExists, path + " already exists"};
    }

    auto tables = std::make_unique<std::array<BookTable, 4>>();
    for (size_t i = 0; i < paths.size(); ++i) {
        if (auto r = (*tables)[i].open(paths[i], schemas[i]); !r) return r;
    }
    Random random(m_options.seed);
    Writer writer(m_options, random, std::span<BookTable, 4>(*tables));
    // A batchSize of 0 or less is treated as 1, which commits after every registration.
    const int64_t batch = std::max<int64_t>(m_options.batchSize, 1);
    for (int64_t i = 0; i < m_options.count; ++i) {
        if (auto r = writer.registration(i, totals); !r) return r;
        // With batch 1000 and count 2500, all four tables are committed after registrations 1000
        // and 2000 and each starts a new batch; the last 500 are committed after the loop.
        if ((i + 1) % batch == 0) {
            for (BookTable& t : *tables) {
                if (auto r = t.table.commitBatch(); !r) return r;
                if (auto r = t.table.beginBatch(); !r) return r;
            }
        }
    }
    // The final commit covers the rows after the last full batch, and only then is each table
    // closed.
    for (BookTable& t : *tables) {
        if (auto r = t.table.commitBatch(); !r) return r;
        if (auto r = t.table.close(); !r) return r;
    }
    return dbf::Result::ok();
}
