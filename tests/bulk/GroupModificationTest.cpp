#include "BulkBook.h"

#include "../KilledMidway.h"
#include "RegistrationFixture.h"

#include "bulk/GroupModification.h"

#include <random>
#include <unistd.h>

namespace {

using bulk::FieldValues;
using bulk::GroupModification;

struct SetCase
{
    const char* name;
    const char* filter; // the user's registration filter; empty: none
    const char* tag;    // the user's sort order
    FieldValues values;
    std::vector<int64_t> changed; // main numbers expected to carry the values afterwards
};

void PrintTo(const SetCase& c, std::ostream* out)
{
    *out << c.name;
}

// Eight registrations 1..8: statuses "Iktatva" (1, 4, 6), "Lezárt" (others); partners "Béta" on
// the even ones, "Alfa" on the odd; 5 cancelled, 7 discarded; every one with direction "Bejövő".
class GroupModificationRun : public RegistrationFixture, public ::testing::WithParamInterface<SetCase>
{
protected:
    void SetUp() override
    {
        RegistrationFixture::SetUp();
        dbf::Table& ikt = table("tbl_Ikt");
        for (int64_t main = 1; main <= 8; ++main) {
            addRegistration(QStringLiteral("ADO"), main, 1, QStringLiteral("2009"), main == 5);
            ASSERT_TRUE(ikt.last().isOk());
            ASSERT_TRUE(ikt.edit().isOk());
            EXPECT_TRUE(
                ikt.setText("STATUSZ", main == 1 || main == 4 || main == 6 ? "Iktatva" : "Lezárt").isOk());
            EXPECT_TRUE(ikt.setText("PARTNER", main % 2 == 0 ? "Béta" : "Alfa").isOk());
            EXPECT_TRUE(ikt.setText("IRANY", "Bejövő").isOk());
            if (main == 7) {
                EXPECT_TRUE(ikt.setLogical("SVE", true).isOk());
            }
            ASSERT_TRUE(ikt.post().isOk());
        }
        m_before = BulkBook::records(ikt);
    }

    std::vector<std::map<std::string, std::string>> m_before;
};

TEST_P(GroupModificationRun, EveryRegistrationOfTheSetIsChangedOnceAndNoOtherIsTouched)
{
    const SetCase& c = GetParam();
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.setTag(c.tag).isOk());
    if (*c.filter) {
        ASSERT_TRUE(ikt.setFilter(c.filter).isOk());
        ASSERT_TRUE(ikt.setFiltered(true).isOk());
    }
    std::vector<int64_t> visits;
    const auto outcome = GroupModification(*m_data).run(c.values, [&](int64_t done, int64_t total) {
        visits.push_back(done);
        EXPECT_EQ(total, int64_t(c.changed.size()));
    });

    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.done, int64_t(c.changed.size()));
    EXPECT_EQ(outcome.total, int64_t(c.changed.size()));
    EXPECT_EQ(visits.size(), c.changed.size());
    const auto after = BulkBook::records(ikt);
    ASSERT_EQ(after.size(), m_before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        const int64_t main = std::stoll(after[i].at("FOSZ"));
        auto expected = m_before[i];
        if (std::find(c.changed.begin(), c.changed.end(), main) != c.changed.end())
            for (const auto& v : c.values)
                expected[v.field] = v.value.toStdString();
        EXPECT_EQ(after[i], expected) << c.name << ": registration " << main;
    }
    // The user's order and filter are in force again, the details follow the registrations again.
    for (const char* name : {"tbl_Ikt_Tet", "tbl_Ikt_All", "tbl_Ikt_Ball"})
        EXPECT_EQ(table(name).master(), &ikt) << name;
    EXPECT_EQ(ikt.tag(), c.tag);
    EXPECT_EQ(ikt.filtered(), *c.filter != 0);
    if (*c.filter) {
        EXPECT_EQ(ikt.filter(), c.filter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, GroupModificationRun,
    ::testing::Values(
        // Cancelled and discarded registrations are changed like the others.
        SetCase{"whole book", "", "ISZ", {{"TIP", "Levél"}, {"DOSSZA", "A12"}}, {1, 2, 3, 4, 5, 6, 7, 8}},
        SetCase{"filter narrows to three",
                "STATUSZ='Lezárt' and PARTNER='Alfa'",
                "ISZ",
                {{"STATUSZ", "Irattár"}},
                {3, 5, 7}},
        // The changed field is the filter's: every registration leaves the set on its change.
        SetCase{"field of the filter", "STATUSZ='Iktatva'", "ISZ", {{"STATUSZ", "Lezárt"}}, {1, 4, 6}},
        // The changed field is the sort order: every registration moves on its change.
        SetCase{"field of the sort order", "", "PARTNER", {{"PARTNER", "Aaa"}}, {1, 2, 3, 4, 5, 6, 7, 8}},
        SetCase{"ticked and empty empties",
                "PARTNER='Béta'",
                "PARTNER",
                {{"IRANY", ""}, {"TOVDAT", ""}, {"ERKDAT", "2009.02.10"}},
                {2, 4, 6, 8}},
        SetCase{"empty set", "STATUSZ='Nincs ilyen'", "ISZ", {{"STATUSZ", "Lezárt"}}, {}}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return "case" + std::to_string(info.index); });

class GroupModificationTest : public GroupModificationRun
{
};

// The disk fails in the second batch: the first batch keeps its new values, every other
// registration its old ones, and the outcome counts the first batch only.
TEST_F(GroupModificationTest, AFailureHalfWayLeavesEachRegistrationWholeAndCountsWhatWasWritten)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.beginBatch().isOk());
    for (int64_t main = 9; main <= 2 * GroupModification::BatchSize; ++main)
        addRegistration(QStringLiteral("ADO"), main, 1, QStringLiteral("2009"));
    ASSERT_TRUE(ikt.commitBatch().isOk());
    const auto outcome = GroupModification(*m_data).run(
        {{"STATUSZ", "Irattár"}, {"DOSSZB", "B7"}}, [this](int64_t done, int64_t) {
            if (done == GroupModification::BatchSize + 3)
                m_fs.failChangingOperation(1, dbf::ErrorCode::DiskFull);
        });
    EXPECT_FALSE(outcome.completed);
    EXPECT_FALSE(outcome.failure.isOk());
    EXPECT_EQ(outcome.done, GroupModification::BatchSize);
    m_fs.clearFaults();
    m_data.reset();
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host, &m_fs);
    ASSERT_TRUE(m_data->start().isOk());
    ASSERT_TRUE(m_data->openBook(m_book).isOk());
    int64_t changed = 0;
    for (const auto& record : BulkBook::records(table("tbl_Ikt"))) {
        const bool isNew = record.at("STATUSZ") == "Irattár";
        EXPECT_EQ(record.at("DOSSZB"), isNew ? "B7" : "") << record.at("ISZ");
        changed += isNew;
        // In the order of the numbers, the first batch.
        EXPECT_EQ(isNew, std::stoll(record.at("FOSZ")) <= GroupModification::BatchSize) << record.at("ISZ");
    }
    EXPECT_EQ(changed, GroupModification::BatchSize);
}

} // namespace

namespace {

// A child runs group modifications over the whole book one after the other, each writing the
// round's number into three fields, until it is killed.
[[noreturn]] void modifyUntilKilled(const QString& folder, const QString& book)
{
    ui::ScriptedServices services;
    ui::setServices(&services);
    ui::ServicesRuleHost host;
    for (int round = int(getpid() % 100) * 100;; ++round) { // DOSSZA holds five characters
        data::DataModule data(folder, host);
        if (!data.start() || !data.openBook(book)) _exit(2);
        const QString n = QString::number(round);
        if (!GroupModification(data)
                 .run({{"STATUSZ", QStringLiteral("V") + n}, {"DOSSZA", n}, {"KMEGA", n}})
                 .completed)
            _exit(4);
    }
}

TEST_F(GroupModificationTest, KilledAtRandomMomentsEveryRegistrationHasAllItsOldOrAllItsNewValues)
{
    dbf::Table& ikt = table("tbl_Ikt");
    ASSERT_TRUE(ikt.beginBatch().isOk());
    for (int64_t main = 9; main <= GroupModification::BatchSize + 100; ++main)
        addRegistration(QStringLiteral("ADO"), main, 1, QStringLiteral("2009"));
    ASSERT_TRUE(ikt.commitBatch().isOk());
    const size_t registrations = BulkBook::records(ikt).size();
    m_data.reset();

    std::mt19937 random(20261216);
    for (int round = 0; round < 6; ++round) {
        ASSERT_TRUE(
            killedMidway([&] { modifyUntilKilled(m_dir.path(), m_book); }, random, 300'000, 1'000'000))
            << "round " << round;

        data::DataModule data(m_dir.path(), m_host);
        ASSERT_TRUE(data.start().isOk());
        ASSERT_TRUE(data.openBook(m_book).isOk());
        const auto records = BulkBook::records(data.table("tbl_Ikt"));
        EXPECT_EQ(records.size(), registrations) << "round " << round;
        for (const auto& record : records) {
            const std::string& n = record.at("DOSSZA");
            if (n.empty()) {
                // Never changed yet: the values it was made with.
                EXPECT_EQ(record.at("KMEGA"), "") << "round " << round << ": " << record.at("ISZ");
                continue;
            }
            EXPECT_EQ(record.at("STATUSZ"), "V" + n) << "round " << round << ": " << record.at("ISZ");
            EXPECT_EQ(record.at("KMEGA"), n) << "round " << round << ": " << record.at("ISZ");
        }
    }
}

} // namespace
