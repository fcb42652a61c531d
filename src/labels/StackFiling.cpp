/*
 * Decides whether each stack document may be stored, and stores it. status maps the splitter's
 * kinds; otherwise it checks the number against the catalogue forms, the current book, its closed
 * flag and the registration table. file writes the pages to a temporary PDF, finds the
 * registration again and hands the path to the stored-file code. Each look-up goes through
 * NumberOrder, which puts the shared table on the ISZ tag without a filter and restores the user's
 * view when it is destroyed.
 */
#include "StackFiling.h"

#include "DocumentPdf.h"

#include "dbf/Table.h"
#include "registration/AttachedFiles.h"
#include "registration/SavedFilter.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace labels {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("labels::StackFiling", text);
}

// The registrations in number order with no filter, put back as the user had them (order, filter and
// current record) when it goes.
class NumberOrder
{
public:
    // The filter and the current record are captured before prepare changes anything, so the
    // destructor can put back exactly what the user had.
    explicit NumberOrder(dbf::Table& table) : m_table(table), m_saved(table), m_record(table.recNo()) {}
    ~NumberOrder()
    {
        m_saved.restore();
        // With no record current before, there is nothing to return to. A failed return is
        // ignored, because the restored filter may hide that record.
        if (m_record != dbf::NoRecord)
            dbf::ignoreResult(m_table.gotoRecord(m_record),
                              "the record shown before may be filtered out now");
    }
    NumberOrder(const NumberOrder&) = delete;
    NumberOrder& operator=(const NumberOrder&) = delete;

    dbf::Result prepare()
    {
        dbf::Result result = m_table.setFiltered(false);
        // The tag is switched only when needed, and a failed step skips the ones after it.
        if (result && m_table.tag() != "ISZ") result = m_table.setTag("ISZ");
        return result;
    }

private:
    dbf::Table& m_table;
    registration::SavedFilter m_saved;
    dbf::RecNo m_record;
};

// A file name from a registration number: characters a file name cannot hold become "_".
QString fileNameOf(const QString& number)
{
    QString name = number;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isSpace()) c = QLatin1Char('_');
    return name + QStringLiteral(".pdf");
}

void tellFailure(const dbf::Result& result)
{
    ui::services().message(tr("Hiba történt:"),
                           tr("Hiba: %1 !!!").arg(QString::fromStdString(std::string(result.name()))));
}

} // namespace

StackFiling::StackFiling(dbf::Table& registrations, dbf::Table& stored, PayloadForm form, QString currentBook)
    : m_registrations(registrations), m_stored(stored), m_form(std::move(form)),
      m_currentBook(std::move(currentBook))
{
}

StackFiling::Status StackFiling::status(const StackDocument& document)
{
    switch (document.kind) {
    case StackDocument::Kind::BeforeFirstLabel:
        return Status::BeforeFirstLabel;
    case StackDocument::Kind::SeveralLabels:
        return Status::SeveralLabels;
    case StackDocument::Kind::Labelled:
        break;
    }
    // value(0) yields an empty string for an empty list, and that matches no book form, so it ends
    // as UnknownNumber.
    return statusOf(document.numbers.value(0));
}

StackFiling::Status StackFiling::statusOf(const QString& number)
{
    bool otherBook = false;
    // Every book sharing the number's form is tried. A closed current book answers ClosedBook at
    // once, and a failed look-up gives UnknownNumber after its message. A registration that is not
    // found moves on to the next matching book.
    for (const BookNumberForm& book : m_form.booksOf(number)) {
        if (book.book != m_currentBook) {
            otherBook = true;
            continue;
        }
        if (book.closed) return Status::ClosedBook;
        bool exists = false;
        if (!registrationExists(number, exists)) return Status::UnknownNumber;
        if (exists) return Status::Ready;
    }
    // OtherBook when some matching form belonged to another book and no registration of the
    // current book was found; otherwise UnknownNumber.
    return otherBook ? Status::OtherBook : Status::UnknownNumber;
}

QString StackFiling::text(Status status)
{
    switch (status) {
    case Status::Ready:
        return tr("Csatolható");
    case Status::BeforeFirstLabel:
        return tr("Az első címke előtti lapok");
    case Status::SeveralLabels:
        return tr("Több címke egy lapon");
    case Status::UnknownNumber:
        return tr("Ismeretlen iktatószám");
    case Status::ClosedBook:
        return tr("Lezárt iktatókönyv");
    case Status::OtherBook:
        return tr("Másik iktatókönyv iktatószáma");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

bool StackFiling::registrationExists(const QString& number, bool& exists)
{
    NumberOrder order(m_registrations);
    dbf::Result result = order.prepare();
    if (result) result = m_registrations.findKey(number.toStdString(), exists);
    if (!result) tellFailure(result);
    return bool(result);
}

bool StackFiling::file(const std::vector<QImage>& pages, const QString& number)
{
    // The folder and the PDF in it are removed when this method returns, so the file exists only
    // while addStored runs.
    QTemporaryDir folder;
    const QString path = folder.filePath(fileNameOf(number));
    if (!folder.isValid() || !DocumentPdf::write(pages, path)) {
        ui::services().message(tr("Hiba történt:"),
                               tr("A PDF állomány nem írható: %1 !!!").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    NumberOrder order(m_registrations);
    bool found = false;
    dbf::Result result = order.prepare();
    // The registration is looked up again rather than trusting an earlier status, because every
    // look-up puts the shared table's cursor back and the table may have changed since.
    if (result) result = m_registrations.findKey(number.toStdString(), found);
    if (!result) {
        tellFailure(result);
        return false;
    }
    if (!found) {
        ui::services().message(tr("Figyelem:"), tr("Az iktatószám nem található: %1 !!!").arg(number));
        return false;
    }
    // The stored-file table follows the registration it is linked to.
    return registration::AttachedFiles::addStored({path}, m_stored);
}

} // namespace labels
