/*
 * "Csoportos módosítás:" dialog, wrapping GroupModification. The constructor adds the filter
 * button and lays out the group-modification rows. It registers hooks with the rule host, so the
 * registration filter can push each new set size through showSet(). prepareForOpening() resets the
 * rows and progress and shows the table's current count. start() runs checksPass(), collects the
 * ticked values, locks the buttons and filter, runs the modification with live progress, and on a
 * stopped run shows what was committed and the failure.
 */
#include "GroupModificationDialog.h"

#include "BulkFields.h"
#include "RunProgress.h"
#include "TickedFields.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "ui/DateEdit.h"
#include "ui/DateText.h"
#include "ui/FieldFault.h"
#include "ui/LookupCombo.h"
#include "ui/services/Services.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace bulk {

GroupModificationDialog::GroupModificationDialog(data::DataModule& data,
                                                 std::function<void(const QString&)> openTarget,
                                                 QWidget* parent)
    : BulkRunDialog(data, std::move(openTarget), parent), m_data(data), m_run(data)
{
    setObjectName(QStringLiteral("TForm152"));
    setWindowTitle(tr("Csoportos módosítás:"));

    m_filter = new QToolButton(this);
    m_filter->setObjectName(QStringLiteral("SpeedButton2"));
    m_filter->setToolTip(tr("Szűrés"));
    m_filter->setIcon(QIcon::fromTheme(QStringLiteral("view-filter"),
                                       style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    // Index 10 in groupModificationFields() is "Kapja még:", the first recipients row.
    assemble({groupModificationFields(), 10, RunProgress::Numbers::Hidden, m_filter});
    connect(m_filter, &QToolButton::clicked, this, [this] { openDialog(QStringLiteral("TForm97")); });

    // The registration filter tells the dialog the size of the new set each time it is applied.
    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    hooks.setRecordCounter = [this](int64_t count) { showSet(count); };
    // Registered under the dialog's object name; the destructor unregisters under the same name.
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

GroupModificationDialog::~GroupModificationDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
}

void GroupModificationDialog::prepareForOpening()
{
    fields().refreshLists();
    fields().reset();
    progress().reset();
    showSet(m_data.table("tbl_Ikt").recordCount());
}

void GroupModificationDialog::showSet(int64_t size)
{
    setSize()->setText(QString::number(size));
    // During a run the count may change without "Indul" coming back; endRun() leaves it disabled.
    if (!running()) startButton()->setEnabled(size > 0);
}

bool GroupModificationDialog::checksPass()
{
    const QString caption = tr("Figylem:");
    // A ticked type must have a value.
    if (fields().isTicked("TIP") &&
        qobject_cast<ui::LookupCombo*>(fields().editor("TIP"))->currentValue().trimmed().isEmpty()) {
        ui::showFieldFault(fields().editor("TIP"), caption,
                           tr("Az iktatások típusának megadása kötelező !!!"));
        return false;
    }
    const struct
    {
        const char* field;
        QString message;
    } dates[] = {
        {"IRLEAD", tr("Hibás az irattárba adás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
        {"TOVDAT", tr("Hibás a továbbítás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
    };
    for (const auto& date : dates) {
        ui::DateEdit* editor = fields().dateEditor(date.field);
        // An empty date is allowed: it empties the field; only a typed date is checked for the
        // ÉÉÉÉ.HH.NN form.
        if (fields().isTicked(date.field) && !editor->isEmptyDate() &&
            !ui::IsValidDateText(editor->dateText())) {
            ui::showFieldFault(editor, caption, date.message);
            return false;
        }
    }
    // With nothing ticked the run would write no fields.
    if (!fields().anyTicked()) {
        ui::services().message(caption, tr("Nincs megjelölve egy módosítandó adatmező sem !!!"));
        return false;
    }
    // Text the tables cannot hold would stop the run at its first registration; it is refused
    // where it was typed instead.
    if (QWidget* unstorable = fields().unstorableEditor()) {
        ui::showFieldFault(unstorable, caption, tr("Az érték nem tárolható karaktert tartalmaz !!!"));
        return false;
    }
    return true;
}

bool GroupModificationDialog::start()
{
    // start() is public and may be reached without the button, so it checks the button's state
    // itself.
    if (!startButton()->isEnabled() || !checksPass()) return false;
    const FieldValues values = fields().values();
    // The total is the filtered record count, the same set run() takes.
    const int64_t total = m_data.table("tbl_Ikt").recordCount();

    beginRun(total);
    // Locked so a new filter cannot change the set during the run.
    m_filter->setEnabled(false);
    const GroupModification::Outcome outcome =
        m_run.run(values, [this](int64_t done, int64_t all) { showDone(done, all); });
    endRun();
    m_filter->setEnabled(true);
    if (outcome.completed) return true;

    // The registrations of a batch that did not reach the files keep their old values and are not
    // counted.
    progress().showDone(outcome.done, outcome.total);
    reportFailure(outcome.failure.name(), outcome.done);
    return false;
}

} // namespace bulk
