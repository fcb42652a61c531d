// Times storing one registration through the registration dialog into a large book: three item
// lines, three linked files and one 5 MB stored file, from "Tárol" to the cleared dialog.
//
//   parvela-tables generate DIR BOOK 100000
//   registration_store_bench DIR BOOK [ROUNDS]
//
// DIR becomes the program directory (its program tables are created when missing); the book gets a
// catalogue record whose counter follows its largest main number. Figures, not pass/fail.

#include "BookRecord.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "dbf/Table.h"
#include "history/HistoryRecorder.h"
#include "registration/RegistrationDialog.h"
#include "registration/RegistrationPanel.h"
#include "ui/LookupCombo.h"
#include "ui/services/ScriptedServices.h"
#include "ui/services/ServicesRuleHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

QString writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QByteArray block(64 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 31 + 7);
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: registration_store_bench DIR BOOK [ROUNDS]\n");
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString book = QString::fromLocal8Bit(argv[2]);
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;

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
    QTemporaryDir files;
    const QStringList linked{writeFile(files.filePath("a.pdf"), 20'000),
                             writeFile(files.filePath("b.doc"), 30'000),
                             writeFile(files.filePath("c.txt"), 1'000)};
    const QString stored = writeFile(files.filePath("scan.pdf"), 5 * 1024 * 1024);

    registration::RegistrationDialog dialog(data, [&book] { return book; }, {});
    // Opened as its command opens it: scratch tables emptied, the whole book visible.
    if (!dialog.prepareForOpening()) return 1;
    dialog.show();
    dbf::Table& types = data.table("tbl_T_Tip");
    if (!types.first()) return 1;
    const QString type = QString::fromStdString(types.text("TIP"));
    std::printf("book %s: %lld registrations\n", argv[2],
                static_cast<long long>(data.table("tbl_Ikt").recordCount()));
    for (int round = 0; round < rounds; ++round) {
        dbf::Table& lines = dialog.scratch().itemLines();
        for (int i = 0; i < 3; ++i) {
            if (!lines.append()) return 1;
            if (!lines.setText("A", "tétel " + std::to_string(i))) return 1;
            if (!lines.post()) return 1;
        }
        registration::AttachedFiles::addLinked(linked, dialog.scratch().linkedFiles());
        registration::AttachedFiles::addStored({stored}, dialog.scratch().storedFiles());
        dialog.generateNumber();
        dialog.panel().findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("Mérés"));
        dialog.panel()
            .findChild<ui::LookupCombo*>(QStringLiteral("DBLookupComboBox1"))
            ->setCurrentValue(type);

        const auto start = std::chrono::steady_clock::now();
        const bool ok = dialog.store();
        const auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("round %d: %s in %.1f ms\n", round + 1, ok ? "stored" : "FAILED", ms);
    }
    dialog.done(0);
    ui::setServices(nullptr);
    return 0;
}
