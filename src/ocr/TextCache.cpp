/*
 * Finds a file's text by the SHA-256 of its content: first in files under the cache folder,
 * otherwise by recognising the file page by page, and then keeps the outcome there. Every request
 * goes through entry. It hashes the file and waits while another thread holds the same key in
 * m_working. It then loads a kept result or claims the key, recognises without the lock, stores
 * anything but a stop, and wakes the waiters. recognize walks PDF pages or image pages and folds
 * each page's outcome into Collected, which decides between text and refusal.
 */
#include "TextCache.h"

#include "ImageFile.h"
#include "PageRecognizer.h"
#include "PdfPages.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ocr {

namespace {

// Translates in the ocr::TextCache context, as a member tr would in a QObject class.
QString tr(const char* text)
{
    return QCoreApplication::translate("ocr::TextCache", text);
}

// Adds one page's outcome to the file's: texts are joined, the first problem is kept.
struct Collected
{
    QStringList texts;
    QString problem;
    bool anyText = false;

    // A recognised page adds its text even when it is empty. A failed page adds nothing but its
    // problem, and only while no problem is held yet, so the first non-empty problem sticks.
    void add(const RecognizedPage& page)
    {
        if (page.recognized()) {
            texts << page.text;
            anyText = true;
        } else if (problem.isEmpty()) {
            problem = page.problem;
        }
    }

    TextCache::Entry entry() const
    {
        TextCache::Entry result;
        // A file whose pages all failed is refused; one with some text keeps it.
        result.state =
            anyText || problem.isEmpty() ? TextCache::Entry::State::Text : TextCache::Entry::State::Refused;
        // Example: pages giving "a\n" and "b\n" join to "a\n\nb\n", a blank line between pages. A
        // file with no pages has neither text nor problem and counts as Text with empty text.
        result.text = texts.join(QLatin1Char('\n'));
        result.problem = problem;
        return result;
    }
};

TextCache::Entry refused(const QString& problem)
{
    return {TextCache::Entry::State::Refused, {}, problem};
}

TextCache::Entry stopped()
{
    return {TextCache::Entry::State::Stopped, {}, {}};
}

} // namespace

TextCache::TextCache(QString folder) : m_folder(std::move(folder)) {}

QString TextCache::folderIn(const QString& programDirectory)
{
    return QDir(programDirectory).filePath(QStringLiteral("OcrSzoveg"));
}

bool TextCache::handles(const QString& file)
{
    return ImageFile::handles(file) || PdfPages::handles(file);
}

std::optional<QString> TextCache::text(const QString& file, const std::atomic_bool* stop)
{
    Entry found = entry(file, stop);
    if (found.state != Entry::State::Text) return std::nullopt;
    return std::move(found.text);
}

std::optional<TextCache::Entry> TextCache::cached(const QString& file) const
{
    const std::optional<QByteArray> key = contentKey(file);
    return key ? load(*key) : std::nullopt;
}

TextCache::Entry TextCache::entry(const QString& file, const std::atomic_bool* stop)
{
    const std::optional<QByteArray> key = contentKey(file);
    // Without readable content there is no key to store under, so this refusal is returned but
    // never kept.
    if (!key) return refused(tr("Az állomány nem olvasható: %1").arg(file));
    {
        std::unique_lock lock(m_lock);
        // Waits while another thread recognises the same content, and the predicate is rechecked
        // after each wake. The load that follows then finds what that thread stored; if it was
        // stopped, nothing was stored and this thread claims the key itself.
        m_finished.wait(lock, [&] { return !m_working.contains(*key); });
        if (std::optional<Entry> kept = load(*key)) return std::move(*kept);
        // The key is claimed under the same lock as the failed load, so only one thread recognises
        // a given content at a time.
        m_working.insert(*key);
    }
    // Recognition runs without the lock, so requests for other contents go on meanwhile.
    Entry result = recognize(file, stop);
    // A stop leaves nothing behind, so a later request recognises the content from the start.
    if (result.state != Entry::State::Stopped) store(*key, result);
    {
        const std::lock_guard lock(m_lock);
        m_working.remove(*key);
    }
    // All waiters are woken, since each may wait for a different key and rechecks its own.
    m_finished.notify_all();
    return result;
}

std::optional<QByteArray> TextCache::contentKey(const QString& file) const
{
    QFile stream(file);
    if (!stream.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing reads the whole file through the stream; a read error gives no key rather than a key
    // of partial content.
    if (!hash.addData(&stream)) return std::nullopt;
    // The key is 64 lowercase hex characters, plain ASCII, which pathOf relies on when it reads it
    // as Latin-1.
    return hash.result().toHex();
}

// Example: key "3fa9…" with suffix ".txt" gives <folder>/3f/3fa9….txt.
QString TextCache::pathOf(const QByteArray& key, const char* suffix) const
{
    // Two levels keep any one folder small.
    return m_folder + QLatin1Char('/') + QString::fromLatin1(key.left(2)) + QLatin1Char('/') +
           QString::fromLatin1(key) + QLatin1String(suffix);
}

std::optional<TextCache::Entry> TextCache::load(const QByteArray& key) const
{
    // The .txt file is tried before .hiba, so if both exist for a key the text wins; a file that
    // cannot be opened counts as absent.
    for (const auto& [suffix, state] :
         {std::pair{".txt", Entry::State::Text}, {".hiba", Entry::State::Refused}}) {
        QFile kept(pathOf(key, suffix));
        if (!kept.open(QIODevice::ReadOnly)) continue;
        const QString content = QString::fromUtf8(kept.readAll());
        return state == Entry::State::Text ? Entry{state, content, {}} : Entry{state, {}, content};
    }
    return std::nullopt;
}

void TextCache::store(const QByteArray& key, const Entry& entry) const
{
    const bool text = entry.state == Entry::State::Text;
    const QString path = pathOf(key, text ? ".txt" : ".hiba");
    // The cache only saves work: a write that fails leaves the content to be recognised again.
    if (!QDir().mkpath(QFileInfo(path).path())) return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so load does
    // not meet a half-written entry.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write((text ? entry.text : entry.problem).toUtf8());
    file.commit();
}

TextCache::Entry TextCache::recognize(const QString& file, const std::atomic_bool* stop)
{
    PageRecognizer& recognizer = PageRecognizer::forThisThread();
    Collected collected;
    // PDF is tested before image, so a file both accept is read as a PDF.
    if (PdfPages::handles(file)) {
        PdfPages pdf(file);
        if (const QString problem = pdf.open(); !problem.isEmpty()) return refused(problem);
        for (int index = 0; index < pdf.pageCount(); ++index) {
            // The stop is checked before each page and handed to recognition too, so a stop ends
            // the file without a partial result being stored.
            if (stop && stop->load()) return stopped();
            // A page that already holds text (written by a program, or recognised before) keeps it.
            if (QString own = pdf.text(index); !own.trimmed().isEmpty()) {
                RecognizedPage page;
                page.outcome = RecognizedPage::Outcome::Recognized;
                page.text = std::move(own);
                collected.add(page);
                continue;
            }
            RecognizedPage page;
            // A page that gives no picture keeps the Failed outcome it started with, so it counts
            // as a failed page with whatever problem was left in page.problem.
            const PixPtr picture = pdf.picture(index, page.problem);
            if (picture) page = recognizer.recognize(picture.get(), stop);
            if (page.outcome == RecognizedPage::Outcome::Stopped) return stopped();
            collected.add(page);
        }
        return collected.entry();
    }
    if (!ImageFile::handles(file))
        return refused(tr("Az állomány nem kép és nem PDF dokumentum: %1").arg(file));
    ImageFile image(file);
    if (const QString problem = image.open(); !problem.isEmpty()) return refused(problem);
    // Each image page goes through the same stop checks and collection as a PDF page without text.
    for (int index = 0; index < image.pageCount(); ++index) {
        if (stop && stop->load()) return stopped();
        RecognizedPage page;
        const PixPtr picture = image.page(index, page.problem);
        if (picture) page = recognizer.recognize(picture.get(), stop);
        if (page.outcome == RecognizedPage::Outcome::Stopped) return stopped();
        collected.add(page);
    }
    return collected.entry();
}

} // namespace ocr
