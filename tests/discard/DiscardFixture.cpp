/*
 * Builds the discard dialogs on top of the retrieval fixture and reads back what the discard code
 * stores. SetUp hands registerCommands a fixed book name, a callback that records open requests in
 * m_opened, a do-nothing third callback and a parent widget. TearDown drops that widget before the
 * base teardown. mark and logRows read records by number from 1 to physicalCount, independent of
 * the table's current record.
 */
#include "DiscardFixture.h"

#include "registration/SavedFilter.h"

void DiscardFixture::SetUp()
{
    RetrievalFixture::SetUp();
    m_parent = std::make_unique<QWidget>();
    m_dialogs = &discard::registerCommands(
        *m_data, [] { return QStringLiteral("ADO"); }, [this](const QString& target) { m_opened << target; },
        [](const QString&, std::function<void()>) {}, m_parent.get());
}

void DiscardFixture::TearDown()
{
    // The parent goes first, so nothing made under it outlives the data the base fixture set up.
    m_parent.reset();
    RetrievalFixture::TearDown();
}

std::optional<bool> DiscardFixture::mark(int main)
{
    dbf::Table& ikt = table("tbl_Ikt");
    const int isz = ikt.fieldIndex("ISZ");
    const std::string wanted = number(main).toStdString();
    // Registrations are matched by their ISZ text as number() formats it.
    for (dbf::RecNo record = 1; record <= dbf::RecNo(ikt.physicalCount()); ++record) {
        if (ikt.textAt(record, isz) != wanted) continue;
        const std::string stored = ikt.textAt(record, ikt.fieldIndex("SVE"));
        // An empty SVE reads as unset. Otherwise only "T" counts as true, so "F" reads false.
        if (stored.empty()) return std::nullopt;
        return stored == "T";
    }
    // A missing registration fails the test and reads as unset.
    ADD_FAILURE() << "no registration " << main;
    return std::nullopt;
}

std::vector<DiscardFixture::LogRow> DiscardFixture::logRows()
{
    dbf::Table& log = table("tbl_S_Naplo");
    std::vector<LogRow> rows;
    for (dbf::RecNo record = 1; record <= dbf::RecNo(log.physicalCount()); ++record) {
        const auto field = [&](const char* name) { return log.textAt(record, log.fieldIndex(name)); };
        const std::string egyedi = field("EGYEDI");
        // EGYEDI follows the same rule as SVE: empty means unset, "T" means true.
        rows.push_back({field("SDAT"), field("IKTK"), field("FELT"),
                        egyedi.empty() ? std::nullopt : std::optional<bool>(egyedi == "T"), field("DB"),
                        field("VDB")});
    }
    return rows;
}
