#include "RegistrationOverviewDialog.h"

#include "StoredRegistrationView.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "ui/RecordNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#define L(text) QT_TRANSLATE_NOOP("retrieval", text)

namespace retrieval {

RegistrationOverviewDialog::RegistrationOverviewDialog(data::DataModule& data,
                                                       std::function<void()> openFilter, QWidget* parent)
    : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("TForm58"));
    setWindowTitle(tr("Iktatás adatok áttekintése:"));
    m_view = new StoredRegistrationView(
        data, registration::DetailPages::Access::ReadOnly,
        {L("Iktatókönyvben tárolt bejegyzések száma"), L("Sztornózva"), L("Selejtezve")}, this);
    m_view->details().enableFileOpening();

    // Printing one registration belongs to the printed reports; until they are part of the program
    // the button stays visible and inactive.
    m_print = new QToolButton(this);
    m_print->setObjectName(QStringLiteral("SpeedButton2"));
    m_print->setText(tr("Nyomtatás"));
    m_print->setToolTip(tr("Nyomtatás"));
    m_print->setEnabled(false);
    auto* finish = new QPushButton(tr("Befejezés"), this);
    finish->setObjectName(QStringLiteral("BitBtn1"));
    finish->setAutoDefault(false);
    m_view->buttonRow()->insertWidget(1, m_print);
    m_view->buttonRow()->addWidget(finish);
    (new QVBoxLayout(this))->addWidget(m_view);
    resize(960, 640); // room for both columns of the registration panel

    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_view->filterButton(), &QToolButton::clicked, this, [openFilter = std::move(openFilter)] {
        if (openFilter) openFilter();
    });

    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    m_view->fillHooks(hooks);
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

RegistrationOverviewDialog::~RegistrationOverviewDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
}

void RegistrationOverviewDialog::setNavigationEnabled(bool enabled)
{
    m_view->navigator()->setEnabled(enabled);
}

void RegistrationOverviewDialog::showEvent(QShowEvent* event)
{
    m_view->reset();
    QDialog::showEvent(event);
}

} // namespace retrieval
