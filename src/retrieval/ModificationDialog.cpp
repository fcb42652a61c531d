/*
 * Builds the editable registration browser with "Módosít", "Elvet" and "Befejezés" buttons, plus
 * an EditingGuard over the registration table and its three detail tables. Every way out (finish,
 * filter, close, a navigator move) first commits an open item-line cell and then asks the guard. A
 * refusal with text is shown and stops the attempt. The rule host gets hooks to switch editability
 * and the two modify buttons. Each show sets editability from the current registration's markers
 * and disables the buttons. The filter found at the first show is restored in done().
 */
#include "ModificationDialog.h"

#include "StoredRegistrationView.h"

#include "data/DataModule.h"
#include "data/RegistrationEdit.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "registration/RegistrationPanel.h"
#include "ui/CommandRow.h"
#include "ui/DateText.h"
#include "ui/EngineError.h"
#include "ui/GridTableModel.h"
#include "ui/RecordNavigator.h"
#include "ui/services/Services.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

ModificationDialog::ModificationDialog(data::DataModule& data, std::function<void()> openFilter,
                                       QWidget* parent)
    : QDialog(parent), m_data(data), m_guard(data.table("tbl_Ikt"), data.table("tbl_Ikt_Tet"),
                                             data.table("tbl_Ikt_All"), data.table("tbl_Ikt_Ball"))
{
    setObjectName(QStringLiteral("TForm150"));
    setWindowTitle(tr("Iktatás adatok módosítása:"));
    m_view = new StoredRegistrationView(data, registration::DetailPages::Access::Editable,
                                        {L("Iktatások sz."), L("Sztorn."), L("Slejt.-ve")}, this);
    using Kind = registration::DetailPages::Kind;
    m_view->details().chooseButton(Kind::LinkedFiles)->setObjectName(QStringLiteral("BitBtn4"));

    m_modify = ui::commandButton(tr("Módosít"), "BitBtn3", this);
    m_discard = ui::commandButton(tr("Elvet"), "BitBtn2", this);
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    m_view->buttonRow()->addWidget(m_modify);
    m_view->buttonRow()->addWidget(m_discard);
    m_view->buttonRow()->addWidget(m_finish);
    (new QVBoxLayout(this))->addWidget(m_view);
    resize(960, 640); // room for both columns of the registration panel
    // Within this dialog the buttons are only turned on through the rule host's
    // setModifyButtonsEnabled hook; showing, storing and dropping all turn them off.
    setModifyButtonsEnabled(false);

    connect(m_modify, &QPushButton::clicked, this, [this] { modify(); });
    connect(m_discard, &QPushButton::clicked, this, &ModificationDialog::discard);
    connect(m_finish, &QPushButton::clicked, this, [this] {
        if (!mayLeave(EditingGuard::Attempt::FinishOrFilter)) return;
        // The flag spans the accept() call so that done() skips its CloseOrMove check, which
        // mayLeave has just replaced with the FinishOrFilter one.
        m_finishing = true;
        accept();
        m_finishing = false;
    });
    connect(m_view->filterButton(), &QToolButton::clicked, this, [this, openFilter = std::move(openFilter)] {
        if (mayLeave(EditingGuard::Attempt::FinishOrFilter) && openFilter) openFilter();
    });
    // A move is refused before it happens: moving off an edited registration would store it.
    using B = ui::RecordNavigator::Button;
    // The filter on each move button lets eventFilter swallow the press before the navigator acts.
    for (B move : {B::First, B::Prior, B::Next, B::Last})
        m_view->navigator()->button(move)->installEventFilter(this);

    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    m_view->fillHooks(hooks);
    hooks.setEditable = [this](bool editable) { setEditable(editable); };
    hooks.setModifyButtonsEnabled = [this](bool enabled) { setModifyButtonsEnabled(enabled); };
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

ModificationDialog::~ModificationDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
}

void ModificationDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // Saved only at the first show of an opening; unlike the marking dialog, no action is
        // told.
        if (!m_saved) m_saved.emplace(m_view->registrations());
        m_view->reset();
        applyEditability();
        // Right after reset nothing has been edited, so there is nothing to store or drop.
        setModifyButtonsEnabled(false);
    }
    QDialog::showEvent(event);
}

void ModificationDialog::done(int result)
{
    // Esc and the window's close arrive here with m_finishing false; a refusal returns before
    // QDialog::done, so the dialog stays open.
    if (!m_finishing && !mayLeave(EditingGuard::Attempt::CloseOrMove)) return;
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

bool ModificationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse press, a mouse release and a Space key press on a watched button all count as parts
    // of a click.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (press && qobject_cast<QToolButton*>(watched)) {
        // The refusal is told once, when the click is completed.
        const bool completes = event->type() != QEvent::MouseButtonPress;
        // A value still open in an item-line cell makes its line one being edited: the move is
        // refused rather than the line's grid being reset under it.
        if (completes && !commitOpenCell()) return true;
        const EditingGuard::Refusal refusal = m_guard.refusal(EditingGuard::Attempt::CloseOrMove);
        if (!refusal.text.isEmpty()) {
            if (completes) ui::services().message(refusal.caption, refusal.text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ModificationDialog::commitOpenCell()
{
    // Commits the editors of the item-lines table; a false result has already shown the cell's
    // message.
    return ui::GridTableModel::commitOpenEditors(
        m_view->details().table(registration::DetailPages::Kind::ItemLines));
}

bool ModificationDialog::mayLeave(EditingGuard::Attempt attempt)
{
    if (!commitOpenCell()) return false;
    const EditingGuard::Refusal refusal = m_guard.refusal(attempt);
    if (refusal.text.isEmpty()) return true;
    ui::services().message(refusal.caption, refusal.text);
    return false;
}

void ModificationDialog::applyEditability()
{
    const dbf::Table& registrations = m_view->registrations();
    // A missing STORNO or SVE value counts as unmarked; an empty set is never editable.
    const bool marked = !registrations.isEmpty() && (registrations.logical("STORNO").value_or(false) ||
                                                     registrations.logical("SVE").value_or(false));
    setEditable(!registrations.isEmpty() && !marked);
}

void ModificationDialog::setEditable(bool editable)
{
    m_view->panel().setEditable(editable);
    m_view->details().setEditable(editable);
}

void ModificationDialog::setModifyButtonsEnabled(bool enabled)
{
    m_modify->setEnabled(enabled);
    m_discard->setEnabled(enabled);
}

bool ModificationDialog::modify()
{
    dbf::Table& registrations = m_view->registrations();
    // Outside Edit state there is nothing to store, so this returns false without a message.
    if (registrations.state() != dbf::TableState::Edit) return false;
    // The registration's post would post a detail row being edited with it: a half-typed item line
    // is finished or dropped with its own navigator first.
    if (!mayLeave(EditingGuard::Attempt::Modify)) return false;
    const struct
    {
        const char* field;
        QString message;
    } dates[] = {
        {"ERKDAT", tr("Hibás az érkezés dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
        {"IRLEAD", tr("Hibás az irattárba adás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
        {"TOVDAT", tr("Hibás a továbbítás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
    };
    // Empty dates pass, and only the first invalid one is reported: a bad ERKDAT and a bad TOVDAT
    // together show only the arrival-date message.
    for (const auto& date : dates) {
        const QString text = static_cast<QLineEdit*>(m_view->panel().editor(date.field))->text().trimmed();
        if (!text.isEmpty() && !ui::IsValidDateText(text)) {
            ui::services().message(tr("Figylem:"), date.message);
            return false;
        }
    }
    // The registration is stored as a modification through RegistrationEdit.
    if (const dbf::Result result = data::RegistrationEdit::post(m_data, data::ChangeKind::Modified);
        !result) {
        // The edits stay open so that nothing typed is lost. A refusal by the record view (text the
        // tables cannot hold) has named the field already.
        if (result.code() != dbf::ErrorCode::Aborted) ui::showEngineError(result, tr("Hiba történt:"));
        return false;
    }
    // After a successful store the buttons stay off until a new change turns them on.
    setModifyButtonsEnabled(false);
    return true;
}

void ModificationDialog::discard()
{
    dbf::Table& registrations = m_view->registrations();
    // The cancel's result is ignored; outside Edit state nothing is cancelled.
    if (registrations.state() == dbf::TableState::Edit)
        dbf::ignoreResult(registrations.cancel(), "a rule that refuses the cancel has told the user why");
    // Redraws the registration from its stored values, replacing whatever was typed.
    m_view->showCurrent();
    setModifyButtonsEnabled(false);
}

} // namespace retrieval
