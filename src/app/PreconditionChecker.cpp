/*
 * check() walks a command's preconditions in order and stops at the first one for which holds() is
 * false, returning its text from refusal(). An empty list, or a list that all passes, gives no
 * refusal. holds() reads the data module's tables and the book state, while refusal() only builds
 * translated texts.
 */
#include "PreconditionChecker.h"

#include "BookState.h"
#include "data/DataModule.h"

#include <QCoreApplication>

namespace app {

namespace {

// A local tr puts every refusal text in the "Command" translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("Command", text);
}

} // namespace

PreconditionChecker::PreconditionChecker(data::DataModule& data, const BookState& book)
    : m_data(data), m_book(book)
{
}

std::optional<PreconditionChecker::Refusal>
PreconditionChecker::check(const std::vector<Precondition>& preconditions) const
{
    for (const auto& precondition : preconditions)
        if (!holds(precondition)) return refusal(precondition);
    return std::nullopt;
}

bool PreconditionChecker::holds(const Precondition& precondition) const
{
    switch (precondition.condition) {
    case Condition::Book:
        return m_data.bookTablesOpen();
    case Condition::OpenBook:
        return !m_book.currentBookClosed();
    case Condition::Registrations:
    // Both registration conditions test the same table and differ only in their refusal text.
    case Condition::RegistrationsList: {
        // Counted through the registration filter in force: hidden registrations do not count.
        const auto& registrations = m_data.table("tbl_Ikt");
        return registrations.isOpen() && registrations.recordCount() > 0;
    }
    case Condition::NotEmpty: {
        // The table and the message come from the precondition itself, so this one condition
        // serves any table.
        const auto& table = m_data.table(precondition.table);
        return table.isOpen() && table.recordCount() > 0;
    }
    }
    // A condition value outside the listed cases fails.
    return false;
}

PreconditionChecker::Refusal PreconditionChecker::refusal(const Precondition& precondition)
{
    switch (precondition.condition) {
    case Condition::Book:
        return {tr("Figyelem:"), tr("Nincs kiválasztva a használni kívánt iktató könyv !!!")};
    case Condition::OpenBook:
        return {tr("Eljárás nem hajtható végre:"), tr("A használni kívánt iktató könyv már le van zárva "
                                                      "(csak keresni és listázni lehet belőle) !!!")};
    case Condition::Registrations:
        return {tr("Eljárás nem hajtható végre:"), tr("Az iktatóköyvben nincs tárolt iktatás !!!")};
    case Condition::RegistrationsList:
        return {tr("Figyelem:"), tr("Nincsenek tárolt iktatás adatok !!!")};
    case Condition::NotEmpty:
        return {tr("Figyelem:"), tr(precondition.message)};
    }
    return {};
}

} // namespace app
