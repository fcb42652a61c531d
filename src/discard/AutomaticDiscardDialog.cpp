/*
 * Builds the automatic discard dialog on top of BookRunDialog. It has a retention-code chooser
 * with a button that opens the code list, three radio buttons for the reference date, and three
 * counters fed from AutomaticDiscard::Counters. On each opening, prepare resets the chooser and
 * checks the archive date. start has AutomaticDiscard::check vet the chosen code and shows one
 * message per refusal. Only on None does it hand the run to runOnce, passing each progress report
 * through showStep. The dialog owns its AutomaticDiscard, which works on the data module's
 * registration, retention and log tables.
 */
#include "AutomaticDiscardDialog.h"

#include "data/DataModule.h"
#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"
#include "ui/LookupCombo.h"
#include "ui/services/Services.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace discard {

// The base class gets the object names of the total and already-marked counts. m_run uses
// tbl_T_Mido, the same table the code chooser lists.
AutomaticDiscardDialog::AutomaticDiscardDialog(data::DataModule& data, std::function<QString()> currentBook,
                                               std::function<void()> openRetentionCodes, QWidget* parent)
    : BookRunDialog(data, std::move(currentBook), "Label3", "Label5", parent),
      m_run(data.table("tbl_Ikt"), data.table("tbl_T_Mido"), data.table("tbl_S_Naplo"), data.fileSystem())
{
    // Each mark the run stores is also told on the data module's change feed.
    m_run.setFeed(&data.changes());
    setObjectName(QStringLiteral("TForm108"));
    setWindowTitle(tr("Iktatott dokumentumok selejtezése /Automata/:"));

    m_code = new ui::LookupCombo(this);
    m_code->setObjectName(QStringLiteral("ComboBox1"));
    // The choices come from the MIDO column of tbl_T_Mido, and check searches that same table. A
    // listed code can still be refused if the table changed after the last refresh.
    m_code->setSource(&data.table("tbl_T_Mido"), QStringLiteral("MIDO"));
    m_code->setMinimumContentsLength(24);
    auto* maintain = ui::commandButton(tr("Megőrzési idő törzs karbantartása"), "BitBtn3", this);
    m_arrival = new QRadioButton(tr("Érkezés dátuma"), this);
    m_arrival->setObjectName(QStringLiteral("RadioButton1"));
    m_forwarding = new QRadioButton(tr("Továbbítás dátuma"), this);
    m_forwarding->setObjectName(QStringLiteral("RadioButton2"));
    m_archive = new QRadioButton(tr("Irattárba adás dátuma"), this);
    m_archive->setObjectName(QStringLiteral("RadioButton3"));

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
    auto* inputs = new QVBoxLayout;
    inputs->addLayout(condition);
    inputs->addWidget(reference);
    // The three counter lines are in the order showCounters passes marked, alreadyMarked and
    // uninterpretable. Reordering one side without the other mislabels the counts.
    assemble({tr("Eddig selejtezett iktatások száma:"),
              {{tr("Selejtezettként megjelölve:"), "Label9"},
               {tr("Feltételnek megfelel, de már selejtezve volt:"), "Label11"},
               {tr("Értelmezhetetlen dátum:"), "Label13"}},
              "Label15",
              inputs});

    // The lambda takes over openRetentionCodes. An empty function skips opening, but the list is
    // still refreshed.
    connect(maintain, &QPushButton::clicked, this, [this, open = std::move(openRetentionCodes)] {
        if (open) open();
        // The codes may have changed; a choice that is gone is dropped with the rest of the list.
        const QString chosen = m_code->currentValue();
        m_code->refresh();
        // findText searches the refreshed list. If the code is gone, the chooser keeps whatever
        // refresh left.
        if (m_code->findText(chosen) >= 0) m_code->setCurrentValue(chosen);
    });
}

// Archive is also the fallback after the switch, so every path returns a button, even for a value
// outside the enum.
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

// Archive is returned whenever neither other button is checked; prepare checks m_archive on each
// opening.
AutomaticDiscard::Reference AutomaticDiscardDialog::chosenReference() const
{
    if (m_arrival->isChecked()) return AutomaticDiscard::Reference::Arrival;
    if (m_forwarding->isChecked()) return AutomaticDiscard::Reference::Forwarding;
    return AutomaticDiscard::Reference::Archive;
}

// The marked count is unused here. Start is enabled only for a non-empty book. The code list is
// reloaded and emptied, so each opening needs a fresh choice, and the reference goes back to the
// archive date.
void AutomaticDiscardDialog::prepare(int64_t total, int64_t)
{
    startButton()->setEnabled(total > 0);
    m_code->refresh();
    m_code->clearChoice();
    m_archive->setChecked(true);
}

void AutomaticDiscardDialog::start()
{
    // The busy cursor lives until start returns, so it covers both the retention lookup and the
    // whole run.
    const ui::BusyCursor busy;
    const QString caption = tr("Figyelem:");
    const QString code = m_code->currentValue();
    int64_t days = 0;
    dbf::Result lookupError;
    // check fills days only on None. Each refusal shows its message and returns without touching
    // the book, leaving the dialog open for another try.
    switch (m_run.check(code, days, lookupError)) {
    case AutomaticDiscard::Refusal::NoCode:
        ui::services().message(caption, tr("Nincs kiválasztva vagy üres a megőrzési idő adat !!!"));
        return;
    case AutomaticDiscard::Refusal::LookupFailed:
        ui::services().message(tr("Megőrzési idő keresés:"), tr("Hiba történt !!!"));
        // A failed lookup is also reported as an unknown code, so the user sees the failure
        // message and then the not-found message.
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

    // The final counters are shown after run returns, whatever its result. showStep repaints only
    // when the shown percentage moves, so the last reports may not have been displayed.
    runOnce([&] {
        const dbf::Result result =
            m_run.run(code, days, chosenReference(), currentBook(), ui::services().today(),
                      [this](const AutomaticDiscard::Counters& counters) {
                          // The report fires once per registration. showStep calls showCounters
                          // only when visited of total moves the shown percentage.
                          showStep(counters.visited, counters.total, [&] { showCounters(counters); });
                      });
        showCounters(m_run.counters());
        return result;
    });
}

// The three counts reach the status box in the order of the counter lines given to assemble;
// visited and total drive the bar and the percentage.
void AutomaticDiscardDialog::showCounters(const AutomaticDiscard::Counters& counters)
{
    status().showProgress({counters.marked, counters.alreadyMarked, counters.uninterpretable},
                          counters.visited, counters.total);
}

} // namespace discard
