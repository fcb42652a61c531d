#include "PreregistrationDialog.h"

#include "BulkFields.h"
#include "RunProgress.h"
#include "TickedFields.h"

#include "data/DataModule.h"
#include "data/StorableText.h"
#include "dbf/Table.h"
#include "registration/SavedFilter.h"
#include "ui/DateEdit.h"
#include "ui/DateText.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FieldFault.h"
#include "ui/LookupCombo.h"
#include "ui/Percent.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace bulk {

namespace {

QPushButton* button(const QString& text, const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false); // Enter moves between the fields
    return b;
}

} // namespace

PreregistrationDialog::PreregistrationDialog(data::DataModule& data, std::function<QString()> currentBook,
                                             std::function<void(const QString&)> openTarget, QWidget* parent)
    : QDialog(parent), m_data(data), m_currentBook(std::move(currentBook)),
      m_openTarget(std::move(openTarget)), m_numbering(data.table("tbl_Iktkonyv"), data.table("tbl_Ikt")),
      m_run(data, m_numbering)
{
    setObjectName(QStringLiteral("TForm151"));
    setWindowTitle(tr("Csoportos előiktatás:"));

    m_bookCount = new QLabel(this);
    m_bookCount->setObjectName(QStringLiteral("Label1"));
    m_pieces = new QLineEdit(this);
    m_pieces->setObjectName(QStringLiteral("MaskEdit1"));
    m_pieces->setInputMask(QStringLiteral("000"));
    m_pieces->setMaximumWidth(m_pieces->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("Edit18"));
    m_title->setMaxLength(60);
    m_type = new ui::LookupCombo(this);
    m_type->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_type->setOffersEmptyChoice(true);
    m_type->setSource(&data.table("tbl_T_Tip"), QStringLiteral("TIP"));
    m_masterData = new QToolButton(this);
    m_masterData->setObjectName(QStringLiteral("SpeedButton1"));
    m_masterData->setToolTip(tr("Törzsadatok felvétele / karbantartása"));
    m_masterData->setIcon(QIcon::fromTheme(QStringLiteral("x-office-address-book"),
                                           style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    m_fields = new TickedFields(data, preregistrationFields(), 7, this);
    m_progress = new RunProgress(RunProgress::Numbers::Shown, this);
    m_start = button(tr("Indul"), "BitBtn2", this);
    m_reset = button(tr("Alaphelyzet"), "BitBtn3", this);
    auto* finish = button(tr("Befejezés"), "BitBtn1", this);
    ui::EnterMovesFocus::install({m_pieces, m_title});

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Iktatókönyvben tárolt bejegyzések száma"), this));
    header->addWidget(m_bookCount);
    header->addStretch();
    header->addWidget(m_masterData);
    auto* common = new QFormLayout;
    common->addRow(tr("Iktatandó darabszám:"), m_pieces);
    common->addRow(tr("Cím:"), m_title);
    common->addRow(tr("Típus:"), m_type);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_reset);
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(common);
    layout->addWidget(m_fields);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(760, 560); // room for the longer list values

    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(m_reset, &QPushButton::clicked, this, &PreregistrationDialog::prepareForOpening);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_masterData, &QToolButton::clicked, this, [this] {
        if (m_openTarget) m_openTarget(QStringLiteral("TForm34"));
        const QString type = m_type->currentValue();
        m_type->refresh();
        m_type->setCurrentValue(type);
        m_fields->refreshLists();
    });
}

void PreregistrationDialog::prepareForOpening()
{
    showBookCount();
    m_start->setEnabled(true);
    m_pieces->clear();
    m_title->clear();
    m_type->refresh();
    m_type->clearChoice();
    m_fields->refreshLists();
    m_fields->reset();
    m_progress->reset();
}

void PreregistrationDialog::showBookCount()
{
    // Every registration of the book counts, whatever filter the user has on.
    dbf::Table& registrations = m_data.table("tbl_Ikt");
    registration::SavedFilter saved(registrations);
    registrations.setFiltered(false);
    m_bookCount->setText(QString::number(registrations.recordCount()));
    saved.restore();
}

QString PreregistrationDialog::pieceText() const
{
    // The mask leaves a blank wherever no digit was typed, also between digits.
    return m_pieces->text().remove(u' ');
}

bool PreregistrationDialog::checksPass()
{
    const QString caption = tr("Figylem:");
    const QString pieces = pieceText();
    if (pieces.isEmpty()) {
        ui::showFieldFault(m_pieces, caption, tr("Nincs megadva az iktatandó darabszám !!!"));
        return false;
    }
    if (pieces.toInt() == 0) {
        ui::showFieldFault(m_pieces, caption, tr("Az iktatandó darabszám nem lehet nulla !!!"));
        return false;
    }
    if (m_title->text().trimmed().isEmpty()) {
        ui::showFieldFault(m_title, caption, tr("Az iktatások címének megadása kötelező !!!"));
        return false;
    }
    if (m_type->currentValue().trimmed().isEmpty()) {
        ui::showFieldFault(m_type, caption, tr("Az iktatások típusának megadása kötelező !!!"));
        return false;
    }
    ui::DateEdit* deadline = m_fields->dateEditor("HIDO");
    if (m_fields->isTicked("HIDO") && !deadline->isEmptyDate() &&
        !ui::IsValidDateText(deadline->dateText())) {
        ui::showFieldFault(deadline, caption, tr("Hibás a határidő dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"));
        return false;
    }
    // Text the tables cannot hold would stop the run at its first piece; it is refused where it
    // was typed instead.
    QWidget* unstorable =
        data::StorableText::representable(m_title->text()) ? m_fields->unstorableEditor() : m_title;
    if (unstorable) {
        ui::showFieldFault(unstorable, caption, tr("Az érték nem tárolható karaktert tartalmaz !!!"));
        return false;
    }
    return true;
}

bool PreregistrationDialog::start()
{
    if (!m_start->isEnabled() || !checksPass()) return false;
    Preregistration::Request request;
    request.bookId = m_currentBook ? m_currentBook() : QString();
    request.pieces = pieceText().toInt();
    request.title = m_title->text();
    request.type = m_type->currentValue();
    request.values = m_fields->values();

    m_start->setEnabled(false);
    m_reset->setEnabled(false);
    m_progress->start(request.pieces);
    m_running = true;
    ui::PercentStep step;
    const Preregistration::Outcome outcome =
        m_run.run(request, [this, &request, &step](const Preregistration::Progress& progress) {
            if (progress.done == 1) m_progress->showFirstMain(progress.firstMain);
            if (progress.done == request.pieces) m_progress->showLastMain(progress.lastMain);
            m_progress->showDone(progress.done, request.pieces);
            if (step.moved(progress.done, request.pieces))
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    m_running = false;
    m_reset->setEnabled(true);
    showBookCount();
    if (outcome.completed) return true;

    // What the display shows is what the book holds: the pieces of a batch that did not reach the
    // files are not counted.
    m_progress->showFirstMain(outcome.firstMain);
    m_progress->showLastMain(outcome.lastMain);
    m_progress->showDone(outcome.done, request.pieces);
    if (!outcome.failure) return false; // the numbering has said why
    const std::string_view code = outcome.failure.name();
    ui::services().message(tr("Hiba történt:"),
                           tr("Hiba: %1 !!!\nElkészült: %2 db")
                               .arg(QString::fromLatin1(code.data(), qsizetype(code.size())))
                               .arg(outcome.done));
    return false;
}

void PreregistrationDialog::done(int result)
{
    // The run repaints between pieces; a close request arriving then waits for its end.
    if (m_running) return;
    QDialog::done(result);
}

} // namespace bulk
