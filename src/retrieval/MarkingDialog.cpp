/*
 * Builds a read-only browser of the stored registrations with an action button and a finish
 * button, and brackets each opening between the RegistrationAction's opened() and closing() calls.
 * On the first non-spontaneous show the registration filter in force is saved and the action is
 * told it was opened. done() tells the action it is closing and then puts the saved filter back.
 * The action button acts on the current registration and redraws it. The dialog's hooks are
 * registered with the rule host under its object name and removed in the destructor.
 */
#include "MarkingDialog.h"

#include "MarkingKind.h"
#include "RegistrationAction.h"
#include "StoredRegistrationView.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "ui/CommandRow.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Only marks the texts for the translator under context "retrieval"; they are translated where
// they are shown.
#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

MarkingDialog::MarkingDialog(data::DataModule& data, const MarkingKind& kind, RegistrationAction& action,
                             std::function<void()> openFilter, QWidget* parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_actionRun(action)
{
    // The object name is the key for registerDialog below and for the destructor's
    // unregisterDialog, so it must be set before either.
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QCoreApplication::translate("retrieval", kind.caption));
    m_view = new StoredRegistrationView(
        data, registration::DetailPages::Access::ReadOnly,
        {L("Ikt. könyvben tárolt bejegyz.-ek sz."), L("Sztorn."), L("Slejt.-ve")}, this);
    m_action = ui::commandButton(QCoreApplication::translate("retrieval", kind.actionText), "BitBtn3", this);
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    m_view->buttonRow()->addWidget(m_action);
    m_view->buttonRow()->addWidget(m_finish);
    (new QVBoxLayout(this))->addWidget(m_view);
    resize(960, 640); // room for both columns of the registration panel

    connect(m_action, &QPushButton::clicked, this, &MarkingDialog::act);
    connect(m_finish, &QPushButton::clicked, this, &QDialog::accept);
    // The opener is moved into the lambda; an empty one leaves the button without effect.
    connect(m_view->filterButton(), &QToolButton::clicked, this, [openFilter = std::move(openFilter)] {
        if (openFilter) openFilter();
    });

    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    m_view->fillHooks(hooks);
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

MarkingDialog::~MarkingDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
}

void MarkingDialog::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must neither save the filter again nor reset the view.
    if (!event->spontaneous()) {
        // m_saved stays set until done(), so a second show within the same opening neither
        // overwrites the saved filter nor calls opened() twice.
        if (!m_saved) {
            m_saved.emplace(m_view->registrations());
            m_actionRun.opened();
        }
        m_view->reset();
    }
    QDialog::showEvent(event);
}

void MarkingDialog::done(int result)
{
    // accept, reject and the window's close all end here; closing() runs while this opening's
    // filter is still in force, and only then is the saved one restored.
    if (m_saved) {
        m_actionRun.closing();
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

void MarkingDialog::act()
{
    m_actionRun.actOnCurrent();
    // Redraws the registration so that the marker just set shows at once.
    m_view->showCurrent();
}

} // namespace retrieval
