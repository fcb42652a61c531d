// Times the two bulk runs through their dialogs on a large book: pre-registering 1,000 documents
// (from "Indul" until every piece is durably stored) and group modification of 10,000 registrations
// the registration filter lets through, three fields each.
//
//   parvela-tables generate DIR BOOK 100000
//   bulk_bench DIR BOOK [ROUNDS]
//
// DIR becomes the program directory (its program tables are created when missing); the book gets a
// catalogue record whose counter follows its largest main number. Each round adds 1,000
// registrations to the book. Figures, not pass/fail.

#include "BookRecord.h"

#include "bulk/GroupModificationDialog.h"
#include "bulk/PreregistrationDialog.h"
#include "bulk/TickedFields.h"
#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "history/HistoryRecorder.h"
#include "ui/LookupCombo.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

double seconds(const std::function<bool()>& work, bool& ok)
{
    const auto start = std::chrono::steady_clock::now();
    ok = work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bulk_bench DIR BOOK [ROUNDS]\n");
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString book = QString::fromLocal8Bit(argv[2]);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    ui::ScriptedServices services;
    services.setDefaultAnswer(false);
    ui::setServices(&services);
    ui::ServicesRuleHost host;
    data::DataModule data(dir, host);
    if (!data.start() || !data.config().writePrdir(dir) || !BenchBook::openWithRecord(data, book)) {
        std::fprintf(stderr, "cannot open the book %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    // Every change leaves its history row, as in the program.
    history::HistoryRecorder recorder(data);
    dbf::Table& ikt = data.table("tbl_Ikt");
    std::printf("book %s: %lld registrations\n", argv[2], static_cast<long long>(ikt.recordCount()));

    bulk::PreregistrationDialog preregistration(data, [&book] { return book; }, {});
    bulk::GroupModificationDialog groupModification(data, {});
    for (int round = 0; round < rounds; ++round) {
        preregistration.prepareForOpening();
        preregistration.show();
        preregistration.piecesEdit()->setText(QStringLiteral("999"));
        preregistration.titleEdit()->setText(QStringLiteral("Előiktatott mérés"));
        preregistration.typeList()->setCurrentValue(QStringLiteral("Levél"));
        preregistration.fields().checkBox("STATUSZ")->setChecked(true);
        qobject_cast<ui::LookupCombo*>(preregistration.fields().editor("STATUSZ"))
            ->setCurrentValue(QStringLiteral("Iktatva"));
        bool ok = false;
        // The dialog takes three digits; the 1,000th piece is a second run of one.
        const double pre = seconds(
            [&] {
                if (!preregistration.start()) return false;
                preregistration.prepareForOpening();
                preregistration.piecesEdit()->setText(QStringLiteral("1"));
                preregistration.titleEdit()->setText(QStringLiteral("Előiktatott mérés"));
                preregistration.typeList()->setCurrentValue(QStringLiteral("Levél"));
                return preregistration.start();
            },
            ok);
        preregistration.hide();
        std::printf("round %d: pre-registering 1,000 documents: %s in %.3f s\n", round + 1,
                    ok ? "stored" : "FAILED", pre);

        // 10,000 registrations through the filter, in the user's order.
        if (!ikt.setFiltered(false)) return 1;
        if (!ikt.setFilter("FOSZ >= '" + std::to_string(20'001 + round * 10'000) + "' and FOSZ <= '" +
                           std::to_string(30'000 + round * 10'000) + "'"))
            return 1;
        if (!ikt.setFiltered(true)) return 1;
        groupModification.prepareForOpening();
        groupModification.show();
        const int64_t set = ikt.recordCount();
        groupModification.fields().checkBox("STATUSZ")->setChecked(true);
        qobject_cast<ui::LookupCombo*>(groupModification.fields().editor("STATUSZ"))
            ->setCurrentValue(QStringLiteral("Lezárt"));
        groupModification.fields().checkBox("DOSSZA")->setChecked(true);
        qobject_cast<QLineEdit*>(groupModification.fields().editor("DOSSZA"))
            ->setText(QStringLiteral("M") + QString::number(round));
        groupModification.fields().checkBox("IRLEAD")->setChecked(true);
        const double group = seconds([&] { return groupModification.start(); }, ok);
        groupModification.hide();
        if (!ikt.setFiltered(false)) return 1;
        std::printf("round %d: group modification of %lld filtered registrations: %s in %.3f s\n", round + 1,
                    static_cast<long long>(set), ok ? "changed" : "FAILED", group);
    }
    ui::setServices(nullptr);
    return 0;
}
