// Full-text search on the generated 100,000-registration book with 10,000 stored documents (PDF
// and plain text, 1 to 5 pages each): the whole index build, one registration stored and then
// brought into the index, and 200 ranked queries of one to three of the book's own words, first
// 50 hits with snippets. Figures, not pass/fail.
//
//   search_bench [ROUNDS]
//
// The book is the benchmarks' shared one (BenchBook), copied into its own folder so the stored
// documents added here change no other benchmark's data.

#include "BenchBook.h"
#include "BookSchema.h"

#include <data/BookLayout.h>
#include <dbf/Table.h>
#include <search/BookIndexer.h>
#include <search/BookReader.h>
#include <search/IndexFolder.h>
#include <search/Searcher.h>
#include <search/WordForms.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Also the divisor that spreads the documents evenly over the registrations in prepare.
constexpr int Documents = 10'000;

double millisSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    // Takes the sorted times at q × (n − 1), rounded down. With 20 times, the median is index 9
    // (the lower middle) and p95 is index 18.
    const auto at = [&](double q) { return times[static_cast<size_t>(q * double(times.size() - 1))]; };
    std::printf("%-34s n=%zu  median %.2f ms  p95 %.2f ms  max %.2f ms\n", what, times.size(), at(0.5),
                at(0.95), times.back());
}

// Adds up the sizes of all regular files below dir, in every subfolder.
uint64_t folderBytes(const std::string& dir)
{
    uint64_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) total += e.file_size();
    return total;
}

// Sentences of an office's letters, put together at random into pages.
constexpr std::array Phrases{
    "A kérelmező a telekhatár mentén álló kerítés helyreállítását kéri",
    "a határidő meghosszabbítását az ügyfél indokolt kérelemre engedélyezte",
    "a helyszíni szemle időpontját a jegyző jövő hét keddre tűzte ki",
    "a vízelvezető árok tisztítása a tulajdonos kötelezettsége",
    "az építési engedély iránti kérelemhez csatolni kell a tervrajzot",
    "a szociális támogatás megállapításához jövedelemigazolás szükséges",
    "a közterület-használati díjat a hónap végéig kell megfizetni",
    "a fakivágási engedélyt a környezetvédelmi szakhatóság véleményezte",
    "a hulladékszállítási szerződés módosítását a képviselő-testület tárgyalja",
    "a lakcímváltozás bejelentése személyesen vagy hivatali kapun történhet",
    "a zajpanasz kivizsgálása során mérést végeztünk a szomszédos ingatlanon",
    "az óvodai felvételi kérelmeket április végéig lehet benyújtani",
    "a parkolási engedély egy évre szól és meghosszabbítható",
    "a gépjárműadó fizetési kötelezettség a forgalomból kivonással megszűnik",
    "az ünnepi rendezvény megszervezésében a művelődési ház is részt vesz",
    "a tűzgyújtási tilalom idején kerti hulladékot égetni tilos",
};

std::string pageText(std::mt19937& random)
{
    std::string text;
    // 18 phrases chosen at random. Each is followed by ", " two times in three or by ". ". About
    // one phrase in five is also followed by a Helyrajzi szám with a number of 1000..9999 and
    // 1..40.
    for (int i = 0; i < 18; ++i) {
        text += Phrases[random() % Phrases.size()];
        text += random() % 3 ? ", " : ". ";
        if (random() % 5 == 0)
            text += "Helyrajzi szám: " + std::to_string(1000 + random() % 9000) + "/" +
                    std::to_string(1 + random() % 40) + ". ";
    }
    return text;
}

// Windows-1252 with the Hungarian double-acute letters put in their own places, for the PDF's
// base font.
std::string pdfBytes(const std::string& utf8)
{
    std::string out;
    const Xapian::Utf8Iterator end;
    // Walks the text by Unicode code point. The four double-acute letters are moved to 0xF5, 0xFB,
    // 0xD5 and 0xDB, the places the font's Differences array (245, 251, 213, 219) names them. Any
    // other code point above 0xFF becomes '?', and those up to 0xFF are written as the byte of the
    // same value.
    for (Xapian::Utf8Iterator it(utf8); it != end; ++it) {
        unsigned c = *it;
        if (c == 0x151)
            c = 0xF5;
        else if (c == 0x171)
            c = 0xFB;
        else if (c == 0x150)
            c = 0xD5;
        else if (c == 0x170)
            c = 0xDB;
        else if (c > 0xFF)
            c = '?';
        // Parentheses and backslashes are escaped because the text goes into a PDF literal string.
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += static_cast<char>(c);
    }
    return out;
}

// A plain PDF with the base-14 Helvetica: what an office's older PDF tools write.
std::string pdfDocument(const std::vector<std::string>& pages)
{
    // Object numbers come from their position: 1 is the catalogue, 2 the page tree and 3 the font.
    // Page i is 4 + 2i and its content stream is 5 + 2i, so two pages use 4, 5 and 6, 7.
    std::vector<std::string> objects;
    const size_t n = pages.size();
    std::string kids;
    for (size_t i = 0; i < n; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
                      "/BaseEncoding /WinAnsiEncoding /Differences [213 /Ohungarumlaut 219 /Uhungarumlaut "
                      "245 /ohungarumlaut 251 /uhungarumlaut] >> >>");
    for (size_t i = 0; i < n; ++i) {
        // 10-point font starting at 40, 800 with 13-point leading; each ' below moves to the next
        // line before showing its string.
        std::string content = "BT /F1 10 Tf 40 800 Td 13 TL\n";
        const std::string& text = pages[i];
        for (size_t at = 0; at < text.size();) {
            // A line runs to the first space at or after 90 bytes, and the space itself is
            // skipped. When cut reaches the end, at passes the end and the loop stops.
            size_t cut = std::min(text.size(), at + 90);
            while (cut < text.size() && text[cut] != ' ')
                ++cut;
            content += "(" + pdfBytes(text.substr(at, cut - at)) + ") '\n";
            at = cut + 1;
        }
        content += "ET";
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R "
            ">> >> /Contents " +
            std::to_string(5 + 2 * i) + " 0 R >>");
        // Length counts only the content, not the newlines around it.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                          "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each object's byte offset is taken before it is appended, for the cross-reference table.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 is the free-list head, so the table holds objects + 1 entries.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char line[24];
        // Each entry is exactly 20 bytes, as the table requires: ten digits, a space, five digits,
        // a space, n, a space and a newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The shared book copied, with 10,000 stored documents added to registrations spread over it.
bool prepare(const std::string& dir, uint64_t& documentBytes)
{
    const std::string mark = dir + "/documents.complete";
    // The mark is written only after a complete preparation and holds the documents' byte count. A
    // folder without it is wiped and prepared again from the shared book.
    if (fs::exists(mark)) {
        std::ifstream(mark) >> documentBytes;
        return true;
    }
    if (!BenchBook::ensure()) return false;
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(BenchBook::dataDir())) {
        const std::string name = e.path().filename().string();
        // Only files whose names start with the book name and _Ikt are copied.
        if (name.rfind(std::string(BenchBook::Name) + "_Ikt", 0) == 0)
            fs::copy_file(e.path(), dir + "/" + name);
    }
    std::cerr << "Adding " << Documents << " stored documents ...\n";
    dbf::Table ikt, ball;
    for (auto [table, path, schema] : {std::tuple{&ikt, BookSchema::registrationsFile(dir, BenchBook::Name),
                                                  data::BookLayout::registrations()},
                                       std::tuple{&ball, BookSchema::storedFilesFile(dir, BenchBook::Name),
                                                  data::BookLayout::storedFiles()}}) {
        table->setTagDefinitions(schema.tags);
        if (!table->setFileName(path) || !table->open(dbf::OpenMode::Exclusive)) return false;
    }
    if (!ball.beginBatch()) return false;
    std::mt19937 random(42);
    documentBytes = 0;
    const int64_t registrations = ikt.physicalCount();
    for (int i = 0; i < Documents; ++i) {
        // Document i goes to record 1 + i × registrations / 10,000; with 100,000 registrations
        // that is every tenth record: 1, 11, 21 and so on. The 64-bit product keeps i ×
        // registrations from overflowing int.
        if (!ikt.gotoRecord(static_cast<dbf::RecNo>(1 + (int64_t(i) * registrations) / Documents)))
            return false;
        // One to five pages; the fixed seed gives the same documents on every preparation.
        const int pages = 1 + static_cast<int>(random() % 5);
        std::vector<std::string> texts;
        for (int p = 0; p < pages; ++p)
            texts.push_back(pageText(random));
        // Three documents in four are PDF (i % 4 != 3); the rest are plain text with a newline and
        // a form feed after each page.
        const bool pdf = i % 4 != 3;
        std::string bytes;
        if (pdf) {
            bytes = pdfDocument(texts);
        } else {
            for (const std::string& t : texts)
                bytes += t + "\n\f";
        }
        documentBytes += bytes.size();
        const std::string name = "dokumentum_" + std::to_string(i + 1) + (pdf ? ".pdf" : ".txt");
        // The stored-file row names its registration by the copied ISZ and keeps the whole
        // document in the ALL memo, with FSIZE its size in bytes.
        if (!ball.append() || !ball.setText("ISZ", ikt.text("ISZ")) || !ball.setText("FILE", name) ||
            !ball.setText("FTIP", pdf ? "PDF dokumentum" : "Szöveges fájl") ||
            !ball.setInteger("FSIZE", static_cast<int64_t>(bytes.size())) || !ball.setMemo("ALL", bytes) ||
            !ball.post())
            return false;
    }
    if (!ball.commitBatch() || !ball.close() || !ikt.close()) return false;
    // The mark is written only after both tables are committed and closed.
    std::ofstream(mark) << documentBytes << "\n";
    return true;
}

// One to three words of the book's own vocabulary.
std::vector<std::string> queries(const std::string& dir, int count)
{
    std::vector<std::string> vocabulary;
    std::set<std::string> seen;
    int taken = 0;
    search::BookReader reader(dir, BenchBook::Name);
    // The callback returns false after the 3,000th registration, which ends the read.
    dbf::ignoreResult(reader.readAll([&](search::Registration&& reg) {
        std::string text = reg.title + " " + reg.partner + " " + reg.caseOfficer;
        for (const auto& t : reg.texts)
            text += " " + t;
        for (std::string& w : search::WordForms::split(text))
            if (w.size() >= 4 && seen.insert(w).second) vocabulary.push_back(w);
        return ++taken < 3000;
    }),
                      "stopping early is the point");
    // The phrases' words are added so that queries also reach the stored documents' text.
    for (const std::string& phrase : Phrases)
        for (std::string& w : search::WordForms::split(phrase))
            if (w.size() >= 4 && seen.insert(w).second) vocabulary.push_back(w);
    // The fixed seed gives the same 200 queries every run. Each query has one to three words
    // joined by spaces, and a word may repeat within one.
    std::mt19937 random(7);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const int words = 1 + static_cast<int>(random() % 3);
        std::string q;
        for (int w = 0; w < words; ++w)
            q += (w ? " " : "") + vocabulary[random() % vocabulary.size()];
        out.push_back(q);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    const std::string dir = BenchBook::dataDir() + "/search";
    uint64_t documentBytes = 0;
    if (!prepare(dir, documentBytes)) {
        std::cerr << "search_bench: preparing the book failed\n";
        return 1;
    }
    uint64_t tableBytes = 0;
    // The copied registration files, which also hold the stored documents.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().rfind("Bench_Ikt", 0) == 0)
            tableBytes += e.file_size();

    const search::IndexFolder folder(dir + "/Keresoindex");
    for (int round = 1; round <= rounds; ++round) {
        std::printf("--- round %d ---\n", round);
        // A new indexer each round, and rebuild builds the whole index again, so every round times
        // a full build.
        search::BookIndexer indexer(folder, dir, BenchBook::Name);
        search::BookIndexer::Report built;
        auto start = std::chrono::steady_clock::now();
        if (dbf::Result r = indexer.rebuild(built); !r) {
            std::cerr << "search_bench: build failed: " << r.toString() << "\n";
            return 1;
        }
        const double buildMs = millisSince(start);
        // Only the book's current index is measured.
        const uint64_t indexBytes = folderBytes(folder.currentPath(BenchBook::Name));
        std::printf(
            "full build: %lld registrations in %.1f s; index %.1f MB, tables %.1f MB (documents in them "
            "%.1f MB); %lld files by name only\n",
            static_cast<long long>(built.registrations), buildMs / 1000, indexBytes / 1e6, tableBytes / 1e6,
            documentBytes / 1e6, static_cast<long long>(built.files.unreadableFiles));

        // One store as the program makes it durable, then the index brought up to it.
        std::vector<double> store, update;
        dbf::Table ikt;
        ikt.setTagDefinitions(data::BookLayout::registrations().tags);
        if (!ikt.setFileName(BookSchema::registrationsFile(dir, BenchBook::Name)) || !ikt.open()) return 1;
        for (int i = 0; i < 20; ++i) {
            // The round number keeps the numbers unique, for example SB-2-7. The copied book keeps
            // these registrations, so later rounds and runs index them as well.
            const std::string number = "SB-" + std::to_string(round) + "-" + std::to_string(i);
            start = std::chrono::steady_clock::now();
            if (!ikt.append() || !ikt.setText("ISZ", number) ||
                !ikt.setText("CIM", "Benchmark kerítésépítés ügyében") ||
                !ikt.setText("PARTNER", "Mérő Ödön") || !ikt.post())
                return 1;
            store.push_back(millisSince(start));
            start = std::chrono::steady_clock::now();
            search::BookIndexer::Report one;
            // The update must report exactly one registration, the one just stored; anything else
            // ends the run.
            if (dbf::Result r = indexer.update({number}, one); !r || one.registrations != 1) {
                std::cerr << "search_bench: update failed: " << r.toString() << "\n";
                return 1;
            }
            update.push_back(millisSince(start));
        }
        if (!ikt.close()) return 1;
        report("store (engine, durable)", store);
        report("index update after the store", update);

        // Built after the stores, from the first 3,000 registrations and the phrases.
        const std::vector<std::string> qs = queries(dir, 200);
        std::vector<double> times;
        size_t hits = 0;
        const search::Searcher searcher(folder);
        for (const std::string& q : qs) {
            start = std::chrono::steady_clock::now();
            // Searches this book alone, for at most 50 hits.
            const search::SearchAnswer answer = searcher.search(q, {BenchBook::Name}, 50);
            times.push_back(millisSince(start));
            hits += answer.hits.size();
        }
        report("query, 50 hits with snippets", times);
        std::printf("average hits per query: %.1f\n", double(hits) / double(qs.size()));
    }
    return 0;
}
