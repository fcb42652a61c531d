/*
 * Creates the deadline diary's dialogs once, all parented to the main window, and connects them to
 * the diary table and to one another. The entry view is made first because the task list and both
 * searches show entries through it, and the three entry dialogs come before the calendar that
 * borrows them. TaskCheck is owned here through a unique_ptr, while Qt parenting owns the dialogs.
 * registerOpeners hands the main window one closure per command target, and the add and modify
 * dialogs get a chooser that fills their registration field.
 */
#include "DiaryDialogs.h"

#include "CalendarDialog.h"
#include "DiarySearch.h"
#include "DiarySearchDialog.h"
#include "TaskCheck.h"
#include "TaskListDialog.h"

#include "data/DataModule.h"
#include "registration/RegistrationChoiceDialog.h"
#include "ui/services/Services.h"

#include <QLineEdit>
#include <QWidget>

namespace diary {

DiaryDialogs::DiaryDialogs(data::DataModule& data, QWidget* parent) : QObject(parent), m_data(data)
{
    dbf::Table& diary = data.table("tbl_HInaplo");
    m_entryView = new EntryViewDialog(data, parent);
    m_taskList = new TaskListDialog(diary, *m_entryView, parent);
    m_tasks = std::make_unique<TaskCheck>(diary);
    // TaskCheck shows what it finds through the task list dialog and supplies the heading.
    m_tasks->setTaskList([this](const QString& heading) { m_taskList->showTasks(heading); });

    m_add = new EntryDialog(EntryDialog::Kind::Add, diary, parent);
    m_modify = new EntryDialog(EntryDialog::Kind::Modify, diary, parent);
    m_remove = new EntryDialog(EntryDialog::Kind::Delete, diary, parent);
    // The delete dialog gets no registration chooser.
    for (EntryDialog* dialog : {m_add, m_modify})
        dialog->setRegistrationChooser([this](QLineEdit* number) { chooseRegistration(number); });
    m_calendar = new CalendarDialog(data, *m_add, *m_modify, *m_remove, parent);

    m_byNumber = new DiarySearchDialog(diary, DiarySearch::byNumber(), *m_entryView, parent);
    m_byText = new DiarySearchDialog(diary, DiarySearch::byText(), *m_entryView, parent);

    // A choice of its own: the registration dialog's one hands its choices to the predecessor field.
    // Among the main window's children, so the registration filter and the overview reach it too.
    m_choice = new registration::RegistrationChoiceDialog(data.table("tbl_Ikt"), parent);
    m_choice->setObjectName(QStringLiteral("TForm35Diary"));
    m_choice->setPurpose(registration::RegistrationChoiceDialog::Purpose::DiaryEntry);
}

DiaryDialogs::~DiaryDialogs() = default;

void DiaryDialogs::registerOpeners(const OpenerSink& sink)
{
    // Each target name maps to one task period.
    const struct
    {
        const char* target;
        Period period;
    } periods[] = {{"TasksToday", Period::Today},
                   {"TasksWeek", Period::Week},
                   {"TasksMonth", Period::Month},
                   {"TasksYear", Period::Year},
                   {"TasksOverdue", Period::Overdue}};
    for (const auto& p : periods)
        sink(QLatin1String(p.target),
             [this, period = p.period] { m_tasks->run(period, ui::services().today()); });
    sink(QStringLiteral("TForm68"), [this] { m_calendar->openOnToday(); });
    sink(QStringLiteral("TForm72"), [this] { m_byNumber->openSearch(); });
    sink(QStringLiteral("TForm74"), [this] { m_byText->openSearch(); });
}

void DiaryDialogs::setPrinter(EntryViewDialog::Printer printer)
{
    m_entryView->setPrinter(std::move(printer));
}

void DiaryDialogs::setRegistrationOpener(std::function<void()> opener)
{
    m_entryView->setRegistrationOpener(std::move(opener));
}

EntryDialog& DiaryDialogs::entryDialog(EntryDialog::Kind kind)
{
    switch (kind) {
    case EntryDialog::Kind::Add:
        return *m_add;
    case EntryDialog::Kind::Modify:
        return *m_modify;
    case EntryDialog::Kind::Delete:
        return *m_remove;
    }
    // Reached only for a value outside the three kinds; the add dialog is returned.
    return *m_add;
}

DiarySearchDialog& DiaryDialogs::search(const DiarySearch& search)
{
    // The choice is made by address: only the byNumber() instance itself selects the number
    // search, and any other DiarySearch, even a copy of it, selects the text search.
    return &search == &DiarySearch::byNumber() ? *m_byNumber : *m_byText;
}

void DiaryDialogs::chooseRegistration(QLineEdit* number)
{
    // A registration can only be chosen from an open book.
    if (!m_data.bookTablesOpen()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs kiválasztva a használni kívánt iktató könyv !!!"));
        return;
    }
    m_choice->setPurpose(registration::RegistrationChoiceDialog::Purpose::DiaryEntry);
    // The connection lasts only for this exec, so a later choice is never written into a field of
    // an earlier call.
    const QMetaObject::Connection taken =
        connect(m_choice, &registration::RegistrationChoiceDialog::chosen, number, &QLineEdit::setText);
    m_choice->exec();
    disconnect(taken);
}

DiaryDialogs& registerCommands(data::DataModule& data, const OpenerSink& sink, QWidget* parent)
{
    // The parent widget owns the new object; the caller receives only a reference.
    auto* dialogs = new DiaryDialogs(data, parent);
    dialogs->registerOpeners(sink);
    return *dialogs;
}

} // namespace diary
