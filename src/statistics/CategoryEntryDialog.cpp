/*
 * Builds the range-entry dialog of one category distribution and runs its count. The constructor
 * lays out five rows of lower and upper editors, which are date editors or nine-digit masked
 * editors depending on the member's kind, and openEmpty clears them before the modal loop. compute
 * reads every row's text and lets CategoryRanges::check refuse the rows or turn them into ranges.
 * It hands those ranges to CategoryCount::run against Stat_tmp and, on success, opens the shared
 * result dialog modally over this one.
 */
#include "CategoryEntryDialog.h"

#include "CategoryCount.h"
#include "CategoryDistribution.h"
#include "CategoryRanges.h"
#include "CategoryResultDialog.h"

#include "data/DataModule.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/DateEdit.h"
#include "ui/EngineError.h"
#include "ui/EnterMovesFocus.h"
#include "ui/services/Services.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

namespace {

// Both kinds get the same minimum width, the advance of a full date text plus 24 pixels, so the
// two columns line up whichever kind the member counts.
QLineEdit* newBound(CategoryKind kind, QWidget* parent, const QString& name)
{
    QLineEdit* editor = nullptr;
    if (kind == CategoryKind::Date) {
        editor = new ui::DateEdit(parent);
    } else {
        editor = new QLineEdit(parent);
        // Up to nine digits, none of them required: an untouched editor is blank.
        editor->setInputMask(QStringLiteral("000000000"));
    }
    editor->setObjectName(name);
    editor->setMinimumWidth(editor->fontMetrics().horizontalAdvance(QStringLiteral("0000.00.00")) + 24);
    return editor;
}

// The pack of the scratch table is reported by its failure, as every table maintenance does.
QString packCaption(const dbf::Result& result)
{
    // Only the UnknownTblType code picks "STAT:"; every other failure code gets "Tmp_STAT:".
    return result.code() == dbf::ErrorCode::UnknownTblType ? QStringLiteral("STAT:")
                                                           : QStringLiteral("Tmp_STAT:");
}

} // namespace

CategoryEntryDialog::CategoryEntryDialog(data::DataModule& data, const CategoryDistribution& member,
                                         CategoryResultDialog& result, QWidget* parent)
    : QDialog(parent), m_data(data), m_member(member), m_result(result)
{
    setObjectName(QLatin1String(member.entryForm));
    setWindowTitle(QCoreApplication::translate("statistics", member.entryCaption));

    auto* rows = new QGridLayout;
    for (int row = 0; row < Rows; ++row) {
        // Row r gets the object names MaskEdit(2r+1) and MaskEdit(2r+2), so row 0 holds MaskEdit1
        // and MaskEdit2 and row 4 holds MaskEdit9 and MaskEdit10.
        m_lower[size_t(row)] = newBound(member.kind, this, QStringLiteral("MaskEdit%1").arg(2 * row + 1));
        m_upper[size_t(row)] = newBound(member.kind, this, QStringLiteral("MaskEdit%1").arg(2 * row + 2));
        rows->addWidget(new QLabel(QStringLiteral("%1.").arg(row + 1), this), row, 0);
        rows->addWidget(m_lower[size_t(row)], row, 1);
        rows->addWidget(new QLabel(QStringLiteral("-"), this), row, 2);
        rows->addWidget(m_upper[size_t(row)], row, 3);
    }
    auto* make = ui::commandButton(tr("Elkészít"), "BitBtn2", this);
    auto* finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(make);
    buttons->addWidget(finish);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addLayout(buttons);
    connect(make, &QPushButton::clicked, this, &CategoryEntryDialog::compute);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    for (int row = 0; row < Rows; ++row)
        ui::EnterMovesFocus::install({m_lower[size_t(row)], m_upper[size_t(row)]});
}

void CategoryEntryDialog::openEmpty()
{
    clearBounds();
    exec();
}

void CategoryEntryDialog::clearBounds()
{
    for (int row = 0; row < Rows; ++row) {
        for (QLineEdit* editor : {m_lower[size_t(row)], m_upper[size_t(row)]}) {
            // qobject_cast tells a date editor from a plain one, and date editors are emptied
            // through clearDate instead of QLineEdit::clear.
            if (auto* date = qobject_cast<ui::DateEdit*>(editor))
                date->clearDate();
            else
                editor->clear();
        }
    }
    // Focus goes back to the first lower bound so typing starts in row 1.
    m_lower[0]->setFocus();
}

QString CategoryEntryDialog::boundText(const QLineEdit* editor) const
{
    if (auto* date = qobject_cast<const ui::DateEdit*>(editor)) return date->dateText();
    // Blanks the user left between digits stay in, so such a bound is refused, not read as a number.
    return editor->displayText();
}

bool CategoryEntryDialog::compute()
{
    // All five rows go in, empty ones too; check skips a row with neither bound and refuses the
    // whole set only when no row has any bound.
    std::vector<CategoryBounds> rows;
    for (int row = 0; row < Rows; ++row)
        rows.push_back({boundText(m_lower[size_t(row)]), boundText(m_upper[size_t(row)])});
    const CategoryRanges::Outcome outcome = CategoryRanges::check(m_member.kind, rows);
    // A refused set of ranges returns before any table is touched, so Stat_tmp keeps the previous
    // count.
    if (!outcome.isOk()) {
        ui::services().message(outcome.caption, outcome.message);
        return false;
    }
    const std::string table = sqlTableName(m_member.table, m_data.table("tbl_Ikt").fileName());
    // The lambda is passed to CategoryCount::run, which calls it with a failed result and takes
    // its caption from packCaption; a failure of the whole run is reported separately below.
    const dbf::Result r = CategoryCount::run(
        m_data.table("tbl_Stat_tmp"), m_data.programDir().toStdString(), table, m_member.field, m_member.kind,
        outcome.ranges, [](const dbf::Result& failed) { ui::showEngineError(failed, packCaption(failed)); });
    if (!r) {
        ui::showEngineError(r, tr("Hiba történt:"));
        return false;
    }
    // exec blocks, so compute returns true only after the result dialog is closed, and this dialog
    // stays open beneath it.
    m_result.exec();
    return true;
}

} // namespace statistics
