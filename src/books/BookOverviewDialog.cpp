/*
 * Implements the read-only overview of catalogue books, browsed one record at a time. A
 * FieldBinder fills six line edits from shownFields plus the LEIR memo. The "Lezárva" check box is
 * set by hand from the LEZVA logical field, on show, after printing and from an AfterScroll hook.
 * The navigator's editing and refresh buttons are hidden. The filter dialog reports new counts
 * through hooks registered with the rule host under this dialog's object name. The constructor
 * installs the scroll hook and the registration, and the destructor removes both.
 */
#include "BookOverviewDialog.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/FieldBinder.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace books {

namespace {

// One row of the form: the table field, its untranslated label, and the object name of its edit.
struct ShownField
{
    const char* field;
    const char* label;
    const char* objectName;
};

// Labels are marked in the "books::BookOverviewDialog" context so that tr(shown.label) in the
// constructor finds their translations.
const ShownField shownFields[] = {
    {"AZ", QT_TRANSLATE_NOOP("books::BookOverviewDialog", "Azonosító"), "DBEdit1"},
    {"ELOT", QT_TRANSLATE_NOOP("books::BookOverviewDialog", "Előtag"), "DBEdit2"},
    {"UTOT", QT_TRANSLATE_NOOP("books::BookOverviewDialog", "Utótag"), "DBEdit3"},
    {"UTFOSZ", QT_TRANSLATE_NOOP("books::BookOverviewDialog", "Utolsó főszám"), "DBEdit4"},
    {"LETRH", QT_TRANSLATE_NOOP("books::BookOverviewDialog", "Létrehozás dátuma"), "DBEdit5"},
    {"LEZVAD", QT_TRANSLATE_NOOP("books::BookOverviewDialog", "Lezárás dátuma"), "DBEdit6"},
};

} // namespace

BookOverviewDialog::BookOverviewDialog(data::DataModule& data, std::function<void()> printCard,
                                       std::function<void()> openFilter, QWidget* parent)
    : QDialog(parent), m_data(data), m_books(data.table("tbl_Iktkonyv"))
{
    dbf::Table& books = m_books;
    setObjectName(QStringLiteral("TForm55"));
    setWindowTitle(tr("Iktató könyv adatok áttekintése:"));

    m_binder = new ui::FieldBinder(books, this);
    m_binder->setAutoEdit(false);
    auto* form = new QFormLayout;
    for (const ShownField& shown : shownFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(shown.objectName));
        edit->setReadOnly(true);
        // The "field" property is what field() searches, so each edit must carry its field name
        // here.
        edit->setProperty("field", QLatin1String(shown.field));
        m_binder->bind(edit, QLatin1String(shown.field));
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        form->addRow(tr(shown.label), edit);
        m_fields << edit;
    }
    m_closed = new QCheckBox(tr("Lezárva"), this);
    m_closed->setObjectName(QStringLiteral("DBCheckBox1"));
    m_closed->setEnabled(false);
    form->addRow(QString(), m_closed);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("DBMemo1"));
    m_note->setReadOnly(true);
    m_binder->bind(m_note, QStringLiteral("LEIR"));
    form->addRow(tr("Leírás"), m_note);

    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("ToolButton1"));
    m_print->setText(tr("Nyomtatás"));
    m_print->setToolTip(tr("Adatok nyomtatása !"));
    m_print->setStatusTip(tr("Adatok nyomtatása !"));
    m_filter = new QToolButton(this);
    m_filter->setObjectName(QStringLiteral("ToolButton2"));
    m_filter->setText(tr("Szűrés"));
    m_filter->setToolTip(tr("Megjelenítendő adatrekordok körének szűrése !"));
    m_filter->setStatusTip(tr("Megjelenítendő adatrekordok körének szűrése !"));

    m_navigator = new ui::RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::RecordNavigator::Button;
    for (B hidden : {B::Insert, B::Delete, B::Edit, B::Post, B::Cancel, B::Refresh})
        m_navigator->setButtonVisible(hidden, false);
    m_navigator->setTable(&books);
    m_counter = new ui::RecordCounter(this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* tools = new QHBoxLayout;
    tools->addWidget(m_print);
    tools->addWidget(m_filter);
    tools->addStretch();
    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel(tr("Iktató könyvek száma"), this));
    counterRow->addWidget(m_counter);
    counterRow->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch();
    bottom->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(form);
    layout->addLayout(counterRow);
    layout->addLayout(bottom);

    // After printing, the bound fields, the check box and the navigator are reread. Any cursor
    // move or record change made by the callback then shows.
    connect(m_print, &QToolButton::clicked, this, [this, printCard = std::move(printCard)] {
        printCard();
        m_binder->load();
        showClosed();
        m_navigator->updateButtons();
    });
    // After the filter dialog returns, the counter and navigator follow the filter it left in
    // place.
    connect(m_filter, &QToolButton::clicked, this, [this, openFilter = std::move(openFilter)] {
        openFilter();
        m_counter->refresh();
        m_navigator->updateButtons();
    });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    // The hook returns true and updates the check box only while the dialog is visible; showEvent
    // covers the hidden case. Its handle is kept so the destructor can remove it, since the lambda
    // captures this.
    m_scrollHook = books.addHook(dbf::TableEvent::AfterScroll, [this](dbf::Table&) {
        if (isVisible()) showClosed();
        return true;
    });
    // The filter dialog stays open after "Beállít": the counter follows each filter it installs.
    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    hooks.setRecordCounter = [this](int64_t count) { m_counter->setCount(count); };
    // The dialog is registered under objectName(), set to "TForm55" above, so setObjectName must
    // run before this line.
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

BookOverviewDialog::~BookOverviewDialog()
{
    // Unregistering and removing the hook here stops the rule host and the table from calling into
    // a destroyed dialog.
    m_data.ruleHost().unregisterDialog(objectName());
    m_books.removeHook(m_scrollHook);
}

QLineEdit* BookOverviewDialog::field(const QString& name) const
{
    for (QLineEdit* edit : m_fields)
        if (edit->property("field").toString() == name) return edit;
    return nullptr;
}

void BookOverviewDialog::showEvent(QShowEvent* event)
{
    m_binder->load();
    showClosed();
    // The counter is bound to the table here, so before the first show it follows no table.
    m_counter->setTable(&m_books);
    m_navigator->updateButtons();
    QDialog::showEvent(event);
}

void BookOverviewDialog::showClosed()
{
    // An empty table, or a LEZVA with no value, shows unchecked. The empty check comes first so
    // that LEZVA is never read without a record.
    m_closed->setChecked(!m_books.isEmpty() && m_books.logical("LEZVA").value_or(false));
}

} // namespace books
