#pragma once

#include "AutomaticDiscard.h"
#include "BookRunDialog.h"

#include <functional>

class QLabel;
class QRadioButton;

namespace data {
class DataModule;
}

namespace ui {
class LookupCombo;
}

namespace discard {

// "Iktatott dokumentumok selejtezése /Automata/:" ("TForm108"): the user picks a retention period
// and the date it counts from; "Indul" marks every registration of the book that is due
// (AutomaticDiscard), once per opening. The registration filter is off while the dialog is open
// and comes back when it closes.
class AutomaticDiscardDialog : public BookRunDialog
{
    Q_OBJECT

public:
    // currentBook: the chosen book's identifier; openRetentionCodes: the retention-period code list.
    AutomaticDiscardDialog(data::DataModule& data, std::function<QString()> currentBook,
                           std::function<void()> openRetentionCodes, QWidget* parent = nullptr);

    ui::LookupCombo* codeChooser() const { return m_code; }
    QRadioButton* referenceButton(AutomaticDiscard::Reference reference) const;
    QLabel* markedCount() const { return status().counter(0); }
    QLabel* alreadyMarkedCount() const { return status().counter(1); }
    QLabel* uninterpretableCount() const { return status().counter(2); }

    void start() override;

protected:
    void prepare(int64_t total, int64_t marked) override;

private:
    AutomaticDiscard::Reference chosenReference() const;
    void showCounters(const AutomaticDiscard::Counters& counters);

    AutomaticDiscard m_run;
    ui::LookupCombo* m_code;
    QRadioButton* m_arrival;
    QRadioButton* m_forwarding;
    QRadioButton* m_archive;
};

} // namespace discard
