/*
 * Builds the search-as-you-type finder over a contact table: a search line, a read-only grid bound
 * to the table, and buttons that open the overview. Each showing switches the filter off and
 * empties the search line. Each change of the text selects the "NEV" tag when needed and moves the
 * cursor to the nearest name. A kind that restores the filter holds a FilterSwitchOff from showing
 * until a non-spontaneous hide.
 */
#include "ContactFinderDialog.h"
#include "FilterSwitchOff.h"

#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/GridTableModel.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>

#include "ui/EnterMovesFocus.h"
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace masterdata {

// The partner and officer kinds share the search label, the length of 35 and the error caption,
// and both leave restoresFilter false.
ContactFinderDialog::Kind ContactFinderDialog::partners()
{
    return {"TForm48",
            QT_TRANSLATE_NOOP("masterdata", " Partner kereső:"),
            "tbl_T_Partner",
            {{"NEV", QT_TRANSLATE_NOOP("masterdata", "Partner neve")},
             {"PTIP", QT_TRANSLATE_NOOP("masterdata", "Típus")},
             {"OMEGN", QT_TRANSLATE_NOOP("masterdata", "Ország")},
             {"TELEP", QT_TRANSLATE_NOOP("masterdata", "Település")},
             {"TEL", QT_TRANSLATE_NOOP("masterdata", "Telefon")}},
            QT_TRANSLATE_NOOP("masterdata", "Kiválasztott partner adatainak megtekintése !"),
            QT_TRANSLATE_NOOP("masterdata", "Partner:"),
            35,
            QT_TRANSLATE_NOOP("masterdata", "Partner keresés:")};
}

ContactFinderDialog::Kind ContactFinderDialog::officers()
{
    return {"TForm51",
            QT_TRANSLATE_NOOP("masterdata", " Partner ügyintéző keresése:"),
            "tbl_T_Partner_Ui",
            {{"NEV", QT_TRANSLATE_NOOP("masterdata", "Név")},
             {"PARTNER", QT_TRANSLATE_NOOP("masterdata", "Partner")},
             {"OSZT", QT_TRANSLATE_NOOP("masterdata", "Osztály")},
             {"TEL", QT_TRANSLATE_NOOP("masterdata", "Telefon")},
             {"FAX", QT_TRANSLATE_NOOP("masterdata", "Fax")},
             {"EMAIL", QT_TRANSLATE_NOOP("masterdata", "E-mail")}},
            QT_TRANSLATE_NOOP("masterdata", "Kiválasztott ügyintéző adatainak megtekintése !"),
            QT_TRANSLATE_NOOP("masterdata", "Partner:"),
            35,
            QT_TRANSLATE_NOOP("masterdata", "Partner keresés:")};
}

ContactFinderDialog::ContactFinderDialog(data::DataModule& data, const Kind& kind,
                                         std::function<void()> openOverview, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_table(data.table(kind.tableObject))
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QCoreApplication::translate("masterdata", kind.caption));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setMaxLength(kind.searchLength);
    ui::EnterMovesFocus::install({m_search});
    auto* model = new ui::GridTableModel(m_table, kind.columns, false, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    model->attachView(m_grid);

    m_view = ui::commandButton(tr("Megtekint"), "BitBtn2", this);
    if (kind.viewHint) m_view->setToolTip(QCoreApplication::translate("masterdata", kind.viewHint));
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QCoreApplication::translate("masterdata", kind.searchLabel), this));
    top->addWidget(m_search);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_view);
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, &ContactFinderDialog::find);
    // The button and a double click run the same opener, which gets no record from the finder.
    connect(m_view, &QPushButton::clicked, this, openOverview);
    connect(m_grid, &QTableView::doubleClicked, this, openOverview);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

ContactFinderDialog::~ContactFinderDialog() = default;

void ContactFinderDialog::showEvent(QShowEvent* event)
{
    // Without restoresFilter the filter is switched off outright and stays off after closing; a
    // failure is only reported.
    if (!m_kind.restoresFilter)
        ui::engineOk(m_table.setFiltered(false), tr("Hiba történt:"));
    else if (!m_unfiltered)
        m_unfiltered = std::make_unique<FilterSwitchOff>(m_table);
    {
        // Blocked so that clearing the text does not run find() with an empty search.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    QDialog::showEvent(event);
}

void ContactFinderDialog::hideEvent(QHideEvent* event)
{
    // A minimised finder is still open.
    if (!event->spontaneous()) m_unfiltered.reset();
    QDialog::hideEvent(event);
}

void ContactFinderDialog::find(const QString& typed)
{
    // The tag is selected only when it differs, so each typed letter does not select it again; a
    // failure stops the search and leaves the cursor where it was.
    if (m_table.tag() != "NEV" && !m_table.setTag("NEV")) {
        ui::services().message(QCoreApplication::translate("masterdata", m_kind.errorCaption),
                               tr("Hiba történt !!!"));
        return;
    }
    m_table.findNearest(typed.toStdString());
}

} // namespace masterdata
