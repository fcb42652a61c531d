/*
 * Takes the user from a search hit to the registration overview. chooseBook makes the hit's book
 * current only when needed, then open puts the registration table on the hit's number by its ISZ
 * tag and runs the overview callback. Each step shows a message and returns false when the book or
 * the registration cannot be found.
 */
#include "HitOpener.h"

#include "books/BookService.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

namespace search {

HitOpener::HitOpener(data::DataModule& data, books::CurrentBookHooks hooks,
                     std::function<void()> openOverview)
    : m_data(data), m_hooks(std::move(hooks)), m_openOverview(std::move(openOverview))
{
}

bool HitOpener::chooseBook(const QString& book)
{
    books::BookService service(m_data, m_hooks);
    // Skips the catalogue lookup when this book is already current and its tables are open.
    if (m_data.bookTablesOpen() && service.isCurrentBook(book)) return true;
    dbf::Table& catalogue = m_data.table("tbl_Iktkonyv");
    // The book must be found in the catalogue by its AZ tag before chooseCurrent is asked to
    // switch.
    if (!catalogue.isOpen() || !catalogue.setTag("AZ") || !catalogue.findKey(book.toStdString())) {
        ui::services().message(tr("Hiba történt:"), tr("A(z) %1 iktató könyv nem található !!!").arg(book));
        return false;
    }
    return service.chooseCurrent();
}

bool HitOpener::open(const QString& book, const QString& number)
{
    if (!chooseBook(book)) return false;
    dbf::Table& registrations = m_data.table("tbl_Ikt");
    if (!registrations.setTag("ISZ") || !registrations.findKey(number.toStdString())) {
        // Gone since it was indexed, or hidden by the registration filter.
        ui::services().message(tr("Hiba történt:"),
                               tr("A(z) %1 iktatás nem látható az iktató könyvben !!!").arg(number));
        return false;
    }
    m_openOverview();
    return true;
}

} // namespace search
