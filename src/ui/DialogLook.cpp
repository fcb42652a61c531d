#include "DialogLook.h"

#include "TableModel.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>

#include <algorithm>

namespace ui {

namespace {

// A column is sized for at most this many characters of content (a registration number has 27):
// long titles and paths get the stretching last column or the user's mouse.
constexpr int TypicalCharsLimit = 27;
// Rows a grid shows at the opening size.
constexpr int OpeningRows = 8;
// Room beside a caption for the window manager's icon and buttons.
constexpr int CaptionDecoration = 150;
// What the window frame takes from the screen around a dialog.
constexpr int FrameAllowance = 40;

const char* const FittedProperty = "ui_DialogLook_fitted";
const char* const ModelProperty = "ui_DialogLook_model"; // the model a grid's columns were sized for

bool isOurs(const QDialog* dialog)
{
    // Qt's own dialogs (message boxes, file choosers, printing) size themselves; plain QDialogs and
    // the program's dialog classes get the shared look.
    const QByteArray name = dialog->metaObject()->className();
    return name == "QDialog" || name.contains("::");
}

int typicalWidth(const QTableView* grid, int column)
{
    const QAbstractItemModel* model = grid->model();
    const QVariant chars = model->headerData(column, Qt::Horizontal, TableModel::FieldWidthRole);
    if (!chars.isValid()) return 0;
    const int n = std::max(chars.toInt(), 1);
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 6;
    // Up to the limit a value is shown whole: digits are among the widest characters of the usual
    // fonts, so registration numbers, dates and codes fit. A longer field (titles, names, paths)
    // gets room for the limit's worth of ordinary text.
    const QFontMetrics metrics = grid->fontMetrics();
    if (n <= TypicalCharsLimit) return metrics.horizontalAdvance(QString(n, QLatin1Char('0'))) + margin;
    return metrics.averageCharWidth() * TypicalCharsLimit + margin;
}

// Accented capitals (Á, Ő, Ű) reach above the font's ascent in the usual fonts, so a label exactly one
// line high (a row of labels alone in a form) would cut their marks ("Összes" read as "Osszes").
// Each one-line label gets that room above its line, and as much below, as the line is centred.
void giveAccentsRoom(QDialog* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->wordWrap()) continue;
        const QFontMetrics metrics = label->fontMetrics();
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("ÁŐŰgy()"));
        const int above = std::max(0, -ink.top() - metrics.ascent());
        const int below = std::max(0, ink.bottom() + 1 - metrics.descent());
        const int needed = metrics.height() + 2 * std::max(above, below) + 2 * label->margin();
        if (label->minimumHeight() < needed) label->setMinimumHeight(needed);
    }
}

void relayout(QWidget* window)
{
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->invalidate();
    if (window->layout()) window->layout()->activate();
}

} // namespace

void DialogLook::install(QCoreApplication* application)
{
    if (application->findChild<DialogLook*>(QString(), Qt::FindDirectChildrenOnly)) return;
    application->installEventFilter(new DialogLook(application));
}

bool DialogLook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier &&
            leaveGridAtRowEnd(static_cast<QWidget*>(watched)))
            return true;
    }
    // Runs before the dialog's own showEvent, which centres it over its parent at the final size.
    if (event->type() == QEvent::Show && watched->isWidgetType() && !event->spontaneous()) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && isOurs(dialog)) {
            fit(dialog);
            // A grid may get its model only in the dialog's own showEvent (a query run on opening).
            QPointer<QDialog> shown(dialog);
            QMetaObject::invokeMethod(
                dialog,
                [shown] {
                    if (shown) fitNewModels(shown);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

int DialogLook::captionWidth(const QWidget* window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + CaptionDecoration;
}

void DialogLook::showCharacters(QLineEdit* field, int chars)
{
    // The frame and text margins of a line edit, as its own size hint counts them.
    const int margins =
        field->sizeHint().width() - field->fontMetrics().horizontalAdvance(QString(17, QLatin1Char('x')));
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('X'))) +
                           margins);
}

int DialogLook::fitColumns(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    QHeaderView* header = grid->horizontalHeader();
    if (!model) return 0;
    const int limit = grid->fontMetrics().horizontalAdvance(QString(TypicalCharsLimit, QLatin1Char('0')));
    int total = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const int content =
            std::min(std::max(typicalWidth(grid, column),
                              static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(column)),
                     limit);
        const int width = std::max(header->sectionSizeHint(column), content);
        header->resizeSection(column, width);
        total += width;
    }
    header->setStretchLastSection(true);
    const QHeaderView* rows = grid->verticalHeader();
    if (!rows->isHidden()) total += rows->sizeHint().width();
    return total + 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
}

bool DialogLook::leaveGridAtRowEnd(QWidget* target)
{
    // The grid itself, or a cell editor on its viewport.
    auto* grid = qobject_cast<QTableView*>(target);
    if (!grid && target->parentWidget())
        grid = qobject_cast<QTableView*>(target->parentWidget()->parentWidget());
    if (!grid || !grid->tabKeyNavigation() || !grid->model()) return false;
    const QModelIndex current = grid->currentIndex();
    int last = grid->model()->columnCount() - 1;
    while (last > 0 && grid->isColumnHidden(last))
        --last;
    if (!current.isValid() || current.column() != last) return false;
    // Leaving the editor stores what was typed in it; then on to the control after the grid.
    if (target != grid) grid->setFocus(Qt::TabFocusReason);
    for (QWidget* next = grid->nextInFocusChain(); next && next != grid; next = next->nextInFocusChain()) {
        if (grid->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() ||
            !next->isEnabled() || next->window() != grid->window())
            continue;
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    return true;
}

void DialogLook::fitNewModels(QDialog* dialog)
{
    int extra = 0;
    for (QTableView* grid : dialog->findChildren<QTableView*>()) {
        if (!grid->model() || grid->property(ModelProperty).value<quintptr>() == quintptr(grid->model()))
            continue;
        extra = std::max(extra, fitColumns(grid) - grid->width());
        grid->setProperty(ModelProperty, QVariant::fromValue(quintptr(grid->model())));
    }
    if (extra <= 0) return;
    // Grown about its centre, as far as the screen allows.
    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() - FrameAllowance : QWIDGETSIZE_MAX;
    const QPoint centre = dialog->geometry().center();
    dialog->resize(std::min(dialog->width() + extra, std::max(room, dialog->width())), dialog->height());
    QRect placed = dialog->geometry();
    placed.moveCenter(centre);
    if (screen) {
        const QRect available = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), available.left(),
                                   std::max(available.left(), available.right() - placed.width())));
    }
    dialog->move(placed.topLeft());
}

void DialogLook::fit(QDialog* dialog)
{
    if (dialog->property(FittedProperty).toBool()) return;
    dialog->setProperty(FittedProperty, true);

    for (QPlainTextEdit* memo : dialog->findChildren<QPlainTextEdit*>())
        memo->setTabChangesFocus(true);
    for (QTextEdit* memo : dialog->findChildren<QTextEdit*>())
        memo->setTabChangesFocus(true);
    giveAccentsRoom(dialog);

    const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() - QSize(FrameAllowance, FrameAllowance)
                              : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    // Each grid asks for the room its columns and a few rows need while the dialog's size is
    // worked out; afterwards the user may make it smaller again.
    struct Saved
    {
        QTableView* grid;
        QSize minimum;
    };
    std::vector<Saved> saved;
    for (QTableView* grid : dialog->findChildren<QTableView*>()) {
        if (grid->editTriggers() == QAbstractItemView::NoEditTriggers) grid->setTabKeyNavigation(false);
        // One line per row at the style's row height: a long value is elided, not wrapped and cut.
        grid->setWordWrap(false);
        const int width = fitColumns(grid);
        grid->setProperty(ModelProperty, QVariant::fromValue(quintptr(grid->model())));
        const int height = grid->horizontalHeader()->sizeHint().height() +
                           OpeningRows * grid->verticalHeader()->defaultSectionSize() +
                           2 * grid->frameWidth() + grid->horizontalScrollBar()->sizeHint().height();
        saved.push_back({grid, grid->minimumSize()});
        grid->setMinimumSize(grid->minimumSize().expandedTo(QSize(std::min(width, room.width()), height)));
    }
    relayout(dialog);
    QSize wanted = dialog->sizeHint().expandedTo(dialog->size());
    wanted.setWidth(std::max(wanted.width(), captionWidth(dialog)));
    for (const Saved& s : saved)
        s.grid->setMinimumSize(s.minimum);
    relayout(dialog);
    dialog->resize(wanted.boundedTo(room).expandedTo(dialog->minimumSizeHint()));
}

} // namespace ui
