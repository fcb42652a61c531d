/*
 * Lays out one registration's editors in two form columns and keeps a table of field-name bindings
 * that clear(), refreshLists(), writeTo(), bind(), setEditable(), editor() and unstorableEditor()
 * all walk. In Entry mode the arrival date is a calendar picker and the date fields are date
 * editors, so writeTo() can copy the editors into a record; in Stored mode they are plain
 * ten-character line edits bound through a FieldBinder, the small buttons are hidden and the
 * number, predecessor and deadline cannot be changed. The panel filters its editors' key presses
 * so Return and Enter move focus to the next editor.
 */
#include "RegistrationPanel.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/DateEdit.h"
#include "ui/DateText.h"
#include "ui/DialogLook.h"
#include "ui/FieldBinder.h"
#include "ui/LookupCombo.h"
#include "ui/TypedText.h"
#include "ui/services/Services.h"

#include <vector>

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace registration {

namespace {

// The returned layout has no parent until it is added to a form row, which then owns it.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return layout;
}

} // namespace

RegistrationPanel::RegistrationPanel(data::DataModule& data, QWidget* parent, Mode mode)
    : QWidget(parent), m_mode(mode)
{
    // The number and predecessor are read-only in both modes; the user never types them.
    m_number = lineEdit("Edit13", 27);
    m_number->setReadOnly(true);
    m_generate = toolButton("SpeedButton2", tr("Iktató szám generálása"));
    m_masterData = toolButton("SpeedButton1", tr("Törzsadatok felvétele / karbantartása"));
    m_predecessor = lineEdit("Edit14", 27);
    m_predecessor->setReadOnly(true);
    m_choosePredecessor = toolButton("SpeedButton3", tr("Előirat kiválasztása"));
    m_clearPredecessor = toolButton("SpeedButton4", tr("Előirat törlése"));

    m_type = lookup("DBLookupComboBox1", data.table("tbl_T_Tip"), "TIP");
    ui::LookupCombo* direction = lookup("DBLookupComboBox2", data.table("tbl_T_Irany"), "IRANY");
    m_title = lineEdit("Edit1", 60);
    ui::LookupCombo* partner = lookup("DBLookupComboBox3", data.table("tbl_T_Partner"), "NEV");
    ui::LookupCombo* officer = lookup("DBLookupComboBox4", data.table("tbl_T_Partner_Ui"), "NEV");
    QLineEdit* reference = lineEdit("Edit2", 15);
    QWidget* arrival;
    // Only one of m_arrival and m_arrivalText is created, and later methods test which one exists
    // to tell the modes apart.
    if (mode == Mode::Entry) {
        m_arrival = new QDateEdit(this);
        m_arrival->setObjectName(QStringLiteral("DateTimePicker1"));
        m_arrival->setCalendarPopup(true);
        m_arrival->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        m_arrival->installEventFilter(this);
        arrival = m_arrival;
    } else {
        m_arrivalText = lineEdit("DBEdit1", 10);
        arrival = m_arrivalText;
    }
    ui::LookupCombo* arrivalMode = lookup("DBLookupComboBox5", data.table("tbl_T_Erkmod"), "ERKMOD");
    ui::LookupCombo* archiveMark = lookup("DBLookupComboBox6", data.table("tbl_T_Irjel"), "IRJEL");
    // The three lines of subject, copies and folders are bound to the A, B and C fields in order.
    QLineEdit* subjects[] = {lineEdit("Edit3", 60), lineEdit("Edit4", 60), lineEdit("Edit5", 60)};
    QLineEdit* copies[] = {lineEdit("Edit6", 35), lineEdit("Edit7", 35), lineEdit("Edit8", 35)};
    QLineEdit* keyword = lineEdit("Edit9", 25);
    ui::LookupCombo* place = lookup("DBLookupComboBox7", data.table("tbl_T_Helysz"), "HELYSZ");
    ui::LookupCombo* officerInCharge = lookup("DBLookupComboBox8", data.table("tbl_T_Uint"), "UINT");
    ui::LookupCombo* status = lookup("DBLookupComboBox9", data.table("tbl_T_Statusz"), "STATUSZ");
    ui::LookupCombo* retention = lookup("DBLookupComboBox10", data.table("tbl_T_Mido"), "MIDO");
    QLineEdit* folders[] = {lineEdit("Edit10", 5), lineEdit("Edit11", 5), lineEdit("Edit12", 5)};
    ui::LookupCombo* schedule = lookup("DBLookupComboBox11", data.table("tbl_T_Utem"), "UTEM");
    QLineEdit* deadline = dateEdit("MaskEdit3");
    ui::LookupCombo* forwardMode = lookup("DBLookupComboBox12", data.table("tbl_T_Tovmod"), "TOVMOD");
    QLineEdit* forwardDate = dateEdit("MaskEdit4");
    QLineEdit* archiveDate = dateEdit("MaskEdit5");
    // In Stored mode dateEdit() makes plain line edits, so these casts yield null there.
    m_deadline = qobject_cast<ui::DateEdit*>(deadline);
    m_forwardDate = qobject_cast<ui::DateEdit*>(forwardDate);
    m_archiveDate = qobject_cast<ui::DateEdit*>(archiveDate);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("Memo1"));

    // The whole generated number and a whole title show at the opening size.
    ui::DialogLook::showCharacters(m_number, 27);
    ui::DialogLook::showCharacters(m_predecessor, 27);
    ui::DialogLook::showCharacters(m_title, 60);
    // Pictures that say what the small buttons do; their hints stay.
    const struct
    {
        QToolButton* button;
        const char* theme;
        QStyle::StandardPixmap fallback;
    } pictures[] = {
        {m_generate, "document-new", QStyle::SP_FileIcon},
        {m_masterData, "x-office-address-book", QStyle::SP_FileDialogDetailedView},
        {m_choosePredecessor, "edit-find", QStyle::SP_FileDialogContentsView},
        {m_clearPredecessor, "edit-clear", QStyle::SP_LineEditClearButton},
    };
    for (const auto& p : pictures)
        p.button->setIcon(QIcon::fromTheme(QLatin1String(p.theme), style()->standardIcon(p.fallback)));

    // Field name to editor for the fields handled the same way in every method; ISZ, ELOIR, ERKDAT
    // and LEIR are left out because each method treats them separately.
    m_bindings = {
        {"TIP", m_type},           {"IRANY", direction},    {"CIM", m_title},        {"PARTNER", partner},
        {"PARTNERUI", officer},    {"HIVSZ", reference},    {"ERKMOD", arrivalMode}, {"IRJEL", archiveMark},
        {"TARGYA", subjects[0]},   {"TARGYB", subjects[1]}, {"TARGYC", subjects[2]}, {"KMEGA", copies[0]},
        {"KMEGB", copies[1]},      {"KMEGC", copies[2]},    {"KSZO", keyword},       {"HELYSZ", place},
        {"UINT", officerInCharge}, {"STATUSZ", status},     {"MIDO", retention},     {"DOSSZA", folders[0]},
        {"DOSSZB", folders[1]},    {"DOSSZC", folders[2]},  {"UTEM", schedule},      {"HIDO", deadline},
        {"TOVMOD", forwardMode},   {"TOVDAT", forwardDate}, {"IRLEAD", archiveDate}};

    auto* left = new QFormLayout;
    left->addRow(tr("Iktató szám:"), row({m_number, m_generate, m_masterData}));
    left->addRow(tr("Típus"), m_type);
    left->addRow(tr("Irány"), direction);
    left->addRow(tr("Cím"), m_title);
    left->addRow(tr("Partner"), partner);
    left->addRow(tr("Partner ügyintéző"), officer);
    left->addRow(tr("Hivatkozási szám:"), reference);
    left->addRow(tr("Érkezés dátuma"), arrival);
    left->addRow(tr("Érkezés módja"), arrivalMode);
    left->addRow(tr("Irattári jel"), archiveMark);
    left->addRow(tr("Tárgy"), subjects[0]);
    left->addRow(QString(), subjects[1]);
    left->addRow(QString(), subjects[2]);
    left->addRow(tr("Kapják még"), copies[0]);
    left->addRow(QString(), copies[1]);
    left->addRow(QString(), copies[2]);
    auto* right = new QFormLayout;
    right->addRow(tr("Keresőszó"), keyword);
    right->addRow(tr("Helyszin"), place);
    right->addRow(tr("Ügyintéző"), officerInCharge);
    right->addRow(tr("Előirat"), row({m_predecessor, m_choosePredecessor, m_clearPredecessor}));
    right->addRow(tr("Státusz"), status);
    right->addRow(tr("Megőrzési idő"), retention);
    right->addRow(tr("Dosszié"), row({folders[0], folders[1], folders[2]}));
    right->addRow(tr("Ütemezés"), schedule);
    right->addRow(tr("Határidő"), deadline);
    right->addRow(tr("Továbbítás módja"), forwardMode);
    right->addRow(tr("Továbbítás dátuma"), forwardDate);
    right->addRow(tr("Irattárba adás d."), archiveDate);
    right->addRow(tr("Leírás"), m_description);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    // The stored number and predecessor cannot be regenerated or rechosen, so their buttons are
    // hidden.
    if (mode == Mode::Stored) {
        for (QToolButton* button : {m_generate, m_masterData, m_choosePredecessor, m_clearPredecessor})
            button->hide();
        m_number->setToolTip(tr("Az iktató szám nem módosítható"));
        m_predecessor->setToolTip(tr("Az előirat nem módosítható"));
        // setEditable() skips HIDO, so the deadline stays read-only even when the rest becomes
        // editable.
        deadline->setReadOnly(true);
        deadline->setToolTip(tr("A határidő nem módosítható"));
    }
}

// The maximum length caps what the user can type; the event filter turns Return into a focus move.
QLineEdit* RegistrationPanel::lineEdit(const char* objectName, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setMaxLength(maxLength);
    edit->installEventFilter(this);
    return edit;
}

ui::LookupCombo* RegistrationPanel::lookup(const char* objectName, dbf::Table& table, const char* field)
{
    auto* combo = new ui::LookupCombo(this);
    combo->setObjectName(QLatin1String(objectName));
    // An empty choice stores an empty text.
    combo->setOffersEmptyChoice(true);
    combo->setSource(&table, QLatin1String(field));
    combo->installEventFilter(this);
    return combo;
}

QLineEdit* RegistrationPanel::dateEdit(const char* objectName)
{
    // Stored mode shows a date as text in a ten-character line edit, the length of a yyyy.MM.dd
    // value.
    if (m_mode == Mode::Stored) return lineEdit(objectName, 10);
    auto* edit = new ui::DateEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->installEventFilter(this);
    return edit;
}

QToolButton* RegistrationPanel::toolButton(const char* objectName, const QString& hint)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(hint);
    button->setText(QStringLiteral("…"));
    return button;
}

// The DateEdit test must come before the QLineEdit one: a DateEdit is also a QLineEdit, and
// clearing only its text would skip clearDate().
void RegistrationPanel::clear()
{
    for (const Binding& binding : m_bindings) {
        if (auto* combo = qobject_cast<ui::LookupCombo*>(binding.editor))
            combo->clearChoice();
        else if (auto* date = qobject_cast<ui::DateEdit*>(binding.editor))
            date->clearDate();
        else if (auto* edit = qobject_cast<QLineEdit*>(binding.editor))
            edit->clear();
    }
    m_number->clear();
    m_predecessor->clear();
    m_description->clear();
    // Only Entry mode has the picker; each cleared form starts with today's date as arrival.
    if (m_arrival) m_arrival->setDate(ui::services().today());
}

// Reloads each lookup from its table and chooses again the value held before, so a refresh does
// not lose the user's choice.
void RegistrationPanel::refreshLists()
{
    for (const Binding& binding : m_bindings)
        if (auto* combo = qobject_cast<ui::LookupCombo*>(binding.editor)) {
            const QString chosen = combo->currentValue();
            combo->refresh();
            combo->setCurrentValue(chosen);
        }
}

QWidget* RegistrationPanel::titleField() const
{
    return m_title;
}

QWidget* RegistrationPanel::typeField() const
{
    return m_type;
}

QString RegistrationPanel::title() const
{
    return m_title->text();
}

QString RegistrationPanel::type() const
{
    return m_type->currentValue();
}

QString RegistrationPanel::description() const
{
    return m_description->toPlainText();
}

// Expects an Entry panel: m_arrival is dereferenced here and exists only in that mode. Writes
// ERKDAT, the bound fields in table order and LEIR, stopping at the first refused write; ISZ and
// ELOIR are not written here.
dbf::Result RegistrationPanel::writeTo(dbf::Table& registrations) const
{
    dbf::Result result = registrations.setText("ERKDAT", ui::toDateText(m_arrival->date()).toStdString());
    for (const Binding& binding : m_bindings) {
        if (!result) break;
        QString value;
        if (auto* combo = qobject_cast<ui::LookupCombo*>(binding.editor))
            value = combo->currentValue();
        else if (auto* date = qobject_cast<ui::DateEdit*>(binding.editor))
            value = date->isEmptyDate() ? QString() : date->dateText();
        else if (auto* edit = qobject_cast<QLineEdit*>(binding.editor))
            value = edit->text();
        result = registrations.setText(binding.field, value.toStdString());
    }
    if (result) result = registrations.setText("LEIR", description().toStdString());
    return result;
}

// Date editors are QLineEdits, so they are bound through the line-edit branch; the arrival picker
// is not bound, only its Stored-mode text field.
void RegistrationPanel::bind(ui::FieldBinder& binder)
{
    binder.bind(m_number, QStringLiteral("ISZ"));
    binder.bind(m_predecessor, QStringLiteral("ELOIR"));
    if (m_arrivalText) binder.bind(m_arrivalText, QStringLiteral("ERKDAT"));
    for (const Binding& binding : m_bindings) {
        if (auto* combo = qobject_cast<ui::LookupCombo*>(binding.editor))
            binder.bind(combo, QLatin1String(binding.field));
        else if (auto* edit = qobject_cast<QLineEdit*>(binding.editor))
            binder.bind(edit, QLatin1String(binding.field));
    }
    binder.bind(m_description, QStringLiteral("LEIR"));
}

// The number and predecessor stay read-only whatever is passed.
void RegistrationPanel::setEditable(bool editable)
{
    for (const Binding& binding : m_bindings) {
        if (std::string_view(binding.field) == "HIDO") continue; // never changed after entry
        if (auto* combo = qobject_cast<ui::LookupCombo*>(binding.editor))
            combo->setReadOnly(!editable);
        else if (auto* edit = qobject_cast<QLineEdit*>(binding.editor))
            edit->setReadOnly(!editable);
    }
    if (m_arrivalText) m_arrivalText->setReadOnly(!editable);
    m_description->setReadOnly(!editable);
}

// Returns the widget bound to the named field; ERKDAT gives whichever arrival widget the mode
// created, and an unknown name gives nullptr.
QWidget* RegistrationPanel::editor(const char* field) const
{
    const std::string_view name(field);
    if (name == "ISZ") return m_number;
    if (name == "ELOIR") return m_predecessor;
    if (name == "LEIR") return m_description;
    if (name == "ERKDAT") return m_arrivalText ? static_cast<QWidget*>(m_arrivalText) : m_arrival;
    for (const Binding& binding : m_bindings)
        if (name == binding.field) return binding.editor;
    return nullptr;
}

// Checks the bound editors in table order and then the description; returns the first whose text
// is refused, with refusal holding the reason. When all pass, refusal ends empty and nullptr is
// returned.
QWidget* RegistrationPanel::unstorableEditor(QString& refusal) const
{
    std::vector<QWidget*> editors;
    for (const Binding& binding : m_bindings)
        editors.push_back(binding.editor);
    editors.push_back(m_description);
    for (QWidget* editor : editors) {
        refusal = ui::TypedText::refusal(editor);
        if (!refusal.isEmpty()) return editor;
    }
    return nullptr;
}

bool RegistrationPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The description has no filter installed, so Return still starts a new line there.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Consuming the key keeps Return from reaching the editor or the dialog.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace registration
