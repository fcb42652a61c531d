/*
 * The dialog gathers a piece count, a title, a type and the ticked common values, checks them, and
 * hands them to a Preregistration run that writes the pieces into the current book. The numbering
 * is built over the book catalogue and the registrations table and lent to the run. During the run
 * a callback fills the progress display. When the run stops early, the display is rewritten from
 * the outcome, so it matches what the book durably holds. The book count is read unfiltered when
 * the dialog opens and again after every run.
 */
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
#include "ui/EngineError.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FieldFault.h"
#include "ui/LookupCombo.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bulk {

// m_numbering is declared before m_run, so it is constructed first. m_run keeps a reference to it,
// so swapping those two members would hand the run a numbering not yet built.
PreregistrationDialog::PreregistrationDialog(data::DataModule& data, std::function<QString()> currentBook,
                                             std::function<void(const QString&)> openTarget, QWidget* parent)
    : BulkRunDialog(data, std::move(openTarget), parent), m_data(data), m_currentBook(std::move(currentBook)),
      m_numbering(data.table("tbl_Iktkonyv"), data.table("tbl_Ikt")), m_run(data, m_numbering)
{
    setObjectName(QStringLiteral("TForm151"));
    setWindowTitle(tr("Csoportos előiktatás:"));

    m_pieces = new QLineEdit(this);
    m_pieces->setObjectName(QStringLiteral("MaskEdit1"));
    // Each mask position takes one optional digit, so the count ranges over 0 to 999. The width
    // fits five digits plus a margin.
    m_pieces->setInputMask(QStringLiteral("000"));
    m_pieces->setMaximumWidth(m_pieces->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("Edit18"));
    // 60 is also the width of the CIM field in the registrations layout.
    m_title->setMaxLength(60);
    m_type = new ui::LookupCombo(this);
    m_type->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // The empty choice lets prepareForOpening leave the type blank, so checksPass can insist that
    // one is picked.
    m_type->setOffersEmptyChoice(true);
    m_type->setSource(&data.table("tbl_T_Tip"), QStringLiteral("TIP"));
    ui::EnterMovesFocus::install({m_pieces, m_title});

    auto* common = new QFormLayout;
    common->addRow(tr("Iktatandó darabszám:"), m_pieces);
    common->addRow(tr("Cím:"), m_title);
    common->addRow(tr("Típus:"), m_type);
    // Numbers::Shown gives the progress display the first and last main number labels that start()
    // fills.
    assemble({preregistrationFields(), 7, RunProgress::Numbers::Shown, nullptr, common});
}

void PreregistrationDialog::masterDataChanged()
{
    // The choice is remembered across the reload, so a change to the type table does not drop what
    // the user picked.
    const QString type = m_type->currentValue();
    m_type->refresh();
    m_type->setCurrentValue(type);
}

void PreregistrationDialog::prepareForOpening()
{
    showBookCount();
    startButton()->setEnabled(true);
    m_pieces->clear();
    m_title->clear();
    m_type->refresh();
    m_type->clearChoice();
    // The lists are read again before the reset, so the cleared editors offer the current master
    // data.
    fields().refreshLists();
    fields().reset();
    progress().reset();
}

void PreregistrationDialog::showBookCount()
{
    // Every registration of the book counts, whatever filter the user has on.
    dbf::Table& registrations = m_data.table("tbl_Ikt");
    // The saved filter is put back after counting, so the user's filtered view of the book is
    // unchanged. If lifting the filter fails, the error is shown and the count is still read.
    registration::SavedFilter saved(registrations);
    ui::engineOk(registrations.setFiltered(false), tr("Hiba történt:"));
    bookCount()->setText(QString::number(registrations.recordCount()));
    saved.restore();
}

QString PreregistrationDialog::pieceText() const
{
    // The mask leaves a blank wherever no digit was typed, also between digits.
    return m_pieces->text().remove(u' ');
}

bool PreregistrationDialog::checksPass()
{
    // The checks run in a fixed order. The first one that fails is shown at its own editor and
    // stops the rest.
    const QString caption = tr("Figylem:");
    const QString pieces = pieceText();
    if (pieces.isEmpty()) {
        ui::showFieldFault(m_pieces, caption, tr("Nincs megadva az iktatandó darabszám !!!"));
        return false;
    }
    // pieceText holds only digits here, so a value of 0 can only come from zeros, such as "000".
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
    ui::DateEdit* deadline = fields().dateEditor("HIDO");
    // The deadline is checked only when its row is ticked and something was typed; an empty date
    // passes.
    if (fields().isTicked("HIDO") && !deadline->isEmptyDate() && !ui::IsValidDateText(deadline->dateText())) {
        ui::showFieldFault(deadline, caption, tr("Hibás a határidő dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!"));
        return false;
    }
    // Text the tables cannot hold would stop the run at its first piece; it is refused where it
    // was typed instead.
    QWidget* unstorable =
        data::StorableText::representable(m_title->text()) ? fields().unstorableEditor() : m_title;
    if (unstorable) {
        ui::showFieldFault(unstorable, caption, tr("Az érték nem tárolható karaktert tartalmaz !!!"));
        return false;
    }
    return true;
}

bool PreregistrationDialog::start()
{
    // A run cannot start twice from one opening, because the button state is checked before
    // anything else.
    if (!startButton()->isEnabled() || !checksPass()) return false;
    Preregistration::Request request;
    // With no book callback, the request carries an empty book identifier and the numbering
    // decides what to do with it.
    request.bookId = m_currentBook ? m_currentBook() : QString();
    request.pieces = pieceText().toInt();
    request.title = m_title->text();
    request.type = m_type->currentValue();
    request.values = fields().values();

    beginRun(request.pieces);
    const Preregistration::Outcome outcome =
        m_run.run(request, [this, &request](const Preregistration::Progress& made) {
            if (made.done == 1) progress().showFirstMain(made.firstMain);
            if (made.done == request.pieces) progress().showLastMain(made.lastMain);
            showDone(made.done, request.pieces);
        });
    endRun();
    showBookCount();
    if (outcome.completed) return true;

    // What the display shows is what the book holds: the pieces of a batch that did not reach the
    // files are not counted.
    progress().showFirstMain(outcome.firstMain);
    progress().showLastMain(outcome.lastMain);
    progress().showDone(outcome.done, request.pieces);
    if (!outcome.failure) return false; // the numbering has said why
    // The count passed is the durable one from the outcome, not the last figure the progress
    // reported.
    reportFailure(outcome.failure.name(), outcome.done);
    return false;
}

} // namespace bulk
