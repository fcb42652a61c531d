/*
 * A finder dialog driven by a ReferenceFinder description over a shared table. Radio buttons
 * appear only when there is more than one search. Choosing a search sets the label, the length
 * limit and the table's tag. Each change of the typed text moves the cursor with findNearest, and
 * the read-only grid shows that table. For the name-day finder, a FilterSwitchOff is held from
 * show until hide.
 */
#include "ReferenceFinderDialog.h"

#include "FilterSwitchOff.h"
#include "ReferenceFinder.h"
#include "ui/CommandRow.h"
#include "ui/GridTableModel.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/EnterMovesFocus.h"
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("masterdata", source);
}

} // namespace

ReferenceFinderDialog::ReferenceFinderDialog(data::DataModule& data, const ReferenceFinder& finder,
                                             QWidget* parent)
    : QDialog(parent), m_finder(finder), m_table(data.table(finder.tableObject))
{
    setObjectName(QLatin1String(finder.objectName));
    setWindowTitle(text(finder.caption));

    auto* top = new QHBoxLayout;
    // With a single search no buttons are made and m_choices stays empty.
    if (finder.searches.size() > 1) {
        auto* group = new QButtonGroup(this);
        for (size_t i = 0; i < finder.searches.size(); ++i) {
            auto* button = new QRadioButton(text(finder.searches[i].choice), this);
            button->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
            // Button ids equal the search indexes, so idClicked passes the index straight to
            // choose.
            group->addButton(button, int(i));
            top->addWidget(button);
            m_choices.append(button);
        }
        connect(group, &QButtonGroup::idClicked, this, &ReferenceFinderDialog::choose);
    }
    m_label = new QLabel(this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    top->addWidget(m_label);
    top->addWidget(m_search);
    ui::EnterMovesFocus::install({m_search});

    auto* model = new ui::GridTableModel(m_table, finder.columns, false, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    model->attachView(m_grid);

    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addWidget(finish, 0, Qt::AlignRight);

    connect(m_search, &QLineEdit::textChanged, this, &ReferenceFinderDialog::find);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

// Defined here, where FilterSwitchOff is complete, because the unique_ptr member needs the full
// type to be destroyed.
ReferenceFinderDialog::~ReferenceFinderDialog() = default;

void ReferenceFinderDialog::showEvent(QShowEvent* event)
{
    // The null check keeps a second show without a hide between them from creating a second
    // switch-off.
    if (m_finder.unfiltered && !m_unfiltered) m_unfiltered = std::make_unique<FilterSwitchOff>(m_table);
    if (!m_choices.isEmpty()) m_choices.front()->setChecked(true);
    // The first search is chosen on every show, even when there are no buttons to check.
    choose(0);
    QDialog::showEvent(event);
}

void ReferenceFinderDialog::hideEvent(QHideEvent* event)
{
    // Destroying the switch-off ends it when the dialog is hidden.
    m_unfiltered.reset();
    QDialog::hideEvent(event);
}

void ReferenceFinderDialog::choose(int search)
{
    m_current = search;
    const ReferenceFinder::Search& s = m_finder.searches[static_cast<size_t>(search)];
    m_label->setText(text(s.fieldLabel));
    {
        // Blocked so that clearing the field does not call find with empty text.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        m_search->setMaxLength(s.maxLength);
    }
    // m_current is already set, so find will try this tag again on the next keystroke.
    if (!m_table.setTag(s.tag)) ui::services().message(text(m_finder.errorCaption), tr("Hiba történt !!!"));
}

void ReferenceFinderDialog::find(const QString& typed)
{
    const char* tag = m_finder.searches[static_cast<size_t>(m_current)].tag;
    // The tag is set again only when something else using the shared table, such as the address
    // look-ups, has left another tag on it.
    if (m_table.tag() != tag && !m_table.setTag(tag)) {
        ui::services().message(text(m_finder.errorCaption), tr("Hiba történt !!!"));
        return;
    }
    // The result is not checked; the cursor moves to the first key not less than the text, and the
    // grid follows it.
    m_table.findNearest(typed.toStdString());
}

} // namespace masterdata
