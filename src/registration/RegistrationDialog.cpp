/*
 * Records a new document: the data tab and three detail tabs work on scratch tables, m_numbering
 * generates the number, and m_store writes the registration, its details, an optional diary entry
 * and the e-mail's tbl_Email row. prepareForOpening must run before each opening: it empties the
 * scratch tables and saves the registration table's state once, unfiltered; done() and
 * closeWithoutAsking() restore it. Storing, discarding and a failed emptying all go through
 * resetAll(). Messages come from the mail button or from an .eml file dropped on the dialog or any
 * child, which the event filter routes to readMail.
 */
#include "RegistrationDialog.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"

#include "DetailPages.h"
#include "RegistrationChoiceDialog.h"
#include "RegistrationPanel.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/DateEdit.h"
#include "ui/DateText.h"
#include "ui/FieldFault.h"
#include "ui/GridTableModel.h"
#include "ui/RecordCounter.h"
#include "ui/RecordNavigator.h"
#include "ui/services/Services.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace registration {

// m_numbering and m_store take references to members set before them here; members are built in
// their declaration order, which must keep that order.
RegistrationDialog::RegistrationDialog(data::DataModule& data, std::function<QString()> currentBook,
                                       std::function<void(const QString&)> openTarget, QWidget* parent)
    : QDialog(parent), m_data(data), m_currentBook(std::move(currentBook)),
      m_openTarget(std::move(openTarget)), m_registrations(data.table("tbl_Ikt")),
      m_numbering(data.table("tbl_Iktkonyv"), m_registrations), m_scratch(data),
      m_store(data, m_numbering, m_scratch)
{
    setObjectName(QStringLiteral("TForm33"));
    setWindowTitle(tr("Iktatási művelet:"));

    m_panel = new RegistrationPanel(data, this);
    m_choice = new RegistrationChoiceDialog(m_registrations, this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(m_panel, tr("Iktatási adatok"));
    // The detail tabs work on the scratch tables and may be edited.
    m_details = new DetailPages(data.config(), m_scratch.itemLines(), m_scratch.linkedFiles(),
                                m_scratch.storedFiles(), DetailPages::Access::Editable, this);
    m_pages->addTab(m_details->page(DetailPages::Kind::ItemLines), tr("Egyéb iktatási tételek"));
    m_pages->addTab(m_details->page(DetailPages::Kind::LinkedFiles), tr("Iktatáshoz társított fájlok"));
    m_pages->addTab(m_details->page(DetailPages::Kind::StoredFiles),
                    tr("Belső adatállományban tárolandó fájlok"));

    m_bookCounter = new ui::RecordCounter(this);
    m_bookCounter->setTable(&m_registrations);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Iktatókönyvben tárolt bejegyzések száma"), this));
    header->addWidget(m_bookCounter);
    header->addStretch();

    QPushButton* storeButton = ui::commandButton(tr("Tárol"), "BitBtn2", this);
    QPushButton* discardButton = ui::commandButton(tr("Elvet"), "BitBtn3", this);
    // Scans paper documents into the storage area, where the file pages below pick them up.
    QPushButton* archiveButton = ui::commandButton(tr("Archiválás"), "BitBtn4", this);
    QPushButton* mailButton = ui::commandButton(tr("E-mail beolvasása"), "MailButton", this);
    QPushButton* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(storeButton);
    buttons->addWidget(discardButton);
    buttons->addWidget(archiveButton);
    buttons->addWidget(mailButton);
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(storeButton, &QPushButton::clicked, this, [this] { store(); });
    connect(discardButton, &QPushButton::clicked, this, &RegistrationDialog::discard);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(archiveButton, &QPushButton::clicked, this, [this] {
        if (m_openTarget) m_openTarget(QStringLiteral("TForm31"));
    });
    // Made after the panel, as it keeps a reference to it and to the scratch stored files.
    m_mail = std::make_unique<MailImport>(data, *m_panel, m_scratch.storedFiles());
    setAcceptDrops(true);
    // Only children existing now are filtered; through the filter a drop over any of them reaches
    // readMail.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    connect(mailButton, &QPushButton::clicked, this, [this] {
        const QString path =
            ui::services().openFileName(tr("E-mail beolvasása"), m_details->files().storageArea(),
                                        tr("E-mail üzenetek (*.eml);;Minden fájl (*)"));
        if (!path.isEmpty()) readMail(path);
    });
    connect(m_panel->generateButton(), &QToolButton::clicked, this, &RegistrationDialog::generateNumber);
    connect(m_panel->clearPredecessorButton(), &QToolButton::clicked, this,
            &RegistrationDialog::clearPredecessor);
    connect(m_panel->choosePredecessorButton(), &QToolButton::clicked, this, [this] {
        m_choice->setPurpose(RegistrationChoiceDialog::Purpose::Predecessor);
        // Modal; each choice arrives through chosen while it is open.
        m_choice->exec();
    });
    connect(m_choice, &RegistrationChoiceDialog::chosen, this, &RegistrationDialog::predecessorChosen);
    connect(m_panel->masterDataButton(), &QToolButton::clicked, this, [this] {
        if (m_openTarget) m_openTarget(QStringLiteral("TForm34"));
        // The lists are read again so master data changed there show in the panel.
        m_panel->refreshLists();
    });
}

RegistrationDialog::~RegistrationDialog() = default;

bool RegistrationDialog::prepareForOpening()
{
    // Emptied first: rows left by a failed earlier emptying must not be stored under the next
    // number; false tells the caller not to open.
    if (const dbf::Result emptied = m_scratch.clear(); !emptied) {
        ui::showEngineError(emptied, tr("Ideiglenes táblák ürítése:"));
        return false;
    }
    // Saved once, then unfiltered, so the counter and the chooser see every registration until the
    // state is restored.
    if (!m_saved) {
        m_saved.emplace(m_registrations);
        ui::engineOk(m_registrations.setFiltered(false), tr("Hiba történt:"));
    }
    m_panel->refreshLists();
    m_pages->setCurrentIndex(0);
    m_panel->clear();
    // A number or message left from before would otherwise be stored with the new registration.
    m_generated.reset();
    m_mail->forget();
    refreshCounters();
    return true;
}

void RegistrationDialog::done(int result)
{
    // A value still open in an item-line cell counts as typed: it is asked about, never dropped.
    if (!ui::GridTableModel::commitOpenEditors(m_scratch.itemLines())) return;
    // Unstored data is asked about; nothing is asked when the scratch tables are empty.
    if (!m_scratch.isEmpty()) {
        if (!ui::services().ask(tr("Figyelem:"), tr("Biztosan befejezi az adatok tárolása nélkül ?"))) return;
        // Rows that cannot be emptied now are emptied at the next opening.
        if (const dbf::Result emptied = m_scratch.clear(); !emptied)
            ui::showEngineError(emptied, tr("Ideiglenes táblák ürítése:"));
        refreshCounters();
    }
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

// Skips the open-cell commit and the question; used by resetAll when emptying failed.
void RegistrationDialog::closeWithoutAsking()
{
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(QDialog::Rejected);
}

void RegistrationDialog::generateNumber()
{
    // A failed generation leaves no number, so nothing half-made can be stored.
    m_generated.reset();
    // generate runs only after the stored numbers were taken up, with the current book and the
    // trimmed predecessor.
    if (m_numbering.takeUpStoredNumbers())
        m_generated = m_numbering.generate(m_currentBook(), m_panel->predecessorField()->text().trimmed());
    // The field is emptied when generation failed, so it never shows a number that cannot be
    // stored.
    m_panel->numberField()->setText(m_generated ? m_generated->number : QString());
}

void RegistrationDialog::clearPredecessor()
{
    // The number was generated for the old predecessor, so it goes too; checksPass compares the
    // two.
    m_panel->predecessorField()->clear();
    m_panel->numberField()->clear();
    m_generated.reset();
}

void RegistrationDialog::predecessorChosen(const QString& number)
{
    // As in clearPredecessor: a new predecessor makes the shown number stale.
    m_panel->predecessorField()->setText(number);
    m_panel->numberField()->clear();
    m_generated.reset();
}

bool RegistrationDialog::checksPass()
{
    const struct
    {
        ui::DateEdit* editor;
        QString message;
    } dates[] = {
        {m_panel->archiveDate(), tr("Hibás az irattárba adás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
        {m_panel->deadline(), tr("Hibás a határidő dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
        {m_panel->forwardDate(), tr("Hibás a továbbítás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
    };
    for (const auto& date : dates) {
        // An empty date is allowed; only a filled-in date with an invalid text stops the check.
        if (!date.editor->isEmptyDate() && !ui::IsValidDateText(date.editor->dateText())) {
            ui::showFieldFault(date.editor, tr("Figylem:"), date.message);
            return false;
        }
    }
    // The number shown must be the one generated for the predecessor shown.
    const bool numbered = m_generated && !m_panel->numberField()->text().trimmed().isEmpty() &&
                          m_generated->predecessor == m_panel->predecessorField()->text().trimmed();
    if (!numbered) {
        ui::showFieldFault(m_panel->generateButton(), tr("Hiba történt:"),
                           tr("Nincs iktatószám generálva !!!"));
        return false;
    }
    if (m_panel->title().trimmed().isEmpty()) {
        ui::showFieldFault(m_panel->titleField(), tr("Hiba történt:"), tr("Cím megadása kötelező !!!"));
        return false;
    }
    if (m_panel->type().isEmpty()) {
        ui::showFieldFault(m_panel->typeField(), tr("Hiba történt:"), tr("Típus megadása kötelező !!!"));
        return false;
    }
    // Text the tables cannot hold is refused where it was typed, before anything is written.
    QString refusal;
    // unstorableEditor gives the editor whose text cannot be stored, with its reason in refusal;
    // null when all fit.
    if (QWidget* unstorable = m_panel->unstorableEditor(refusal)) {
        ui::showFieldFault(unstorable, tr("Hiba történt:"), refusal);
        return false;
    }
    return true;
}

std::optional<RegistrationStore::DiaryEntry> RegistrationDialog::offerDiaryEntry()
{
    const QString deadline = m_panel->deadline()->dateText();
    // Both sides are date texts compared as strings; a deadline of today or earlier is not
    // offered.
    if (m_panel->deadline()->isEmptyDate() || deadline <= ui::toDateText(ui::services().today()))
        return std::nullopt;
    if (!ui::services().ask(
            tr("Figyelem:"),
            tr("A határidő dátum meg lett adva, és nagyobb, mint a mai nap ! Be kívánja jegyezi a "
               "határidő naplóba az iktatást, mint elvégzendő feladatot ?")))
        return std::nullopt;
    return RegistrationStore::DiaryEntry{deadline, m_panel->title(), m_panel->description()};
}

bool RegistrationDialog::store()
{
    // The item line still being typed is stored with the registration, its open cell included.
    if (!ui::GridTableModel::commitOpenEditors(m_scratch.itemLines())) return false;
    if (!checksPass()) return false;
    const auto diary = offerDiaryEntry();
    // checksPass made sure m_generated is set; the lambda lets the panel write its fields into the
    // registration row, and companion() is nullopt when no message was read.
    if (!m_store.store(
            m_currentBook(), *m_generated, [this](dbf::Table& t) { return m_panel->writeTo(t); }, diary,
            m_mail->companion()))
        return false;
    ui::services().message(tr("Adatok felvétele:"), tr("Adatok tárolása rendben megtörtént !!!"));
    // Even if emptying fails here and the dialog closes, the registration was stored, so store
    // still returns true.
    resetAll();
    return true;
}

void RegistrationDialog::discard()
{
    if (!ui::services().ask(tr("Figyelem:"), tr("Biztosan elvet minden adatot tárolás nélkül ?"))) return;
    resetAll();
}

bool RegistrationDialog::resetAll()
{
    m_pages->setCurrentIndex(0);
    m_panel->clear();
    m_generated.reset();
    m_mail->forget();
    // Counters are refreshed before the result is looked at, so they show whatever rows stayed.
    const dbf::Result emptied = m_scratch.clear();
    refreshCounters();
    if (emptied) return true;
    // Rows left in the scratch tables would be stored under the next number: the dialog closes, and
    // opening it again empties them first.
    ui::showEngineError(emptied, tr("Ideiglenes táblák ürítése:"));
    closeWithoutAsking();
    return false;
}

bool RegistrationDialog::readMail(const QString& path)
{
    const bool read = m_mail->read(path);
    // Refreshed on either outcome; a successful read adds stored-file rows.
    refreshCounters();
    return read;
}

namespace {

// The first local .eml file among the dropped ones; empty when there is none.
QString droppedMessage(const QMimeData* dropped)
{
    // Only local files count, the extension in any case, e.g. "A.EML"; the first such file wins
    // and the rest are ignored.
    for (const QUrl& url : dropped->urls())
        if (url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
            return url.toLocalFile();
    return {};
}

} // namespace

void RegistrationDialog::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags without a message are not accepted, so no drop is offered for them.
    if (!droppedMessage(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void RegistrationDialog::dropEvent(QDropEvent* event)
{
    const QString path = droppedMessage(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    readMail(path);
}

bool RegistrationDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // DragEnter and DragMove are handled alike; Qt's QDragEnterEvent derives from
        // QDragMoveEvent. Accepting on each move keeps the drop allowed as the pointer crosses
        // children, and returning true keeps the child from handling it.
        if (auto* drag = static_cast<QDragMoveEvent*>(event); !droppedMessage(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Drop:
        if (auto* drop = static_cast<QDropEvent*>(event); !droppedMessage(drop->mimeData()).isEmpty()) {
            // Dropping onto a child goes through the dialog's own dropEvent, so both ways read the
            // message alike.
            dropEvent(drop);
            return true;
        }
        break;
    default:
        break;
    }
    // Everything else, and drags without a message, go on as usual.
    return QDialog::eventFilter(watched, event);
}

void RegistrationDialog::refreshCounters()
{
    // The book counter and every detail page's counter and navigator are read again from their
    // tables.
    m_bookCounter->refresh();
    m_details->refresh();
}

} // namespace registration
