/*
 * Builds one form for adding, modifying or deleting a diary entry, taking its caption,
 * store-button text and editability from a small per-kind table. openOn records the day, reset
 * fills the fields, and the dialog then runs modal: add starts from a blank entry on that day, the
 * other kinds from the diary's current record. store has DiaryEntry check the typed values, points
 * the user at the faulty field, then appends, replaces or removes the record. Table errors are
 * shown and leave the dialog open. The registration chooser comes from outside and is wired only
 * for the editable kinds.
 */
#include "EntryDialog.h"

#include "DiaryEntry.h"

#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FieldFault.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diary {

namespace {

// Presentation per kind: the caption and store text stay untranslated here (only marked for
// extraction) and are translated where they are used.
struct KindLook
{
    EntryDialog::Kind kind;
    const char* objectName;
    const char* caption;
    const char* storeText;
    bool editable;
};

// One row per Kind; lookOf searches it linearly, so the row order does not have to follow the
// enum.
constexpr KindLook Looks[] = {
    {EntryDialog::Kind::Add, "TForm69",
     QT_TRANSLATE_NOOP("diary::EntryDialog", "Határidő napló bejegyzések felvétele:"),
     QT_TRANSLATE_NOOP("diary::EntryDialog", "Tárol"), true},
    {EntryDialog::Kind::Modify, "TForm70",
     QT_TRANSLATE_NOOP("diary::EntryDialog", "Határidő napló bejegyzések módosítása:"),
     QT_TRANSLATE_NOOP("diary::EntryDialog", "Tárol"), true},
    {EntryDialog::Kind::Delete, "TForm71",
     QT_TRANSLATE_NOOP("diary::EntryDialog", "Határidő napló bejegyzések törlése:"),
     QT_TRANSLATE_NOOP("diary::EntryDialog", "Töröl"), false},
};

// Falls back to the first (add) row when no row matches, so callers always get a reference into
// the static table.
const KindLook& lookOf(EntryDialog::Kind kind)
{
    for (const KindLook& look : Looks)
        if (look.kind == kind) return look;
    return Looks[0];
}

// Limit on the entry text, enforced by the line edit while typing.
constexpr int TextLength = 50;

} // namespace

EntryDialog::EntryDialog(Kind kind, dbf::Table& diary, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_diary(diary)
{
    const KindLook& look = lookOf(kind);
    setObjectName(QLatin1String(look.objectName));
    // The context must match the one given to QT_TRANSLATE_NOOP above, or the caption is shown
    // untranslated.
    setWindowTitle(QCoreApplication::translate("diary::EntryDialog", look.caption));

    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("Edit1"));
    // The date is never typed: it comes from the day passed to openOn or from the current entry.
    m_date->setReadOnly(true);
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("MaskEdit1"));
    // Both digits of the hour and of the minute are optional while typing; the store checks them.
    m_time->setInputMask(QStringLiteral("00:00"));
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("Edit2"));
    // The number changes only through the chooser callback or the clear button.
    m_number->setReadOnly(true);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Edit3"));
    m_text->setMaxLength(TextLength);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("Memo1"));
    // For delete the remaining fields become read-only too, so the user only confirms the stored
    // values.
    if (!look.editable) {
        m_time->setReadOnly(true);
        m_text->setReadOnly(true);
        m_description->setReadOnly(true);
    }

    auto* number = new QHBoxLayout;
    number->addWidget(m_number, 1);
    if (look.editable) {
        m_choose = ui::commandButton(tr("Iktatás kiválasztása"), "BitBtn4", this);
        m_clearNumber = ui::commandButton(tr("Iktató szám törlése"), "BitBtn5", this);
        number->addWidget(m_choose);
        number->addWidget(m_clearNumber);
        // The chooser gets the number field itself and writes into it; while no chooser is set,
        // the button does nothing.
        connect(m_choose, &QPushButton::clicked, this, [this] {
            if (m_chooseRegistration) m_chooseRegistration(m_number);
        });
        connect(m_clearNumber, &QPushButton::clicked, m_number, &QLineEdit::clear);
    }
    auto* fields = new QFormLayout;
    fields->addRow(tr("Dátum"), m_date);
    fields->addRow(tr("Időpont"), m_time);
    fields->addRow(tr("Iktató szám"), number);
    fields->addRow(tr("Szöveg"), m_text);
    fields->addRow(tr("Leírás"), m_description);

    // Translated at run time under the same context as the caption, because the text comes from
    // the table.
    m_store =
        ui::commandButton(QCoreApplication::translate("diary::EntryDialog", look.storeText), "BitBtn1", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn3", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_store);
    if (look.editable) {
        m_discard = ui::commandButton(tr("Elvet"), "BitBtn2", this);
        buttons->addWidget(m_discard);
        // Discarding reloads through reset: add gets a blank entry on the same day again, modify
        // re-reads the current record and drops the edits.
        connect(m_discard, &QPushButton::clicked, this, &EntryDialog::reset);
    }
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Only time and text take part in Enter-moves-focus; the description is left out.
    ui::EnterMovesFocus::install({m_time, m_text});

    connect(m_store, &QPushButton::clicked, this, &EntryDialog::store);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

// m_day must be set before reset, because the add kind fills the date from it; exec blocks until
// the dialog closes.
void EntryDialog::openOn(const QString& day)
{
    m_day = day;
    reset();
    exec();
}

void EntryDialog::reset()
{
    if (m_kind == Kind::Add) {
        // A new entry carries only the day, and focus goes to the time, the first typeable field.
        fill({m_day, {}, {}, {}, {}});
        m_time->setFocus();
    } else {
        // Modify and delete show whatever record is current in the diary when the dialog opens or
        // is reset.
        fill(DiaryEntry::read(m_diary));
    }
}

void EntryDialog::fill(const DiaryEntry& entry)
{
    m_date->setText(entry.date);
    m_time->setText(entry.time);
    m_number->setText(entry.number);
    m_text->setText(entry.text);
    m_description->setPlainText(entry.description);
}

DiaryEntry EntryDialog::typed() const
{
    // displayText keeps the blanks of untyped places that text() drops.
    return {m_date->text(), m_time->displayText(), m_number->text().trimmed(), m_text->text(),
            m_description->toPlainText()};
}

void EntryDialog::store()
{
    // Deletion skips validation, since the read-only fields cannot have changed.
    if (m_kind == Kind::Delete) {
        // With no record there is nothing to delete; it returns quietly and the dialog stays open.
        if (m_diary.isEmpty()) return;
        if (const dbf::Result result = m_diary.remove(); !result) {
            ui::showEngineError(result, tr("Határidő napló:"));
            return;
        }
        // The fields are cleared because the record they showed is gone.
        fill({});
        ui::services().message(tr("Eljárás:"), tr("A napló bejegyzés törlése megtörtént !"));
        accept();
        return;
    }
    const DiaryEntry entry = typed();
    // Any problem field not matched below (for example the number) is marked on the text field.
    if (const DiaryEntry::Problem problem = entry.problem(); !problem.isEmpty()) {
        QWidget* field = m_text;
        if (problem.field == DiaryEntry::Field::Date) field = m_date;
        if (problem.field == DiaryEntry::Field::Time) field = m_time;
        if (problem.field == DiaryEntry::Field::Description) field = m_description;
        ui::showFieldFault(field, problem.caption, problem.text);
        return;
    }
    // After a successful append, reset offers a blank entry on the same day, so several entries
    // can be added in a row.
    if (m_kind == Kind::Add) {
        if (const dbf::Result result = entry.append(m_diary); !result) {
            ui::showEngineError(result, tr("Határidő napló:"));
            return;
        }
        reset();
        return;
    }
    if (m_diary.isEmpty()) return;
    if (const dbf::Result result = entry.replaceCurrent(m_diary); !result) {
        ui::showEngineError(result, tr("Határidő napló:"));
        return;
    }
    // Re-reading the current record shows what was actually stored before the confirmation
    // appears.
    reset();
    ui::services().message(tr("Figyelem:"), tr("Adatok módosítása rendben megtörtént !!!"));
}

} // namespace diary
