#include "AutomaticDiscardDialog.h"

#include "StoredMark.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/BusyCursor.h"
#include "ui/EngineError.h"
#include "ui/LookupCombo.h"
#include "ui/Percent.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace discard {

namespace {

QLabel* counterLabel(const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

QPushButton* button(const QString& text, const char* objectName, QWidget* parent)
{
    auto* result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(objectName));
    result->setAutoDefault(false);
    return result;
}

} // namespace

AutomaticDiscardDialog::AutomaticDiscardDialog(data::DataModule& data, std::function<QString()> currentBook,
                                               std::function<void()> openRetentionCodes, QWidget* parent)
    : QDialog(parent), m_data(data), m_currentBook(std::move(currentBook)),
      m_run(data.table("tbl_Ikt"), data.table("tbl_T_Mido"), data.table("tbl_S_Naplo"), data.fileSystem())
{
    setObjectName(QStringLiteral("TForm108"));
    setWindowTitle(tr("Iktatott dokumentumok selejtezése /Automata/:"));

    m_total = counterLabel("Label3", this);
    m_markedBefore = counterLabel("Label5", this);
    m_code = new ui::LookupCombo(this);
    m_code->setObjectName(QStringLiteral("ComboBox1"));
    m_code->setSource(&data.table("tbl_T_Mido"), QStringLiteral("MIDO"));
    m_code->setMinimumContentsLength(24);
    auto* maintain = button(tr("Megőrzési idő törzs karbantartása"), "BitBtn3", this);
    m_arrival = new QRadioButton(tr("Érkezés dátuma"), this);
    m_arrival->setObjectName(QStringLiteral("RadioButton1"));
    m_forwarding = new QRadioButton(tr("Továbbítás dátuma"), this);
    m_forwarding->setObjectName(QStringLiteral("RadioButton2"));
    m_archive = new QRadioButton(tr("Irattárba adás dátuma"), this);
    m_archive->setObjectName(QStringLiteral("RadioButton3"));
    m_marked = counterLabel("Label9", this);
    m_alreadyMarked = counterLabel("Label11", this);
    m_uninterpretable = counterLabel("Label13", this);
    m_percent = counterLabel("Label15", this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_start = button(tr("Indul"), "BitBtn1", this);
    auto* finish = button(tr("Befejezés"), "BitBtn2", this);

    auto* counts = new QFormLayout;
    counts->addRow(tr("Iktatások száma összesen:"), m_total);
    counts->addRow(tr("Eddig selejtezett iktatások száma:"), m_markedBefore);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code, 1);
    codeRow->addWidget(maintain);
    auto* condition = new QFormLayout;
    condition->addRow(tr("Azon iktatások selejtzése, melyeknél a megőrz.-i idő:"), codeRow);
    auto* reference = new QGroupBox(tr("Viszonyítás dátuma:"), this);
    auto* referenceRow = new QHBoxLayout(reference);
    referenceRow->addWidget(m_arrival);
    referenceRow->addWidget(m_forwarding);
    referenceRow->addWidget(m_archive);
    auto* status = new QGroupBox(this);
    auto* statusForm = new QFormLayout(status);
    statusForm->addRow(tr("Selejtezettként megjelölve:"), m_marked);
    statusForm->addRow(tr("Feltételnek megfelel, de már selejtezve volt:"), m_alreadyMarked);
    statusForm->addRow(tr("Értelmezhetetlen dátum:"), m_uninterpretable);
    statusForm->addRow(tr("Eljárás:"), m_percent);
    statusForm->addRow(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addLayout(condition);
    layout->addWidget(reference);
    layout->addWidget(status);
    layout->addLayout(buttons);

    connect(maintain, &QPushButton::clicked, this, [this, open = std::move(openRetentionCodes)] {
        if (open) open();
        // The codes may have changed; a choice that is gone is dropped with the rest of the list.
        const QString chosen = m_code->currentValue();
        m_code->refresh();
        if (m_code->findText(chosen) >= 0) m_code->setCurrentValue(chosen);
    });
    connect(m_start, &QPushButton::clicked, this, &AutomaticDiscardDialog::start);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

QRadioButton* AutomaticDiscardDialog::referenceButton(AutomaticDiscard::Reference reference) const
{
    switch (reference) {
    case AutomaticDiscard::Reference::Arrival:
        return m_arrival;
    case AutomaticDiscard::Reference::Forwarding:
        return m_forwarding;
    case AutomaticDiscard::Reference::Archive:
        break;
    }
    return m_archive;
}

AutomaticDiscard::Reference AutomaticDiscardDialog::chosenReference() const
{
    if (m_arrival->isChecked()) return AutomaticDiscard::Reference::Arrival;
    if (m_forwarding->isChecked()) return AutomaticDiscard::Reference::Forwarding;
    return AutomaticDiscard::Reference::Archive;
}

void AutomaticDiscardDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !m_saved) prepare();
    QDialog::showEvent(event);
}

void AutomaticDiscardDialog::prepare()
{
    dbf::Table& registrations = m_data.table("tbl_Ikt");
    m_saved.emplace(registrations);
    // The run sees every registration of the book, whatever the user filtered.
    registrations.setFiltered(false);
    const int64_t total = registrations.recordCount();
    m_total->setText(QString::number(total));
    m_markedBefore->setText(QString::number(StoredMark::countMarked(registrations)));
    m_start->setEnabled(total > 0);
    m_code->refresh();
    m_code->clearChoice();
    m_archive->setChecked(true);
    m_progress->setRange(0, int(std::clamp<int64_t>(total, 1, std::numeric_limits<int>::max())));
    m_progress->setValue(0);
    showCounters({});
    m_percent->setText(QStringLiteral("0%"));
}

void AutomaticDiscardDialog::start()
{
    const ui::BusyCursor busy;
    const QString caption = tr("Figyelem:");
    const QString code = m_code->currentValue();
    int64_t days = 0;
    dbf::Result lookupError;
    switch (m_run.check(code, days, lookupError)) {
    case AutomaticDiscard::Refusal::NoCode:
        ui::services().message(caption, tr("Nincs kiválasztva vagy üres a megőrzési idő adat !!!"));
        return;
    case AutomaticDiscard::Refusal::LookupFailed:
        ui::services().message(tr("Megőrzési idő keresés:"), tr("Hiba történt !!!"));
        [[fallthrough]];
    case AutomaticDiscard::Refusal::UnknownCode:
        ui::services().message(caption,
                               tr("Választott megőrzési idő adat nem található a törzsadattárban !!!"));
        return;
    case AutomaticDiscard::Refusal::NoDays:
        ui::services().message(
            caption, tr("A választott megőrzési időhöz nincs megadva a napok száma (törzsadattárban) !!!"));
        return;
    case AutomaticDiscard::Refusal::None:
        break;
    }

    m_running = true;
    ui::PercentStep step;
    const dbf::Result result =
        m_run.run(code, days, chosenReference(), m_currentBook ? m_currentBook() : QString(),
                  ui::services().today(), [this, &step](const AutomaticDiscard::Counters& counters) {
                      if (!step.moved(counters.visited, counters.total)) return;
                      showCounters(counters);
                      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                  });
    m_running = false;
    showCounters(m_run.counters());
    if (!result) {
        ui::showEngineError(result, tr("Hiba történt:"));
        return;
    }
    m_start->setEnabled(false);
}

void AutomaticDiscardDialog::showCounters(const AutomaticDiscard::Counters& counters)
{
    m_marked->setText(QString::number(counters.marked));
    m_alreadyMarked->setText(QString::number(counters.alreadyMarked));
    m_uninterpretable->setText(QString::number(counters.uninterpretable));
    m_percent->setText(QStringLiteral("%1 %").arg(ui::percentDone(counters.visited, counters.total)));
    m_progress->setValue(int(std::min<int64_t>(counters.visited, m_progress->maximum())));
}

void AutomaticDiscardDialog::done(int result)
{
    // The run repaints between registrations; a close request arriving then waits for its end.
    if (m_running) return;
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

} // namespace discard
