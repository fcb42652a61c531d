#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace data {
class DataModule;
}

namespace retrieval {
class MarkingDialog;
}

namespace discard {

class AutomaticDiscardDialog;
class DiscardLogDialog;
class IndividualDiscard;
class UnmarkingDialog;

// Receives one opener per command target (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The discarding dialogs, made once and kept for the whole run. The discard lists print through
// the report engine.
class DiscardDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs. currentBook: the chosen book's
    // identifier; openTarget: opens another dialog by its object name (the registration filter,
    // the retention-period code list).
    DiscardDialogs(data::DataModule& data, std::function<QString()> currentBook,
                   std::function<void(const QString&)> openTarget, QWidget* parent);
    ~DiscardDialogs() override;

    // "TForm108" automatic, "TForm145" individual, "TForm87" unmarking, "TForm149" the log.
    void registerOpeners(const OpenerSink& sink);

    AutomaticDiscardDialog& automatic() { return *m_automatic; }
    retrieval::MarkingDialog& individual() { return *m_individual; }
    IndividualDiscard& individualRun() { return *m_individualRun; }
    UnmarkingDialog& unmarking() { return *m_unmarking; }
    DiscardLogDialog& log() { return *m_log; }

private:
    std::unique_ptr<IndividualDiscard> m_individualRun;
    AutomaticDiscardDialog* m_automatic;
    retrieval::MarkingDialog* m_individual;
    UnmarkingDialog* m_unmarking;
    DiscardLogDialog* m_log;
};

// Makes the discarding dialogs (owned by parent) and registers their openers.
DiscardDialogs& registerCommands(data::DataModule& data, std::function<QString()> currentBook,
                                 std::function<void(const QString&)> openTarget, const OpenerSink& sink,
                                 QWidget* parent);

} // namespace discard
