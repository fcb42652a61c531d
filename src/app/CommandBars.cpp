#include "CommandBars.h"

#include "CommandMap.h"
#include "HintText.h"
#include "ui/Mnemonics.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace app {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("Command", text);
}

// The submenu titled title directly under parent (a QMenuBar or QMenu), made when missing, so menus
// appear in the order the command map first names them.
template <typename Parent> QMenu* submenu(Parent* parent, const QString& title)
{
    for (QAction* action : parent->actions())
        if (action->menu() && action->text() == title) return action->menu();
    return parent->addMenu(title);
}

// Alt-letter mnemonics for the items of one menu (or the menu bar) and, below it, its submenus. Done
// once the menus are complete, because a submenu is found by its plain caption while they grow.
void addMnemonics(const QList<QAction*>& actions)
{
    QList<QAction*> items;
    QStringList captions;
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        items << action;
        captions << action->text();
    }
    const QStringList marked = ui::withMnemonics(captions);
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setText(marked[i]);
        if (QMenu* menu = items[i]->menu()) addMnemonics(menu->actions());
    }
}

} // namespace

void CommandBars::buildMenus(QMenuBar* menuBar, const Trigger& trigger)
{
    for (const Command& command : CommandMap::commands()) {
        if (!command.menuPath) continue;
        const QStringList captions = QString::fromUtf8(command.menuPath).split(QLatin1Char('/'));
        QMenu* menu = submenu(menuBar, translated(captions.first().toUtf8().constData()));
        for (qsizetype i = 1; i + 1 < captions.size(); ++i)
            menu = submenu(menu, translated(captions[i].toUtf8().constData()));
        QAction* action = menu->addAction(translated(captions.last().toUtf8().constData()));
        if (command.hint)
            action->setStatusTip(HintText(translated(command.hint)).longText());
        else if (const char* hint = CommandMap::menuHint(command.target))
            action->setStatusTip(translated(hint));
        const Command* c = &command;
        QObject::connect(action, &QAction::triggered, menuBar, [trigger, c] { trigger(*c); });
    }
    addMnemonics(menuBar->actions());
    // F10 reaches the menu bar from anywhere in the window, opening its first menu.
    QWidget* window = menuBar->window();
    auto* f10 = new QAction(window);
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    window->addAction(f10);
    QObject::connect(f10, &QAction::triggered, menuBar, [menuBar] {
        const QList<QAction*> menus = menuBar->actions();
        for (QAction* menu : menus)
            if (menu->menu()) return menuBar->setActiveAction(menu);
    });
}

void CommandBars::buildToolBar(QToolBar* toolBar, const Trigger& trigger)
{
    int group = 0;
    for (const Command* command : CommandMap::toolBarCommands()) {
        if (group != 0 && command->toolGroup != group) toolBar->addSeparator();
        group = command->toolGroup;
        const HintText hint(translated(command->hint));
        QAction* action = toolBar->addAction(
            QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(command->icon))), hint.shortText());
        action->setToolTip(hint.shortText());
        action->setStatusTip(hint.longText());
        QObject::connect(action, &QAction::triggered, toolBar, [trigger, command] { trigger(*command); });
    }
}

} // namespace app
