// Times working with the stored registrations of a large book through the real dialogs:
// installing a two-condition registration filter and showing the overview's first screen,
// switching the sort order, a title search that finds nothing, and moving record by record
// through the modification dialog with its three detail pages following.
//
//   parvela-tables generate DIR BOOK 100000
//   retrieval_bench DIR BOOK [ROUNDS]
//
// DIR becomes the program directory (its program tables are created when missing). Figures, not
// pass/fail.

#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "retrieval/FilterDialog.h"
#include "retrieval/FilterKind.h"
#include "retrieval/ModificationDialog.h"
#include "retrieval/RegistrationOverviewDialog.h"
#include "retrieval/RetrievalDialogs.h"
#include "retrieval/SearchDialog.h"
#include "retrieval/SearchKind.h"
#include "retrieval/SortOrderDialog.h"
#include "retrieval/StoredRegistrationView.h"
#include "ui/RecordNavigator.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double millis(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-58s median %8.2f ms   worst %8.2f ms\n", what, times[times.size() / 2], times.back());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: retrieval_bench DIR BOOK [ROUNDS]\n");
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString book = QString::fromLocal8Bit(argv[2]);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    ui::ScriptedServices services;
    services.setDefaultAnswer(false);
    ui::setServices(&services);
    ui::ServicesRuleHost host;
    data::DataModule data(dir, host);
    if (!data.start() || !data.config().writePrdir(dir) || !data.openBook(book)) {
        std::fprintf(stderr, "cannot open the book %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    dbf::Table& ikt = data.table("tbl_Ikt");
    std::printf("book %s: %lld registrations\n", argv[2], static_cast<long long>(ikt.recordCount()));
    // The conditions name values the book holds: the first registration's partner and direction.
    if (!ikt.first()) return 1;
    const QString partner = QString::fromStdString(ikt.text("PARTNER")).left(3);
    const QString direction = QString::fromStdString(ikt.text("IRANY"));

    QWidget window;
    auto& dialogs = retrieval::registerCommands(
        data, [](const QString&, std::function<void()>) {}, &window);

    // Filter and the overview's first screen.
    {
        retrieval::FilterDialog& filter = *dialogs.filter(retrieval::FilterKind::registrations());
        filter.fieldCombo(0)->setEditText(QStringLiteral("Partner"));
        filter.operatorCombo(0)->setEditText(QStringLiteral("="));
        filter.valueEdit(0)->setText(partner + u'*');
        filter.conjunctionCombo(0)->setEditText(QStringLiteral("And"));
        filter.fieldCombo(1)->setEditText(QStringLiteral("Irány"));
        filter.operatorCombo(1)->setEditText(QStringLiteral("="));
        filter.valueEdit(1)->setText(direction);
        filter.rebuild();
        filter.onButton()->setChecked(true);
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            if (!ikt.setFiltered(false)) return 1;
            times.push_back(millis([&] {
                filter.install();
                dialogs.overview().show();
                QApplication::processEvents();
            }));
            dialogs.overview().hide();
        }
        std::printf("filter PARTNER = '%s*' And IRANY = '%s': %lld registrations\n", qPrintable(partner),
                    qPrintable(direction), static_cast<long long>(ikt.recordCount()));
        report("two-condition filter and the overview's first screen", times);
        if (!ikt.setFiltered(false)) return 1;
    }

    // Sort order.
    {
        retrieval::SortOrderDialog& sort = dialogs.sortOrder();
        sort.show();
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            for (int choice : {1, 0}) { // title order, then number order again
                sort.radio(choice)->setChecked(true);
                times.push_back(millis([&] { sort.apply(); }));
            }
        }
        sort.hide();
        report("switching the sort order", times);
    }

    // A title search that finds nothing (past the last title).
    {
        retrieval::SearchDialog& search = dialogs.search(retrieval::SearchKind::byTitle());
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            times.push_back(millis([&] {
                search.show();
                search.searchField()->setText(QStringLiteral("Zzzz nincs ilyen cím"));
                QApplication::processEvents();
            }));
            search.accept();
        }
        report("title search that finds nothing (opening included)", times);
    }

    // Record by record through the modification dialog.
    {
        retrieval::ModificationDialog& modification = dialogs.modification();
        if (!ikt.first()) return 1;
        modification.show();
        ui::RecordNavigator* navigator = modification.view().navigator();
        std::vector<double> times;
        const int steps = 200 * rounds;
        for (int step = 0; step < steps; ++step)
            times.push_back(millis([&] {
                navigator->trigger(ui::RecordNavigator::Button::Next);
                QApplication::processEvents();
            }));
        modification.finishButton()->click();
        report("one step in the modification dialog (3 detail pages)", times);
    }
    ui::setServices(nullptr);
    return 0;
}
