#include "GroupModificationDialog.h"

#include "BulkFields.h"
#include "RunProgress.h"
#include "TickedFields.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "ui/DateEdit.h"
#include "ui/DateText.h"
#include "ui/FieldFault.h"
#include "ui/LookupCombo.h"
#include "ui/Percent.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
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

QToolButton* toolButton(const char* objectName, const QString& hint, const char* theme,
                        QStyle::StandardPixmap fallback, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setToolTip(hint);
    b->setIcon(QIcon::fromTheme(QLatin1String(theme), parent->style()->standardIcon(fallback)));
    return b;
}

} // namespace

GroupModificationDialog::GroupModificationDialog(data::DataModule& data,
                                                 std::function<void(const QString&)> openTarget,
                                                 QWidget* parent)
    : QDialog(parent), m_data(data), m_openTarget(std::move(openTarget)), m_run(data)
{
    setObjectName(QStringLiteral("TForm152"));
    setWindowTitle(tr("Csoportos módosítás:"));

    m_setSize = new QLabel(this);
    m_setSize->setObjectName(QStringLiteral("Label1"));
    m_filter =
        toolButton("SpeedButton2", tr("Szűrés"), "view-filter", QStyle::SP_FileDialogContentsView, this);
    m_masterData = toolButton("SpeedButton1", tr("Törzsadatok felvétele / karbantartása"),
                              "x-office-address-book", QStyle::SP_FileDialogDetailedView, this);
    m_fields = new TickedFields(data, groupModificationFields(), 10, this);
    m_progress = new RunProgress(RunProgress::Numbers::Hidden, this);
    m_start = button(tr("Indul"), "BitBtn2", this);
    m_reset = button(tr("Alaphelyzet"), "BitBtn3", this);
    auto* finish = button(tr("Befejezés"), "BitBtn1", this);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Iktatókönyvben tárolt bejegyzések száma"), this));
    header->addWidget(m_setSize);
    header->addStretch();
    header->addWidget(m_filter);
    header->addWidget(m_masterData);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_reset);
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_fields);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    resize(760, 560); // room for the longer list values

    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(m_reset, &QPushButton::clicked, this, &GroupModificationDialog::prepareForOpening);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_filter, &QToolButton::clicked, this, [this] {
        if (m_openTarget) m_openTarget(QStringLiteral("TForm97"));
    });
    connect(m_masterData, &QToolButton::clicked, this, [this] {
        if (m_openTarget) m_openTarget(QStringLiteral("TForm34"));
        m_fields->refreshLists();
    });

    // The registration filter tells the dialog the size of the new set each time it is applied.
    data::DialogHooks hooks;
    hooks.isShowing = [this] { return isVisible(); };
    hooks.setRecordCounter = [this](int64_t count) { showSet(count); };
    m_data.ruleHost().registerDialog(objectName(), std::move(hooks));
}

GroupModificationDialog::~GroupModificationDialog()
{
    m_data.ruleHost().unregisterDialog(objectName());
}

void GroupModificationDialog::prepareForOpening()
{
    m_fields->refreshLists();
    m_fields->reset();
    m_progress->reset();
    showSet(m_data.table("tbl_Ikt").recordCount());
}

void GroupModificationDialog::showSet(int64_t size)
{
    m_setSize->setText(QString::number(size));
    if (!m_running) m_start->setEnabled(size > 0);
}

bool GroupModificationDialog::checksPass()
{
    const QString caption = tr("Figylem:");
    if (m_fields->isTicked("TIP") &&
        qobject_cast<ui::LookupCombo*>(m_fields->editor("TIP"))->currentValue().trimmed().isEmpty()) {
        ui::showFieldFault(m_fields->editor("TIP"), caption,
                           tr("Az iktatások típusának megadása kötelező !!!"));
        return false;
    }
    const struct
    {
        const char* field;
        QString message;
    } dates[] = {
        {"IRLEAD", tr("Hibás az irattárba adás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
        {"TOVDAT", tr("Hibás a továbbítás dátuma (helyes formátum ÉÉÉÉ.HH.NN) !!!")},
    };
    for (const auto& date : dates) {
        ui::DateEdit* editor = m_fields->dateEditor(date.field);
        if (m_fields->isTicked(date.field) && !editor->isEmptyDate() &&
            !ui::IsValidDateText(editor->dateText())) {
            ui::showFieldFault(editor, caption, date.message);
            return false;
        }
    }
    if (!m_fields->anyTicked()) {
        ui::services().message(caption, tr("Nincs megjelölve egy módosítandó adatmező sem !!!"));
        return false;
    }
    // Text the tables cannot hold would stop the run at its first registration; it is refused
    // where it was typed instead.
    if (QWidget* unstorable = m_fields->unstorableEditor()) {
        ui::showFieldFault(unstorable, caption, tr("Az érték nem tárolható karaktert tartalmaz !!!"));
        return false;
    }
    return true;
}

bool GroupModificationDialog::start()
{
    if (!m_start->isEnabled() || !checksPass()) return false;
    const FieldValues values = m_fields->values();
    const int64_t total = m_data.table("tbl_Ikt").recordCount();

    m_start->setEnabled(false);
    m_reset->setEnabled(false);
    m_filter->setEnabled(false);
    m_progress->start(total);
    m_running = true;
    ui::PercentStep step;
    const GroupModification::Outcome outcome = m_run.run(values, [this, &step](int64_t done, int64_t all) {
        m_progress->showDone(done, all);
        if (step.moved(done, all)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_running = false;
    m_reset->setEnabled(true);
    m_filter->setEnabled(true);
    if (outcome.completed) return true;

    // The registrations of a batch that did not reach the files keep their old values and are not
    // counted.
    m_progress->showDone(outcome.done, outcome.total);
    const std::string_view code = outcome.failure.name();
    ui::services().message(tr("Hiba történt:"),
                           tr("Hiba: %1 !!!\nElkészült: %2 db")
                               .arg(QString::fromLatin1(code.data(), qsizetype(code.size())))
                               .arg(outcome.done));
    return false;
}

void GroupModificationDialog::done(int result)
{
    // The run repaints between registrations; a close request arriving then waits for its end.
    if (m_running) return;
    QDialog::done(result);
}

} // namespace bulk
