#pragma once

#include "AutomaticDiscard.h"

#include "registration/SavedFilter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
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
class AutomaticDiscardDialog : public QDialog
{
    Q_OBJECT

public:
    // currentBook: the chosen book's identifier; openRetentionCodes: the retention-period code list.
    AutomaticDiscardDialog(data::DataModule& data, std::function<QString()> currentBook,
                           std::function<void()> openRetentionCodes, QWidget* parent = nullptr);

    ui::LookupCombo* codeChooser() const { return m_code; }
    QRadioButton* referenceButton(AutomaticDiscard::Reference reference) const;
    QPushButton* startButton() const { return m_start; }
    QLabel* totalCount() const { return m_total; }
    QLabel* markedBefore() const { return m_markedBefore; }
    QLabel* markedCount() const { return m_marked; }
    QLabel* alreadyMarkedCount() const { return m_alreadyMarked; }
    QLabel* uninterpretableCount() const { return m_uninterpretable; }
    QLabel* percent() const { return m_percent; }
    QProgressBar* progressBar() const { return m_progress; }

    // "Indul".
    void start();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    AutomaticDiscard::Reference chosenReference() const;
    void showCounters(const AutomaticDiscard::Counters& counters);

    data::DataModule& m_data;
    std::function<QString()> m_currentBook;
    AutomaticDiscard m_run;
    std::optional<registration::SavedFilter> m_saved;
    QLabel* m_total;
    QLabel* m_markedBefore;
    ui::LookupCombo* m_code;
    QRadioButton* m_arrival;
    QRadioButton* m_forwarding;
    QRadioButton* m_archive;
    QLabel* m_marked;
    QLabel* m_alreadyMarked;
    QLabel* m_uninterpretable;
    QLabel* m_percent;
    QProgressBar* m_progress;
    QPushButton* m_start;
    bool m_running = false;
};

} // namespace discard
