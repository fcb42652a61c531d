/*
 * Wraps a read-only StoredRegistrationView with storno and finish buttons, and registers the
 * view's hooks with the rule host under this dialog's object name for its lifetime. On each
 * programmatic show it saves the registration table's state once and resets the view; done()
 * restores that state. The storno button runs m_stornoRun and redraws the current registration
 * whatever the outcome.
 */
#include "StornoDialog.h"

#include "StoredRegistrationView.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

StornoDialog::StornoDialog(data::DataModule& data, std::function<void()> openFilter, QWidget* parent)
    : QDialog(parent), m_data(data), m_stornoRun(data.table("tbl_Ikt"), data.table("tbl_HInaplo"))
{
    setObjectName(QStringLiteral("TForm36"));
    setWindowTitle(tr("Iktatás sztorózása:"));
    m_view = new StoredRegistrationView(
        data, registration::DetailPages::Access::ReadOnly,
        {L("Ikt. könyvben tárolt bejegyz.-ek sz."), L("Sztorn."), L("Slejt.-ve")}, this);
    m_storno = new QPushButton(tr("Sztornóz"), this);
    m_storno->setObjectName(QStringLiteral("BitBtn3"));
    // Auto-default is off for both buttons, so Enter does not press either of them.
    m_storno->setAutoDefault(false);
    auto* finish = new QPushButton(tr("Befejezés"), this);
    finish->setObjectName(QStringLiteral("BitBtn1"));
    finish->setAutoDefault(false);
    m_view->buttonRow()->addWidget(m_storno);
    m_view->buttonRow()->addWidget(finish);
    (new QVBoxLayout(this))->addWidget(m_view);
    resize(960, 640); // room for both columns of the registration panel

    connect(m_storno, &QPushButton::clicked, this, [this] { cancelCurrent(); });
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    // With an empty openFilter, the filter button does nothing.
    connect(m_view->filterButton(), &QToolButton::clicked, this, [openFilter = std::move(openFilter)] {
        if (openFilter) openFilter();
    });

    data::DialogHooks hooks;
    // isShowing reports this dialog's visibility, and the view fills in the counter hooks.
    hooks.isShowing = [this] { return isVisible(); };
    m_view->fillHooks(hooks);
    // objectName must already be set here, because the destructor unregisters under the same name.
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

StornoDialog::~StornoDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
}

void StornoDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // The state is saved only once per opening; done() clears it so the next opening saves
        // afresh.
        if (!m_saved) m_saved.emplace(m_view->registrations());
        m_view->reset();
    }
    QDialog::showEvent(event);
}

void StornoDialog::done(int result)
{
    if (m_saved) {
        m_saved->restore();
        m_saved.reset();
    }
    QDialog::done(result);
}

Storno::Outcome StornoDialog::cancelCurrent()
{
    const Storno::Outcome outcome = m_stornoRun.cancelCurrent();
    // Every outcome is followed by a redraw, failures included, so the fields and markers show the
    // refreshed record.
    m_view->showCurrent();
    return outcome;
}

} // namespace retrieval
