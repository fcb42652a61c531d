/*
 * Checks text typed into grid cells against the table field behind each column before it reaches
 * the model. problem decides per field type, and accepts maps the cell's column to its field,
 * shows the message and keeps the focus in the editor. setModelData and eventFilter both go
 * through accepts, so Return, Enter, Tab, Backtab, focus loss and commits from outside the editor
 * are all covered. The mutable m_telling flag is set while the message box is open, so the focus
 * loss that box causes does not start a second check.
 */
#include "CellCheckDelegate.h"

#include "data/StorableText.h"
#include "dbf/Table.h"
#include "ui/services/Services.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

namespace {

QString editorText(const QWidget* editor)
{
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    return line ? line->text() : QString();
}

} // namespace

CellCheckDelegate::CellCheckDelegate(const dbf::Table& table, QStringList columns, QObject* parent)
    : QStyledItemDelegate(parent), m_table(table), m_columns(std::move(columns))
{
}

QString CellCheckDelegate::problem(const dbf::Table& table, const QString& field, const QString& text)
{
    const int index = table.fieldIndex(field.toStdString());
    // A field name the table lacks has nothing to check against, so any text passes.
    if (index < 0) return {};
    const dbf::FieldDef& def = table.fields()[size_t(index)];
    if (def.type == dbf::FieldType::Numeric) {
        const QString number = text.trimmed();
        static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
        // Blank text is allowed; otherwise only an optional minus followed by ASCII digits passes,
        // so "12" passes while "1.5" and "+3" fail.
        if (!number.isEmpty() && !integer.match(number).hasMatch())
            return tr("Hibás szám: %1 !!!").arg(number);
        // The length is measured on the trimmed text, so " -123" in a field of length 4 passes.
        if (number.size() > def.length)
            return tr("Az érték legfeljebb %1 karakter lehet !!!").arg(int(def.length));
        return {};
    }
    // Field types other than numeric and character are not checked here.
    if (def.type != dbf::FieldType::Character) return {};
    switch (data::StorableText::check(text, def.length)) {
    case data::StorableText::Problem::None:
        return {};
    case data::StorableText::Problem::Characters:
        return tr("Az érték nem tárolható karaktert tartalmaz !!!");
    case data::StorableText::Problem::TooLong:
        return tr("Az érték legfeljebb %1 karakter lehet !!!").arg(int(def.length));
    }
    return {};
}

bool CellCheckDelegate::accepts(QWidget* editor, const QModelIndex& index) const
{
    // Columns beyond the list and editors that are not line edits are let through unchecked.
    if (!index.isValid() || index.column() >= m_columns.size() || !qobject_cast<QLineEdit*>(editor))
        return true;
    const QString why = problem(m_table, m_columns[index.column()], editorText(editor));
    if (why.isEmpty()) return true;
    // The message box takes the focus away from the editor; that must not be taken for a second try.
    if (!m_telling) {
        m_telling = true;
        ui::services().message(tr("Hiba történt:"), why);
        m_telling = false;
    }
    // The focus goes back into the editor so the typed text can be corrected in place.
    editor->setFocus();
    return false;
}

void CellCheckDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const
{
    // Commits that bypass the editor's keys (a button pressed while typing) are checked here; the
    // value stays in the editor.
    if (!accepts(editor, index)) return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool CellCheckDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    // The view is the delegate's parent; without one, no commit is checked here.
    const auto* view = editor ? qobject_cast<const QAbstractItemView*>(parent()) : nullptr;
    bool commits = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        commits =
            key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    } else if (event->type() == QEvent::FocusOut) {
        // Focus lost to this delegate's own message box is not a commit.
        commits = !m_telling;
    }
    if (commits && view) {
        const QModelIndex index = view->currentIndex();
        // Kept open with the text as typed: the key or the focus change is not passed on.
        if (!accepts(editor, index)) return true;
    }
    // While the message is showing, the focus loss is swallowed so the base class neither commits
    // nor closes the editor.
    if (m_telling && event->type() == QEvent::FocusOut) return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ui
