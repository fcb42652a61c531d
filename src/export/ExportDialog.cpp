/*
 * Exports the table named by an ExportKind to a CSV or text file. reset() fills in the counts from
 * the table and disables start. chooseFile() records a name and type and enables start. start()
 * checks overwriting, runs ExportWriter with throttled progress and, for registrations written as
 * CSV, offers the companion files in a fixed chain of questions. The label text "Nem megadott."
 * serves as the "no file chosen" state, which chooseFile() and start() read back.
 */
#include "ExportDialog.h"

#include "ExportKind.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/FileChoiceBox.h"
#include "ui/OverwriteQuestion.h"
#include "ui/Percent.h"
#include "ui/services/Services.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace exports {

ExportDialog::ExportDialog(data::DataModule& data, const ExportKind& kind, QWidget* parent)
    : QDialog(parent), m_data(data), m_kind(kind)
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QCoreApplication::translate("exports", kind.caption));
    // The clock runs from construction; showProgress passes its elapsed time to m_step to space
    // out repaints.
    m_clock.start();

    // Makes a value label with the given object name inside a box.
    const auto value = [](QWidget* parent, const char* name) {
        auto* label = new QLabel(parent);
        label->setObjectName(QLatin1String(name));
        return label;
    };

    auto* stateBox = new QGroupBox(tr(" Végrehajthatóság "), this);
    m_filterState = value(stateBox, "Label2");
    m_exportable = value(stateBox, "Label4");
    auto* stateLayout = new QGridLayout(stateBox);
    stateLayout->addWidget(new QLabel(tr("Szűrő állapot:"), stateBox), 0, 0);
    stateLayout->addWidget(m_filterState, 0, 1);
    stateLayout->addWidget(new QLabel(tr("Exportálható rekordok száma:"), stateBox), 1, 0);
    stateLayout->addWidget(m_exportable, 1, 1);
    stateLayout->setColumnStretch(1, 1);

    auto* fileBox = new ui::FileChoiceBox({tr(" Létrehozandó állomány "),
                                           style()->standardIcon(QStyle::SP_DialogSaveButton),
                                           tr("Létrehozandó állomány nevének és típusának megadása !"),
                                           "SpeedButton1", "Label6", "Label8", 320},
                                          this);
    m_choose = fileBox->chooseButton();
    m_name = fileBox->nameLabel();
    m_type = fileBox->typeLabel();

    auto* runBox = new QGroupBox(tr(" Eljárás "), this);
    m_done = value(runBox, "Label10");
    m_percent = value(runBox, "Label12");
    // Wide enough for "100 %" plus 4 pixels, so the label does not change width as the figure
    // grows.
    m_percent->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 4);
    m_bar = new QProgressBar(runBox);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    auto* runLayout = new QGridLayout(runBox);
    runLayout->addWidget(new QLabel(tr("Exportált rekordok száma:"), runBox), 0, 0);
    runLayout->addWidget(m_done, 0, 1);
    runLayout->addWidget(new QLabel(tr("Elkészült:"), runBox), 1, 0);
    runLayout->addWidget(m_percent, 1, 1);
    runLayout->addWidget(m_bar, 2, 0, 1, 3);
    runLayout->setColumnStretch(2, 1);

    m_start = ui::commandButton(tr("Indul"), "BitBtn1", this);
    m_start->setToolTip(tr("Exportálási eljárás indítása !"));
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn2", this);
    m_reset->setToolTip(tr("Adatok és értékek alaphelyzetbe állítása !"));
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stateBox);
    layout->addWidget(fileBox);
    layout->addWidget(runBox);
    layout->addLayout(ui::commandRow({m_start, m_reset}, finish));

    connect(m_choose, &QToolButton::clicked, this, &ExportDialog::chooseFile);
    connect(m_start, &QPushButton::clicked, this, &ExportDialog::start);
    connect(m_reset, &QPushButton::clicked, this, &ExportDialog::reset);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

void ExportDialog::reset()
{
    const dbf::Table& table = m_data.table(m_kind.tableObject);
    // A closed table counts as zero records, which disables both the file choice and reset.
    const int64_t count = table.isOpen() ? table.recordCount() : 0;
    m_filterState->setText(table.filtered() ? tr("Bekapcsolva.") : tr("Kikapcsolva."));
    m_exportable->setText(QString::number(count));
    m_name->setText(tr("Nem megadott."));
    m_type->setText(tr("Nem megadott."));
    m_done->setText(QStringLiteral("0"));
    m_percent->setText(QStringLiteral("0 %"));
    // The bar's range is an int, so a count above INT32_MAX is clamped; showProgress clamps its
    // value to the same maximum.
    m_bar->setRange(0, int(std::min<int64_t>(count, INT32_MAX)));
    m_bar->setValue(0);
    m_step.restart();
    // Start stays off until a file is chosen again.
    m_start->setEnabled(false);
    m_choose->setEnabled(count > 0);
    m_reset->setEnabled(count > 0);
}

void ExportDialog::chooseFile()
{
    const QString csv = tr("CSV állomány (*.csv)");
    const QString txt = tr("TEXT állomány (*.txt)");
    // Passed in and out: it starts as the CSV filter and comes back as the filter the user picked.
    QString type = csv;
    QString chosen = ui::services().saveFileNameOfType(tr("Létrehozandó állomány:"), {},
                                                       csv + QStringLiteral(";;") + txt, type);
    // The picked type is kept even when no name came back, so the type label below still follows
    // the last choice.
    m_chosenType = type == txt ? ExportFormat::Txt : ExportFormat::Csv;
    if (!chosen.trimmed().isEmpty()) {
        // A name without a suffix gets the picked type's suffix. For example, "report." becomes
        // "report.csv", not "report..csv".
        if (QFileInfo(chosen).suffix().isEmpty()) {
            if (chosen.endsWith(u'.')) chosen.chop(1);
            chosen += m_chosenType == ExportFormat::Txt ? QStringLiteral(".txt") : QStringLiteral(".csv");
        }
        m_name->setText(chosen);
    }
    // When a file is named, its suffix overrides the picked filter: picking TEXT but typing
    // "a.csv" shows CSV. The comparison ignores case through toUpper().
    const bool named = m_name->text() != tr("Nem megadott.");
    const QString suffix = named ? QFileInfo(m_name->text()).suffix().toUpper() : QString();
    ExportFormat shown = m_chosenType;
    if (suffix == u"CSV") shown = ExportFormat::Csv;
    if (suffix == u"TXT") shown = ExportFormat::Txt;
    m_type->setText(shown == ExportFormat::Txt ? tr("TEXT állomány.") : tr("CSV állomány."));
    // A cancelled choice keeps an earlier name, so start stays enabled when a file was chosen
    // before.
    m_start->setEnabled(named);
}

void ExportDialog::showProgress(int64_t done, int64_t total)
{
    // The count names every record, yet the display changes at most once a short interval (and at
    // the end), so a large table is not slowed down by a hundred thousand repaints.
    if (!m_step.due(done, total, m_clock.elapsed())) return;
    m_done->setText(QString::number(done));
    m_percent->setText(QString::number(ui::percentDone(done, total)) + QStringLiteral(" %"));
    m_bar->setValue(int(std::min<int64_t>(done, m_bar->maximum())));
    // Repaints the labels and bar without handling user input, so clicks are not acted on in the
    // middle of an export.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ExportDialog::reportFailure(const QString& path, const ExportWriter::Outcome& outcome)
{
    ui::services().message(QCoreApplication::applicationName(),
                           tr("Az állomány nem írható: %1\n%2").arg(path, outcome.error));
}

void ExportDialog::start()
{
    const QString path = m_name->text();
    // Nothing is written when no file is named or the overwrite check declines.
    if (path == tr("Nem megadott.") || !ui::mayOverwrite(path)) return;
    // The format is read back from the type label, the one chooseFile() last settled.
    const ExportFormat format =
        m_type->text() == tr("TEXT állomány.") ? ExportFormat::Txt : ExportFormat::Csv;
    ExportWriter writer(m_data, m_kind);
    // Restarted before every write, so each file's progress is paced from its own start.
    m_step.restart();
    const ExportWriter::Outcome outcome =
        writer.write(path, format, [this](int64_t done, int64_t total) { showProgress(done, total); });
    if (!outcome.ok) {
        reportFailure(path, outcome);
        return;
    }
    // Companion files are offered only after a successful CSV export of registrations.
    if (m_kind.isRegistrations() && format == ExportFormat::Csv) offerCompanions(writer);
}

bool ExportDialog::writeCompanion(ExportWriter& writer, Companion companion)
{
    // The path is computed only for the failure message.
    const QString path = ExportWriter::companionPath(m_name->text(), companion);
    m_step.restart();
    const ExportWriter::Outcome outcome = writer.writeCompanion(
        m_name->text(), companion, [this](int64_t done, int64_t total) { showProgress(done, total); });
    if (!outcome.ok) reportFailure(path, outcome);
    return outcome.ok;
}

void ExportDialog::offerCompanions(ExportWriter& writer)
{
    const QString caption = tr("Folytatás:");
    const auto ask = [&caption](const QString& text) { return ui::services().ask(caption, text); };
    const QString main = m_name->text();
    bool linked = false;
    bool asked = false; // the question about the linked files came with the item lines' end
    // If the user says yes to item lines and allows overwriting, those are written and the
    // linked-files question follows their end. If the user says no, or declines the overwrite, the
    // shorter linked-files question below is asked instead.
    if (ask(tr("Iktatás adatok exportálása elkészült ! Kívánja exportálni az iktatási tételeket is ?")) &&
        ui::mayOverwrite(ExportWriter::companionPath(main, Companion::ItemLines))) {
        // A failed companion write ends the chain; the failure has already been reported.
        if (!writeCompanion(writer, Companion::ItemLines)) return;
        // The exportable count is shown again, read from the table after the item lines were
        // written.
        m_exportable->setText(QString::number(m_data.table(m_kind.tableObject).recordCount()));
        linked = ask(tr("Iktatási tétel adatok exportálása elkészült ! Kívánja exportálni az iktatáshoz "
                        "társított állományok adatait is ?"));
        asked = true;
    }
    if (!asked) linked = ask(tr("Kívánja exportálni az iktatáshoz társított állományok adatait is ?"));
    bool stored = false;
    if (linked) {
        // Declining to overwrite the linked-files file ends the chain without the stored-files
        // question.
        if (!ui::mayOverwrite(ExportWriter::companionPath(main, Companion::LinkedFiles))) return;
        if (!writeCompanion(writer, Companion::LinkedFiles)) return;
        stored = ask(tr("Iktatáshoz társított állomány adatok exportálása elkészült ! Kívánja exportálni a "
                        "belső adattárban tárolt állományok adatait is ?"));
    } else {
        stored = ask(tr("Kívánja exportálni a belső adattárban tárolt állományok adatait is ?"));
    }
    // The stored-files export runs only on a yes and an allowed overwrite; its result ends the
    // chain either way.
    if (!stored || !ui::mayOverwrite(ExportWriter::companionPath(main, Companion::StoredFiles))) return;
    writeCompanion(writer, Companion::StoredFiles);
}

} // namespace exports
