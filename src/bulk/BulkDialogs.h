#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace data {
class DataModule;
}

namespace bulk {

class GroupModificationDialog;
class PreregistrationDialog;

// Receives one opener per dialog object name (the main window's command registry).
using OpenerSink = std::function<void(const QString& target, std::function<void()> opener)>;

// The two bulk dialogs, made once and kept for the whole run.
class BulkDialogs : public QObject
{
    Q_OBJECT

public:
    // parent: the main window; it owns this and the dialogs. currentBook: the chosen book's
    // identifier; openTarget: opens another dialog by its object name.
    BulkDialogs(data::DataModule& data, std::function<QString()> currentBook,
                std::function<void(const QString&)> openTarget, QWidget* parent);

    // "TForm151" bulk pre-registration, "TForm152" group modification.
    void registerOpeners(const OpenerSink& sink);

    PreregistrationDialog& preregistration() { return *m_preregistration; }
    GroupModificationDialog& groupModification() { return *m_groupModification; }

private:
    PreregistrationDialog* m_preregistration;
    GroupModificationDialog* m_groupModification;
};

// Makes the bulk dialogs (owned by parent) and registers their openers.
BulkDialogs& registerCommands(data::DataModule& data, std::function<QString()> currentBook,
                              std::function<void(const QString&)> openTarget, const OpenerSink& sink,
                              QWidget* parent);

} // namespace bulk
