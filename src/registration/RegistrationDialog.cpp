#include "RegistrationDialog.h"
#include "ui/EngineError.h"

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
#include "ui/TableModel.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace registration {

namespace {

QPushButton* button(const QString& text, const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    // Enter moves between the fields; it must not press a button.
    b->setAutoDefault(false);
    return b;
}

QTableView* grid(const char* objectName, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(QLatin1String(objectName));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

} // namespace

RegistrationDialog::RegistrationDialog(data::DataModule& data, std::function<QString()> currentBook,
                                       std::function<void(const QString&)> openTarget, QWidget* parent)
    : QDialog(parent), m_data(data), m_currentBook(std::move(currentBook)),
      m_openTarget(std::move(openTarget)), m_registrations(data.table("tbl_Ikt")),
      m_numbering(data.table("tbl_Iktkonyv"), m_registrations), m_scratch(data), m_files(data.config())
{
    setObjectName(QStringLiteral("TForm33"));
    setWindowTitle(tr("Iktatási művelet:"));

    m_panel = new RegistrationPanel(data, this);
    m_choice = new RegistrationChoiceDialog(m_registrations, this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(m_panel, tr("Iktatási adatok"));
    m_pages->addTab(itemLinesPage(), tr("Egyéb iktatási tételek"));
    m_pages->addTab(filesPage(m_scratch.linkedFiles(), true), tr("Iktatáshoz társított fájlok"));
    m_pages->addTab(filesPage(m_scratch.storedFiles(), false), tr("Belső adatállományban tárolandó fájlok"));

    m_bookCounter = new ui::RecordCounter(this);
    m_bookCounter->setTable(&m_registrations);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Iktatókönyvben tárolt bejegyzések száma"), this));
    header->addWidget(m_bookCounter);
    header->addStretch();

    QPushButton* storeButton = button(tr("Tárol"), "BitBtn2", this);
    QPushButton* discardButton = button(tr("Elvet"), "BitBtn3", this);
    QPushButton* archiveButton = button(tr("Archiválás"), "BitBtn4", this);
    // Scanning into the registration comes with the document archive; until then it stays visible.
    archiveButton->setEnabled(false);
    QPushButton* finish = button(tr("Befejezés"), "BitBtn1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(storeButton);
    buttons->addWidget(discardButton);
    buttons->addWidget(archiveButton);
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(storeButton, &QPushButton::clicked, this, [this] { store(); });
    connect(discardButton, &QPushButton::clicked, this, &RegistrationDialog::discard);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_panel->generateButton(), &QToolButton::clicked, this, &RegistrationDialog::generateNumber);
    connect(m_panel->clearPredecessorButton(), &QToolButton::clicked, this,
            &RegistrationDialog::clearPredecessor);
    connect(m_panel->choosePredecessorButton(), &QToolButton::clicked, this, [this] {
        m_choice->setPurpose(RegistrationChoiceDialog::Purpose::Predecessor);
        m_choice->exec();
    });
    connect(m_choice, &RegistrationChoiceDialog::chosen, this, &RegistrationDialog::predecessorChosen);
    connect(m_panel->masterDataButton(), &QToolButton::clicked, this, [this] {
        if (m_openTarget) m_openTarget(QStringLiteral("TForm34"));
        m_panel->refreshLists();
    });
}

RegistrationDialog::~RegistrationDialog() = default;

QWidget* RegistrationDialog::itemLinesPage()
{
    auto* page = new QWidget(this);
    QTableView* view = grid("DBGrid1", page);
    auto* model = new ui::GridTableModel(
        m_scratch.itemLines(),
        {{"A", "Tétel - A"}, {"B", "Tétel - B"}, {"C", "Tétel - C"}, {"D", "Tétel - D"}}, true, page);
    model->attachView(view);
    auto* navigator = new ui::RecordNavigator(page);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setTable(&m_scratch.itemLines());
    auto* counter = new ui::RecordCounter(page);
    counter->setTable(&m_scratch.itemLines());
    m_navigators << navigator;
    m_detailCounters << counter;
    connect(navigator, &ui::RecordNavigator::triggered, counter, &ui::RecordCounter::refresh);

    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(tr("Iktatáshoz kapcsolt egyéb tételek száma:"), page));
    count->addWidget(counter);
    count->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(navigator);
    layout->addWidget(view);
    layout->addLayout(count);
    return page;
}

QWidget* RegistrationDialog::filesPage(dbf::Table& table, bool linked)
{
    auto* page = new QWidget(this);
    QTableView* view = grid(linked ? "DBGrid2" : "DBGrid3", page);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QList<ui::TableModel::Column> columns{{QStringLiteral("FILE"), tr("Fájl név")}};
    if (linked) columns << ui::TableModel::Column{QStringLiteral("ELUT"), tr("Elérési út")};
    columns << ui::TableModel::Column{QStringLiteral("FTIP"), tr("Fájl típus")}
            << ui::TableModel::Column{QStringLiteral("FSIZE"), tr("Fájl méret [byte]")};
    if (linked)
        columns << ui::TableModel::Column{QStringLiteral("DNAME"), tr("Lemez név")}
                << ui::TableModel::Column{QStringLiteral("UTMDAT"), tr("Utolsó módosítás dátuma")};
    auto* model = new ui::TableModel(table, columns, page);
    model->attachView(view);

    auto* navigator = new ui::RecordNavigator(page);
    navigator->setObjectName(linked ? QStringLiteral("DBNavigator2") : QStringLiteral("DBNavigator3"));
    navigator->setTable(&table);
    // These rows come only from the chooser: moving and deleting is all the navigator offers.
    for (auto which : {ui::RecordNavigator::Button::Insert, ui::RecordNavigator::Button::Edit,
                       ui::RecordNavigator::Button::Post, ui::RecordNavigator::Button::Cancel,
                       ui::RecordNavigator::Button::Refresh})
        navigator->setButtonVisible(which, false);
    auto* counter = new ui::RecordCounter(page);
    counter->setTable(&table);
    m_navigators << navigator;
    m_detailCounters << counter;
    connect(navigator, &ui::RecordNavigator::triggered, counter, &ui::RecordCounter::refresh);

    QPushButton* choose = linked ? button(tr("Társítandó fájlok kiválasztása"), "BitBtn5", page)
                                 : button(tr("Tárolandó fájlok kiválasztása"), "BitBtn6", page);
    connect(choose, &QPushButton::clicked, this, [this, &table, linked, counter] {
        if (linked)
            m_files.chooseLinked(table);
        else
            m_files.chooseStored(table);
        counter->refresh();
    });

    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(linked ? tr("Iktatáshoz társított fájlok száma:")
                                       : tr("Belső adatállományban tárolandó fájlok száma:"),
                                page));
    count->addWidget(counter);
    count->addStretch();
    count->addWidget(choose);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(navigator);
    layout->addWidget(view);
    layout->addLayout(count);
    return page;
}

void RegistrationDialog::showEvent(QShowEvent* event)
{
    if (!m_saved) {
        m_saved.emplace(m_registrations);
        m_registrations.setFiltered(false);
    }
    m_panel->refreshLists();
    m_pages->setCurrentIndex(0);
    m_panel->clear();
    m_generated.reset();
    refreshCounters();
    QDialog::showEvent(event);
}

void RegistrationDialog::done(int result)
{
    if (!m_scratch.isEmpty()) {
        if (!ui::services().ask(tr("Figyelem:"), tr("Biztosan befejezi az adatok tárolása nélkül ?"))) return;
        m_scratch.clear();
        refreshCounters();
    }
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

void RegistrationDialog::generateNumber()
{
    // A failed generation leaves no number, so nothing half-made can be stored.
    m_generated = m_numbering.generate(m_currentBook(), m_panel->predecessorField()->text().trimmed());
    m_panel->numberField()->setText(m_generated ? m_generated->number : QString());
}

void RegistrationDialog::clearPredecessor()
{
    m_panel->predecessorField()->clear();
    m_panel->numberField()->clear();
    m_generated.reset();
}

void RegistrationDialog::predecessorChosen(const QString& number)
{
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
    return true;
}

void RegistrationDialog::offerDiaryEntry()
{
    const QString deadline = m_panel->deadline()->dateText();
    if (m_panel->deadline()->isEmptyDate() || deadline <= ui::toDateText(ui::services().today())) return;
    if (!ui::services().ask(
            tr("Figyelem:"),
            tr("A határidő dátum meg lett adva, és nagyobb, mint a mai nap ! Be kívánja jegyezi a "
               "határidő naplóba az iktatást, mint elvégzendő feladatot ?")))
        return;
    dbf::Table& diary = m_data.table("tbl_HInaplo");
    dbf::Result result = diary.append();
    if (result) result = diary.setText("DAT", deadline.toStdString());
    if (result) result = diary.setText("TIME", "00:00");
    if (result) result = diary.setText("ISZ", m_generated->number.toStdString());
    if (result) result = diary.setText("SZOV", m_panel->title().toStdString());
    if (result) result = diary.setText("LEIR", m_panel->description().toStdString());
    if (result) result = diary.post();
    if (!result) {
        diary.cancel();
        ui::showEngineError(result, tr("Hiba történt:"));
    }
}

bool RegistrationDialog::writeRegistration()
{
    const GeneratedNumber& number = *m_generated;
    dbf::Result result = m_registrations.append();
    if (result) result = m_panel->writeTo(m_registrations);
    if (result) result = m_registrations.setText("ISZ", number.number.toStdString());
    if (result) result = m_registrations.setText("ELOT", number.prefix.toStdString());
    if (result) result = m_registrations.setInteger("FOSZ", number.main);
    if (result) result = m_registrations.setInteger("ALSZ", number.sub);
    if (result) result = m_registrations.setText("UTOT", number.suffix.toStdString());
    if (number.isFollowUp()) {
        if (result) result = m_registrations.setText("ELOIR", number.predecessor.toStdString());
        if (result) result = m_registrations.setText("ELOIRET", number.predecessorPrefix.toStdString());
        if (result) result = m_registrations.setInteger("ELOIRFOSZ", number.predecessorMain);
        if (result) result = m_registrations.setInteger("ELOIRALSZ", number.predecessorSub);
        if (result) result = m_registrations.setText("ELOIRUTOT", number.predecessorSuffix.toStdString());
    }
    if (result) result = m_registrations.post();
    if (!result) {
        m_registrations.cancel();
        ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
    return true;
}

bool RegistrationDialog::store()
{
    if (!checksPass()) return false;
    offerDiaryEntry();
    if (!writeRegistration()) return false;
    if (!m_scratch.transfer(m_generated->number)) return false;
    if (!m_numbering.commit(m_currentBook(), *m_generated)) return false;
    resetAll();
    ui::services().message(tr("Adatok felvétele:"), tr("Adatok tárolása rendben megtörtént !!!"));
    return true;
}

void RegistrationDialog::discard()
{
    if (!ui::services().ask(tr("Figyelem:"), tr("Biztosan elvet minden adatot tárolás nélkül ?"))) return;
    resetAll();
}

void RegistrationDialog::resetAll()
{
    m_pages->setCurrentIndex(0);
    m_panel->clear();
    m_generated.reset();
    m_scratch.clear();
    refreshCounters();
}

void RegistrationDialog::refreshCounters()
{
    m_bookCounter->refresh();
    for (ui::RecordCounter* counter : m_detailCounters)
        counter->refresh();
    for (ui::RecordNavigator* navigator : m_navigators)
        navigator->updateButtons();
}

} // namespace registration
