/*
 * Shows the diary table's current record read-only through a field binder, with a record counter
 * and a navigator cut down to moving between records. showCurrent attaches the navigator and
 * counter to the diary, loads the bound fields and runs modal, then detaches the navigator again.
 * A mouse release on the number field reaches openRegistration through the event filter. It looks
 * the number up in the registration table under the ISZ order, calls the supplied opener only on a
 * hit, and puts that table's previous order back. Printing passes the current record's values to
 * an outside printer and is enabled only once one is set.
 */
#include "EntryViewDialog.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/FieldBinder.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"
#include "ui/services/Services.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace diary {

EntryViewDialog::EntryViewDialog(data::DataModule& data, QWidget* parent)
    : QDialog(parent), m_data(data), m_diary(data.table("tbl_HInaplo"))
{
    setObjectName(QStringLiteral("TForm73"));
    setWindowTitle(tr("Határidő napló bejegyzések áttekintése:"));

    m_counter = new ui::RecordCounter(this);
    m_counter->setObjectName(QStringLiteral("Label7"));
    m_navigator = new ui::RecordNavigator(this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    using Button = ui::RecordNavigator::Button;
    // Only the moving buttons stay visible; the hidden ones would let the user change the diary
    // from this dialog.
    for (Button hidden :
         {Button::Insert, Button::Delete, Button::Edit, Button::Post, Button::Cancel, Button::Refresh})
        m_navigator->setButtonVisible(hidden, false);

    m_binder = new ui::FieldBinder(m_diary, this);
    m_binder->setAutoEdit(false);
    // Makes a read-only line edit bound to the named diary field; every single-line field goes
    // through here.
    const auto readOnly = [this](const char* objectName, const char* field) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(objectName));
        edit->setReadOnly(true);
        m_binder->bind(edit, QLatin1String(field));
        return edit;
    };
    QLineEdit* date = readOnly("DBEdit1", "DAT");
    QLineEdit* time = readOnly("DBEdit2", "TIME");
    m_number = readOnly("DBEdit3", "ISZ");
    m_number->setToolTip(tr("Klikk: az iktatás adatainak megtekintése"));
    m_number->setCursor(Qt::PointingHandCursor);
    // A read-only line edit still receives mouse events, so the filter can turn a click into a
    // lookup.
    m_number->installEventFilter(this);
    QLineEdit* text = readOnly("DBEdit4", "SZOV");
    auto* description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("DBMemo1"));
    description->setReadOnly(true);
    m_binder->bind(description, QStringLiteral("LEIR"));

    m_print = ui::commandButton(tr("Nyomtatás"), "BitBtn2", this);
    // Stays disabled until setPrinter supplies a printer.
    m_print->setEnabled(false);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Naplóbejegyzések száma"), this));
    top->addWidget(m_counter);
    top->addStretch();
    top->addWidget(m_navigator);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Dátum"), date);
    fields->addRow(tr("Időpont"), time);
    fields->addRow(tr("Iktató szám"), m_number);
    fields->addRow(tr("Szöveg"), text);
    fields->addRow(tr("Leírás"), description);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(m_print, &QPushButton::clicked, this, &EntryViewDialog::print);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

EntryViewDialog::~EntryViewDialog() = default;

void EntryViewDialog::setPrinter(Printer printer)
{
    m_printer = std::move(printer);
    // An empty function disables the button again.
    m_print->setEnabled(bool(m_printer));
}

void EntryViewDialog::showCurrent()
{
    m_navigator->setTable(&m_diary);
    m_counter->setTable(&m_diary);
    // The bound fields are loaded before exec, so the dialog opens on the record current in the
    // caller's view.
    m_binder->load();
    exec();
    // Only the navigator is detached, so it does not drive the diary while the dialog is hidden.
    m_navigator->setTable(nullptr);
}

bool EntryViewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Fires on release, not press; the event is still passed on, so the line edit keeps its own
    // handling.
    if (watched == m_number && event->type() == QEvent::MouseButtonRelease) openRegistration();
    return QDialog::eventFilter(watched, event);
}

void EntryViewDialog::openRegistration()
{
    // A number made only of blanks counts as missing.
    const QString number = m_number->text().trimmed();
    if (number.isEmpty()) {
        ui::services().message(tr("Figyelem:"), tr("Iktató szám nincs megadva !!!"));
        return;
    }
    // Checked before touching tbl_Ikt, because the registration tables belong to the chosen book.
    if (!m_data.bookTablesOpen()) {
        ui::services().message(tr("Figyelem:"), tr("Nincs kiválasztva a használni kívánt iktató könyv !!!"));
        return;
    }
    dbf::Table& registrations = m_data.table("tbl_Ikt");
    // Every path below ends by restoring this order, whether the search failed, missed or hit.
    const std::string savedTag = registrations.tag();
    bool found = false;
    dbf::Result result = registrations.setTag("ISZ");
    // findKey runs only if switching to ISZ succeeded; a failure of either step gives the same
    // error message.
    if (result) result = registrations.findKey(number.toStdString(), found);
    if (!result)
        ui::services().message(tr("Iktatás keresés:"), tr("Hiba történt !!!"));
    else if (!found)
        // The registration may be gone from this book, or another book is chosen: the entry stays.
        ui::services().message(tr("Figyelem:"), tr("Nem találhatók az iktatás adatok !!!"));
    else if (m_openRegistration)
        m_openRegistration();
    // Restores only when the order changed; a failed restore is ignored.
    if (registrations.tag() != savedTag)
        dbf::ignoreResult(registrations.setTag(savedTag), "best-effort restore of the user's order");
}

QHash<QString, QString> EntryViewDialog::printedValues() const
{
    QHash<QString, QString> values;
    // Keys are the diary field names, with each value taken as the field's text.
    for (const char* field : {"DAT", "TIME", "ISZ", "SZOV", "LEIR"})
        values.insert(QLatin1String(field), QString::fromStdString(m_diary.text(field)));
    // A missing or unreadable done marker counts as false and is printed as "Nem".
    values.insert(QStringLiteral("OK"), m_diary.logical("OK").value_or(false) ? tr("Igen") : tr("Nem"));
    return values;
}

void EntryViewDialog::print()
{
    // Nothing is printed without a printer or without a record to print.
    if (m_printer && !m_diary.isEmpty()) m_printer(printedValues());
}

} // namespace diary
