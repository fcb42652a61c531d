#include "BookService.h"
#include "ui/EngineError.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "data/StorableText.h"
#include "data/TableCatalogue.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace books {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("books::BookService", text);
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString today()
{
    return ui::services().today().toString(QStringLiteral("yyyy.MM.dd"));
}

// Files copied to other systems may have changed the letter case of their names.
bool existsIgnoringCase(const QDir& dir, const QString& name)
{
    if (dir.exists(name)) return true;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    return std::any_of(entries.begin(), entries.end(),
                       [&name](const QString& e) { return e.compare(name, Qt::CaseInsensitive) == 0; });
}

// The path of a file below dir, each part matched without regard to letter case when it is not
// there as spelt.
QString pathIgnoringCase(const QDir& dir, const QString& relative)
{
    QDir current = dir;
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    QString path = dir.path();
    for (const QString& part : parts) {
        QString found = part;
        if (!current.exists(part)) {
            const QStringList entries =
                current.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            const auto it = std::find_if(entries.begin(), entries.end(), [&part](const QString& e) {
                return e.compare(part, Qt::CaseInsensitive) == 0;
            });
            if (it != entries.end()) found = *it;
        }
        path = current.filePath(found);
        current = QDir(path);
    }
    return path;
}

bool hasMemo(const dbf::TableSchema& schema)
{
    return std::any_of(schema.fields.begin(), schema.fields.end(),
                       [](const dbf::FieldDef& f) { return f.type == dbf::FieldType::Memo; });
}

QString withoutDbf(const std::string& fileName)
{
    QString name = QString::fromStdString(fileName);
    name.chop(4);
    return name;
}

// The four book tables in the order their files are made and checked.
std::vector<const data::TableEntry*> bookEntries()
{
    std::vector<const data::TableEntry*> out;
    for (const data::TableEntry& e : data::TableCatalogue::entries()) {
        if (e.kind == data::TableKind::Book) out.push_back(&e);
    }
    return out;
}

const data::TableEntry* twinOf(const data::TableEntry& book)
{
    for (const data::TableEntry& e : data::TableCatalogue::entries()) {
        if (e.kind == data::TableKind::Auxiliary && e.fileName == book.fileName) return &e;
    }
    return nullptr;
}

// Looks at every book, whatever catalogue filter the user has set, and puts the filter back after.
class UnfilteredView
{
public:
    explicit UnfilteredView(dbf::Table& table)
        : m_table(table), m_filtered(table.filtered()), m_switchedOff(table.setFiltered(false))
    {
    }
    ~UnfilteredView()
    {
        dbf::ignoreResult(m_table.setFiltered(m_filtered), "best-effort restore of the user's view");
    }
    // False when the filter could not be switched off: the catalogue is not seen whole.
    bool ok() const { return m_switchedOff.isOk(); }
    UnfilteredView(const UnfilteredView&) = delete;
    UnfilteredView& operator=(const UnfilteredView&) = delete;

private:
    dbf::Table& m_table;
    bool m_filtered;
    dbf::Result m_switchedOff;
};

} // namespace

BookService::BookService(data::DataModule& data, CurrentBookHooks hooks)
    : m_data(data), m_books(data.table("tbl_Iktkonyv")), m_hooks(std::move(hooks))
{
}

bool BookService::hasForbiddenCharacter(const QString& identifier)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return std::any_of(identifier.begin(), identifier.end(), [](QChar c) { return forbidden.contains(c); });
}

void BookService::reportEngineError(const QString& caption, const dbf::Result& result)
{
    ui::showEngineError(result, caption);
}

bool BookService::create(const NewBook& book)
{
    const QString caption = tr("Iktató könyv létrehozása:");
    const QString identifier = book.identifier.trimmed();
    if (identifier.isEmpty()) {
        ui::services().message(caption, tr("Azonosító megadása kötelező !!!"));
        return false;
    }
    if (identifierTaken(book.identifier)) {
        ui::services().message(caption,
                               tr("Már szerepel ilyen azonosítójú iktató könyv az adatállományban !!!"));
        return false;
    }
    // Longer than the catalogue keeps, or with a character the catalogue would store as "?", the
    // stored identifier would no longer name the files.
    if (hasForbiddenCharacter(identifier) || !data::DataModule::isValidBookIdentifier(identifier) ||
        book.identifier.size() > MaxIdentifierLength || !data::StorableText::representable(book.identifier)) {
        ui::services().message(caption, tr("Nem megengedett karakter az azonosítóban !!!"));
        return false;
    }
    if (!addCatalogueRecord(book)) return false;
    const std::optional<QString> programDir = m_data.config().lookup(QStringLiteral("PRDIR"));
    if (!programDir) {
        ui::services().message(tr("Config állomány:"), tr("Nem található a program könyvtár !!!"));
        return false;
    }
    QStringList made;
    if (copyTemplates(*programDir, made) && renameCopies(*programDir, identifier, made)) {
        // Copies and a catalogue row cannot join a transaction: the history's row follows on its
        // own, and a book it cannot be written for is taken back.
        const data::BookChanges changes{{identifier.trimmed(), data::ChangeKind::BookCreated, {}}};
        const dbf::Result recorded = m_data.changes().record(nullptr, changes);
        if (recorded) {
            m_data.changes().announce(changes);
            return true;
        }
        reportEngineError(tr("Iktató könyv létrehozás:"), recorded);
    }
    undoCreation(book.identifier, made);
    return false;
}

// Identifiers that differ only in surrounding blanks would share one set of files, and files left
// behind under the name would be taken over by the new book, so both count as taken.
bool BookService::identifierTaken(const QString& identifier)
{
    const QString trimmed = identifier.trimmed();
    for (const data::TableEntry* entry : bookEntries()) {
        const QString file = data::DataModule::bookFileName(trimmed, entry->objectName);
        if (!file.isEmpty() && QFileInfo::exists(QString::fromStdString(m_data.path(utf8(file)))))
            return true;
    }

    const UnfilteredView all(m_books);
    const int field = m_books.fieldIndex("AZ");
    if (!all.ok() || !m_books.isOpen() || field < 0 || !m_books.setTag("AZ")) {
        ui::services().message(tr("Iktató könyv adatok keresése:"), tr("Hiba történt !!!"));
        return false;
    }
    if (m_books.findKey(utf8(identifier))) return true;
    const int64_t count = m_books.recordCount();
    for (int64_t row = 0; row < count; ++row) {
        const QString stored = QString::fromStdString(m_books.textAt(m_books.recordAt(row), field));
        if (stored.trimmed() == trimmed) return true;
    }
    return false;
}

bool BookService::addCatalogueRecord(const NewBook& book)
{
    dbf::Result r = m_books.insert();
    if (r) r = m_books.setText("AZ", utf8(book.identifier));
    if (r) r = m_books.setText("ELOT", utf8(book.prefix));
    if (r) r = m_books.setText("UTOT", utf8(book.suffix));
    if (r) r = m_books.setInteger("UTFOSZ", 0);
    if (r) r = m_books.setLogical("LEZVA", false);
    if (r) r = m_books.setText("LEIR", utf8(book.note));
    if (r) r = m_books.setText("LETRH", utf8(today()));
    if (r) r = m_books.post();
    if (r) return true;
    if (m_books.state() != dbf::TableState::Browse)
        dbf::ignoreResult(m_books.cancel(),
                          "the failure is reported below; cancelling only drops the unsaved buffer");
    reportEngineError(tr("Iktató könyv létrehozása:"), r);
    return false;
}

bool BookService::copyTemplates(const QString& programDir, QStringList& made)
{
    // Templates removed since the start are made again, empty, rather than failing the copy.
    if (const dbf::Result r = m_data.createMissingTemplates(); !r) {
        reportEngineError(tr("Iktató könyv létrehozás:"), r);
        return false;
    }

    const QDir dir(programDir);
    for (const data::TableEntry* entry : bookEntries()) {
        const QString source = withoutDbf(entry->templateFile);
        const QString target = QFileInfo(source).fileName();
        QStringList endings{QStringLiteral(".dbf")};
        if (hasMemo(entry->schema)) endings << QStringLiteral(".dbt");
        if (!entry->schema.tags.empty()) endings << QStringLiteral(".mdx");
        for (const QString& ending : endings) {
            const QString to = dir.filePath(target + ending);
            if (QFile::exists(to)) QFile::remove(to);
            // A data folder brought from another system may spell the templates in other letters.
            if (!QFile::copy(pathIgnoringCase(dir, source + ending), to)) {
                ui::services().message(tr("Iktató könyv létrehozás:"), tr("Nem másolható az állomány !!!"));
                return false;
            }
            made << to;
        }
    }
    return true;
}

bool BookService::renameCopies(const QString& programDir, const QString& identifier, QStringList& made)
{
    const QDir dir(programDir);
    for (const data::TableEntry* entry : bookEntries()) {
        const data::TableEntry* twin = twinOf(*entry);
        if (!twin) continue;
        dbf::Table& table = m_data.table(twin->objectName);
        const QString copy = dir.filePath(QFileInfo(QString::fromStdString(entry->templateFile)).fileName());
        const QString renamed = dir.filePath(identifier + withoutDbf(entry->fileName));
        dbf::Result r = table.isOpen() ? table.close() : dbf::Result::ok();
        if (r) r = table.setFileName(utf8(copy));
        if (r) r = table.rename(utf8(renamed));
        if (!r) {
            reportEngineError(tr("Iktató könyv létrehozás:"), r);
            return false;
        }
        for (QString& file : made) {
            if (QFileInfo(file).completeBaseName() == QFileInfo(copy).completeBaseName())
                file = renamed + QLatin1Char('.') + QFileInfo(file).suffix();
        }
    }
    return true;
}

void BookService::undoCreation(const QString& identifier, const QStringList& made)
{
    for (const QString& file : made)
        QFile::remove(file);
    // The catalogue row of a book without tables could be chosen but never opened.
    const UnfilteredView all(m_books);
    if (!all.ok() || !m_books.setTag("AZ") || !m_books.findKey(utf8(identifier))) return;
    if (const dbf::Result r = m_books.remove(); !r) reportEngineError(tr("Iktató könyv létrehozás:"), r);
}

bool BookService::chooseCurrent()
{
    if (!m_books.isOpen() || m_books.isEmpty()) return false;
    const QString identifier = QString::fromStdString(m_books.text("AZ")).trimmed();
    const bool closed = m_books.logical("LEZVA").value_or(false);

    const QString caption = tr("Hiba történt:");
    const std::optional<QString> programDir = m_data.config().lookup(QStringLiteral("PRDIR"));
    if (!programDir || !QDir::setCurrent(*programDir)) {
        ui::services().message(caption, tr("Program könyvtár nem állítható be !!!"));
        return false;
    }
    const QDir dir(*programDir);
    for (const data::TableEntry* entry : bookEntries()) {
        const QString file = data::DataModule::bookFileName(identifier, entry->objectName);
        if (file.isEmpty() || !existsIgnoringCase(dir, file)) {
            ui::services().message(caption, tr("Nem található az adatállomány !!!"));
            return false;
        }
    }

    if (const dbf::Result r = m_data.openBook(identifier); !r) {
        // Opening closes the previous book first; when even that failed, the previous book is still
        // the one open.
        if (!m_data.bookTablesOpen() && m_hooks.unchosen) m_hooks.unchosen();
        ui::showTableError(r, caption, m_data.bookFailure());
        return false;
    }
    if (m_hooks.chosen) m_hooks.chosen(identifier, closed);
    ui::services().message(tr("Választás:"), tr("%1 iktató könyv kiválasztva !").arg(identifier));
    return true;
}

bool BookService::isCurrentBook(const QString& identifier) const
{
    const QString open = QFileInfo(QString::fromStdString(m_data.table("tbl_Ikt").fileName())).fileName();
    const QString mine = data::DataModule::bookFileName(identifier, "tbl_Ikt");
    return !open.isEmpty() && open.compare(mine, Qt::CaseInsensitive) == 0;
}

bool BookService::markClosed()
{
    dbf::Result r = m_books.edit();
    if (r) r = m_books.setLogical("LEZVA", true);
    if (r) r = m_books.setText("LEZVAD", utf8(today()));
    if (r) r = m_books.post();
    if (r) return true;
    if (m_books.state() != dbf::TableState::Browse)
        dbf::ignoreResult(m_books.cancel(),
                          "the failure is reported below; cancelling only drops the unsaved buffer");
    reportEngineError(tr("Lezárás:"), r);
    return false;
}

bool BookService::closeCurrent()
{
    if (!m_books.isOpen() || m_books.isEmpty()) return false;
    const QString stored = QString::fromStdString(m_books.text("AZ"));
    // The files are named from the trimmed identifier, so that is what tells the current book.
    const bool current = isCurrentBook(stored.trimmed());
    if (current &&
        !ui::services().ask(tr("Figyelem:"),
                            tr("Jelenleg is ez az iktató könyv van használatban. Biztosan lezárja ?")))
        return false;
    if (!markClosed()) return false;
    if (current) {
        if (const dbf::Result r = m_data.closeBook(); !r) {
            // The tables are still open: the book stays chosen, now as a closed one.
            reportEngineError(tr("Lezárás:"), r);
            if (m_data.bookTablesOpen()) {
                if (m_hooks.chosen) m_hooks.chosen(stored.trimmed(), true);
            } else if (m_hooks.unchosen) {
                m_hooks.unchosen();
            }
            return false;
        }
        if (m_hooks.unchosen) m_hooks.unchosen();
    }
    ui::services().message(tr("Lezárás:"), stored + QStringLiteral(" - ") + tr("Iktató könyv lezárva !!!"));
    return true;
}

} // namespace books
