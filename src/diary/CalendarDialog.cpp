/*
 * Builds the diary maintenance dialog around one chosen day. The month calendar and the typed day
 * field both lead to showDay, which selects the day in the calendar, looks up its name-day and
 * filters the diary to that day's entries; the grid and the read-only description box show those
 * entries. openOnToday keeps a SavedFilter of both tables once, drops their filters, puts the
 * diary on the DATTIME tag and runs the dialog modally, and done restores both before closing. The
 * add, modify and delete buttons pass the shown day to the shared entry dialogs and then reload
 * the description box.
 */
#include "CalendarDialog.h"

#include "DiaryEntry.h"
#include "EntryDialog.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/DateEdit.h"
#include "ui/DateText.h"
#include "ui/EngineError.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FieldBinder.h"
#include "ui/FieldFault.h"
#include "ui/GridTableModel.h"
#include "ui/services/Services.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

// QT_TRANSLATE_NOOP only marks each column caption for the translation tools under the
// ui::GridColumn context; the text handed on is left untranslated.
#define T(text) QT_TRANSLATE_NOOP("ui::GridColumn", text)

namespace diary {

// Both tables are looked up by name in the DataModule once and kept as references. The three entry
// dialogs are shared with DiaryDialogs and are not owned here.
CalendarDialog::CalendarDialog(data::DataModule& data, EntryDialog& add, EntryDialog& modify,
                               EntryDialog& remove, QWidget* parent)
    : QDialog(parent), m_data(data), m_diary(data.table("tbl_HInaplo")), m_nameDays(data.table("tbl_Nevnap")),
      m_add(add), m_modify(modify), m_remove(remove)
{
    setObjectName(QStringLiteral("TForm68"));
    setWindowTitle(tr("Határidő napló karbantartás:"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    // ISO week numbers together with a Monday start keep each calendar row equal to one numbered
    // week.
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    m_calendar->setFirstDayOfWeek(Qt::Monday);

    m_dayField = new ui::DateEdit(this);
    m_dayField->setObjectName(QStringLiteral("MaskEdit1"));
    m_dayField->setToolTip(tr("Egy nap dátuma (ÉÉÉÉ.HH.NN), Enter: a nap bejegyzései"));
    // Leaving the day field, by Enter or by a focus change, emits editingFinished, which is
    // connected below to dayTyped.
    ui::EnterMovesFocus::install({m_dayField});
    m_names = new QLabel(this);
    m_names->setObjectName(QStringLiteral("Label3"));
    m_meaning = new QLabel(this);
    m_meaning->setObjectName(QStringLiteral("Label5"));
    m_meaning->setWordWrap(true);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The grid only displays rows; entries change only through the entry dialogs.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    (new ui::GridTableModel(m_diary,
                            {{"TIME", T("Időp."), true},
                             {"ISZ", T("Iktató szám")},
                             {"SZOV", T("Szöveg")},
                             {"OK", T("OK"), true}},
                            false, this))
        ->attachView(m_grid);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("DBMemo1"));
    m_description->setReadOnly(true);
    m_binder = new ui::FieldBinder(m_diary, this);
    // Auto-edit is off and the box is read-only, so the binding only displays LEIR. showDay and
    // each button handler call m_binder->load() after the current record may have moved.
    m_binder->setAutoEdit(false);
    m_binder->bind(m_description, QStringLiteral("LEIR"));

    auto* add_ = ui::commandButton(tr("Új tétel"), "BitBtn1", this);
    auto* modify_ = ui::commandButton(tr("Módosítás"), "BitBtn2", this);
    auto* remove_ = ui::commandButton(tr("Törlés"), "BitBtn3", this);
    auto* done_ = ui::commandButton(tr("OK"), "BitBtn4", this);
    done_->setToolTip(tr("A kiválasztott bejegyzés megjelölése elintézettként"));
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn5", this);

    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(tr("Napi bejegyzések:"), this));
    heading->addWidget(m_dayField);
    heading->addStretch();
    auto* nameDay = new QFormLayout;
    nameDay->addRow(tr("Névnap:"), m_names);
    nameDay->addRow(tr("Jelentés:"), m_meaning);
    auto* left = new QVBoxLayout;
    left->addWidget(m_calendar);
    left->addLayout(nameDay);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(heading);
    right->addWidget(m_grid, 2);
    right->addWidget(m_description, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add_, modify_, remove_, done_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    // showDay blocks the calendar's signals while it selects a day itself, so this handler does
    // not run a second time for the same change.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { showDay(m_calendar->selectedDate()); });
    connect(m_dayField, &QLineEdit::editingFinished, this, &CalendarDialog::dayTyped);
    connect(add_, &QPushButton::clicked, this, &CalendarDialog::addEntry);
    connect(modify_, &QPushButton::clicked, this, &CalendarDialog::modifyEntry);
    connect(remove_, &QPushButton::clicked, this, &CalendarDialog::deleteEntry);
    connect(done_, &QPushButton::clicked, this, &CalendarDialog::markDone);
    // Accepting goes through the overridden done, which puts both tables' filters back.
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

CalendarDialog::~CalendarDialog() = default;

// The saved filters are taken only when none are held, so a second call before done cannot replace
// the user's original state with the dialog's unfiltered one.
void CalendarDialog::openOnToday()
{
    if (!m_savedDiary) m_savedDiary.emplace(m_diary);
    if (!m_savedNameDays) m_savedNameDays.emplace(m_nameDays);
    // An engine error is reported under this caption and the dialog still opens.
    ui::engineOk(m_diary.setFiltered(false), tr("Hiba történt:"));
    ui::engineOk(m_nameDays.setFiltered(false), tr("Hiba történt:"));
    // The day's entries by time.
    if (m_diary.tag() != "DATTIME") ui::engineOk(m_diary.setTag("DATTIME"), tr("Hiba történt:"));
    m_calendar->setFocus();
    showDay(ui::services().today());
    // exec blocks until the dialog is closed; done has already restored both tables by the time it
    // returns.
    exec();
}

// Each saved filter is restored and then reset, so the next openOnToday takes a fresh copy.
void CalendarDialog::done(int result)
{
    if (m_savedDiary) {
        m_savedDiary->restore();
        m_savedDiary.reset();
    }
    if (m_savedNameDays) {
        m_savedNameDays->restore();
        m_savedNameDays.reset();
    }
    QDialog::done(result);
}

void CalendarDialog::showDay(const QDate& day)
{
    // An invalid date is ignored and the previous day stays shown.
    if (!day.isValid()) return;
    m_day = day;
    if (m_calendar->selectedDate() != day) {
        // Without the blocker, setSelectedDate would emit selectionChanged and run showDay again.
        const QSignalBlocker quiet(m_calendar);
        m_calendar->setSelectedDate(day);
    }
    const QString text = ui::toDateText(day);
    m_dayField->setDateText(text);
    showNameDay();
    // The filter is rebuilt from scratch each time: switched off, then set to a text comparison of
    // DAT with the day's "ÉÉÉÉ.HH.NN" text, then switched on.
    dbf::Result r = m_diary.setFiltered(false);
    if (r && m_diary.setFilter("DAT='" + text.toStdString() + "'")) r = m_diary.setFiltered(true);
    // first() moves to the day's earliest entry, because openOnToday put the diary on the DATTIME
    // tag.
    if (r) r = m_diary.first();
    // Refused, the day would show every entry of the diary.
    ui::engineOk(r, tr("Hiba történt:"));
    m_binder->load();
}

void CalendarDialog::showNameDay()
{
    const QString unknown = tr("Nem ismert");
    bool found = false;
    // The tag is changed only when it is not already DAT.
    dbf::Result result = m_nameDays.tag() == "DAT" ? dbf::Result() : m_nameDays.setTag("DAT");
    // mid(5, 5) of "ÉÉÉÉ.HH.NN" gives "HH.NN", the month and the day, so every year finds the same
    // name-day record.
    if (result) result = m_nameDays.findKey(ui::toDateText(m_day).mid(5, 5).toStdString(), found);
    if (!result) ui::services().message(tr("Névnap keresés:"), tr("Hiba történt !!!"));
    // When no record is found, both labels read "Nem ismert".
    m_names->setText(found ? QString::fromStdString(m_nameDays.text("NEV")) : unknown);
    m_meaning->setText(found ? QString::fromStdString(m_nameDays.text("LEIR")) : unknown);
}

void CalendarDialog::dayTyped()
{
    const QString typed = m_dayField->dateText();
    // Leaving the field with the shown day unchanged does not filter the diary again.
    if (typed == ui::toDateText(m_day)) return;
    if (!ui::IsValidDateText(typed)) {
        // The calendar stays on the day it shows; the typed text stays for correcting.
        ui::showFieldFault(m_dayField, tr("Hiba történt:"),
                           tr("Hibás dátum formátum (helyes formátum: ÉÉÉÉ.HH.NN) !!!"));
        return;
    }
    showDay(ui::fromDateText(typed));
}

bool CalendarDialog::entryChosen() const
{
    // The diary is filtered to the shown day, so an empty table means the day has no entries.
    if (!m_diary.isEmpty()) return true;
    ui::services().message(tr("Figyelem:"),
                           tr("Eljárás nem hajtható végre (nincs bejegyzés az aktuális napra) !!!"));
    return false;
}

void CalendarDialog::addEntry()
{
    // Adding needs no chosen entry; the new entry's date comes from the shown day.
    m_add.openOn(ui::toDateText(m_day));
    m_binder->load();
}

void CalendarDialog::modifyEntry()
{
    if (!entryChosen()) return;
    m_modify.openOn(ui::toDateText(m_day));
    m_binder->load();
}

void CalendarDialog::deleteEntry()
{
    if (!entryChosen()) return;
    m_remove.openOn(ui::toDateText(m_day));
    m_binder->load();
}

void CalendarDialog::markDone()
{
    // failure is filled in only when the marking fails.
    if (!entryChosen()) return;
    dbf::Result failure;
    switch (DiaryEntry::markDone(m_diary, &failure)) {
    case DiaryEntry::Marking::Marked:
        ui::services().message(tr("Eljárás:"), tr("Kiválasztott bejegyzés elintézettként megjelölve !"));
        break;
    case DiaryEntry::Marking::AlreadyDone:
        ui::services().message(tr("Figyelem:"),
                               tr("A kiválasztott bejegyzés már meg van jelölve elintézettként !!!"));
        break;
    case DiaryEntry::Marking::Failed:
        ui::showEngineError(failure, tr("Határidő napló:"));
        break;
    }
}

} // namespace diary
