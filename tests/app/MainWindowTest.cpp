/*
 * Tests the main window as AppFixture builds it: its name, title and starting status panels, the
 * menu bar and tool bar laid out from the command map, status hints, the exit question on every
 * path, the help command and keyboard access. menu walks the menu bar by shown captions, and texts
 * renders an action list with separators as "|", so expected layouts read as plain string lists.
 * Commands are fired through action triggers or AppFixture::run and judged by the boxes the
 * scripted services recorded.
 */
#include "AppFixture.h"

#include "app/StatusPanels.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

namespace {

// A caption as shown, without its mnemonic marker.
QString shownCaption(QString text)
{
    // Only an ampersand not followed by another is removed, so in "Save && &Quit" the marker goes
    // and the doubled pair leaves one literal &, giving "Save & Quit".
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

class MainWindowTest : public AppFixture
{
protected:
    // Descends one level per title, matching only actions that own a submenu; it returns null as
    // soon as a level has no match or the path is empty, and the last match wins if a title
    // repeats.
    QMenu* menu(const QStringList& path) const
    {
        QList<QAction*> actions = m_window->menuBar()->actions();
        QMenu* found = nullptr;
        for (const auto& title : path) {
            found = nullptr;
            for (QAction* action : actions)
                if (action->menu() && shownCaption(action->text()) == title) found = action->menu();
            if (!found) return nullptr;
            actions = found->actions();
        }
        return found;
    }
    static QStringList texts(const QList<QAction*>& actions)
    {
        QStringList result;
        for (const QAction* action : actions)
            result << (action->isSeparator() ? QStringLiteral("|") : shownCaption(action->text()));
        return result;
    }
};

TEST_F(MainWindowTest, WindowIdentityAndStartingPanels)
{
    EXPECT_EQ(m_window->objectName(), QStringLiteral("TForm1"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Parvela V1.0.0.0"));
    EXPECT_EQ(m_window->statusPanels().hint(), QString());
    EXPECT_EQ(m_window->statusPanels().book(), QStringLiteral("Iktató könyv: nincs választva."));
    EXPECT_EQ(m_window->statusPanels().clock(), QStringLiteral("10:00:00"));
    auto* slogan = m_window->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(slogan, nullptr);
    EXPECT_EQ(slogan->text(),
              QStringLiteral("Hogy ne borítsák el a levelekkel, dokumentumokkal és egyéb anyagokkal "
                             "kapcsolatos teendők ..."));
    auto* picture = m_window->findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());
}

TEST_F(MainWindowTest, ChoosingAndClosingABookShowsInTheSecondPanel)
{
    // The spaces around the book name do not reach the panel.
    m_window->bookState().setCurrentBook(QStringLiteral(" IK2024 "), false);
    EXPECT_EQ(m_window->statusPanels().book(), QStringLiteral("Iktató könyv: IK2024."));
    m_window->bookState().clear();
    EXPECT_EQ(m_window->statusPanels().book(), QStringLiteral("Iktató könyv: nincs választva."));
}

TEST_F(MainWindowTest, MenusFollowTheCommandMap)
{
    QStringList top;
    for (QAction* action : m_window->menuBar()->actions())
        top << shownCaption(action->text());
    EXPECT_EQ(top, QStringList({"Adatbázis karbantartás", "Keresés", "Listázás", "Beállítások", "Statisztika",
                                "Selejtezés", "Határidő napló", "Címtár", "Archiválás", "Információ",
                                "Program vége"}));
    auto* registration = menu({"Adatbázis karbantartás", "Iktatás"});
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(texts(registration->actions()),
              QStringList({"Iktatás", "Előiktatás", "Módosítás", "Csoportos módosítás", "Stornó"}));
    auto* codeListReports = menu({"Listázás", "Törzsdatok"});
    ASSERT_NE(codeListReports, nullptr);
    EXPECT_EQ(codeListReports->actions().size(), 12); // ten code lists, partners, officers
    EXPECT_NE(menu({"Statisztika", "Iktatás", "Társított fájlok", "Megoszlás"}), nullptr);
    EXPECT_EQ(texts(menu({"Program vége"})->actions()), QStringList({"Befejezés"}));
}

TEST_F(MainWindowTest, ToolBarGroupsAndHints)
{
    const QStringList buttons = texts(m_window->toolBar()->actions());
    EXPECT_EQ(buttons.mid(0, 4), QStringList({"Iktató könyv létrehozás", "Iktató könyv választás",
                                              "Iktató könyv lezárás", "|"}));
    EXPECT_EQ(buttons.mid(4, 6),
              QStringList({"Iktatás", "Előiktatás", "Módosítás", "Csoportos módosítás", "Stornózás", "|"}));
    EXPECT_EQ(buttons.mid(buttons.size() - 4), QStringList({"|", "Segítség", "|", "Program vége"}));
    // Twelve separators in all: the first two groups each end with one, and the last four items
    // put two around Help.
    EXPECT_EQ(buttons.count(QStringLiteral("|")), 12);
    for (const QAction* action : m_window->toolBar()->actions()) {
        if (!action->isSeparator()) {
            // Each button must carry an icon that renders at 24 pixels.
            EXPECT_FALSE(action->icon().pixmap(24).isNull()) << action->text().toStdString();
        }
    }

    // The hint of the thing under the mouse goes to the first panel only.
    QStatusTipEvent hover(QStringLiteral("Iktatás adatok szűrése"));
    // Qt sends a QStatusTipEvent when the mouse rests on something with a status tip; sending one
    // directly gives the same effect without moving the mouse.
    QCoreApplication::sendEvent(m_window.get(), &hover);
    EXPECT_EQ(m_window->statusPanels().hint(), QStringLiteral("Iktatás adatok szűrése"));
    EXPECT_EQ(m_window->statusPanels().book(), QStringLiteral("Iktató könyv: nincs választva."));
}

TEST_F(MainWindowTest, ToolButtonAndMenuItemRunTheSameCommand)
{
    QAction* button = nullptr;
    for (QAction* action : m_window->toolBar()->actions())
        if (action->text() == QStringLiteral("Módosítás")) button = action;
    ASSERT_NE(button, nullptr);
    button->trigger();
    // The third item of the registration submenu runs the same command as the tool button above;
    // with no book both are refused, so the same box appears twice.
    menu({"Adatbázis karbantartás", "Iktatás"})->actions().at(2)->trigger();
    EXPECT_EQ(
        boxes(),
        QStringList(2, QStringLiteral("Figyelem:|Nincs kiválasztva a használni kívánt iktató könyv !!!")));
}

// Remembers what the first panel said while the exit question was on screen.
class ExitServices : public ui::ScriptedServices
{
public:
    // The hint is read before delegating because, once the question is answered, the first panel
    // is empty again.
    bool ask(const QString& caption, const QString& text) override
    {
        // Until the test sets window, the recorded hint is empty.
        hintDuringQuestion = window ? window->statusPanels().hint() : QString();
        return ScriptedServices::ask(caption, text);
    }
    app::MainWindow* window = nullptr;
    QString hintDuringQuestion;
};

TEST_F(MainWindowTest, ExitAskedFromEveryPath)
{
    ExitServices services;
    services.window = m_window.get();
    // ExitServices dies when the test body ends, before TearDown destroys the window, so the
    // fixture's services are put back at the end.
    ui::setServices(&services);
    m_window->show();
    const QString question = QStringLiteral("Figyelem:|Biztosan befejezi a program használatát ?");

    // Answered No: the window stays and the first panel is empty again.
    services.queueAnswer(false);
    // Each No is queued before the path that asks: closing the window, the menu item, then the
    // last tool button.
    m_window->close();
    services.queueAnswer(false);
    menu({"Program vége"})->actions().at(0)->trigger();
    services.queueAnswer(false);
    m_window->toolBar()->actions().last()->trigger();
    ASSERT_EQ(services.boxes().size(), 3);
    for (const auto& box : services.boxes())
        EXPECT_EQ(box.caption + '|' + box.text, question);
    // Each question overwrites the recorded hint, so this checks the one from the last path.
    EXPECT_EQ(services.hintDuringQuestion, QStringLiteral("Program használatának befejezése !"));
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_window->statusPanels().hint(), QString());

    // A Yes lets the close go through, which hides the window.
    services.queueAnswer(true);
    m_window->close();
    EXPECT_FALSE(m_window->isVisible());
    ui::setServices(&m_services);
}

TEST_F(MainWindowTest, HelpOpensTheGuideOrSaysItIsMissing)
{
    const QString missing = QStringLiteral(
        "Hiba történt:|Leírás.pdf állomány nem található vagy nincs telepítve Acrobat olvasó program !!!");
    // With no guide in the program directory, the command shows the missing box and opens nothing.
    run("Help");
    EXPECT_EQ(boxes(), QStringList{missing});
    EXPECT_TRUE(m_services.openedUrls().isEmpty());

    // An empty file is enough for the command to hand its path to the URL opener.
    QFile guide(m_dir.filePath(QStringLiteral("Leírás.pdf")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    m_services.clearRecord();
    run("Help");
    EXPECT_TRUE(boxes().isEmpty());
    ASSERT_EQ(m_services.openedUrls().size(), 1);
    EXPECT_EQ(m_services.openedUrls().first().toLocalFile(), guide.fileName());

    // No viewer for PDF files.
    m_services.setOpenUrlResult(false);
    // A failed open is reported with the same box as a missing file.
    m_services.clearRecord();
    run("Help");
    EXPECT_EQ(boxes(), QStringList{missing});
}

TEST_F(MainWindowTest, MenuItemsWithoutToolButtonsShowTheirHints)
{
    const struct
    {
        QStringList path;
        QString hint;
    } cases[] = {
        {{"Adatbázis karbantartás", "Törzsadatok", "Települések"},
         "Település (irányító szám, település, telefonkörzet) törzs karbantartása !"},
        {{"Adatbázis karbantartás", "Törzsadatok", "Országok"},
         "Ország (ország név és jel) törzs karbantartása !"},
        {{"Adatbázis karbantartás", "Törzsadatok", "Névnapok"},
         "Névnap (névnap, dátum) törzs karbantartása !"},
        {{"Címtár", "Irányító számok"}, "Irányító számok, települések és telefonkörzetek keresése !"},
    };
    for (const auto& c : cases) {
        // Mnemonic markers are no part of the caption compared.
        QList<QAction*> actions = m_window->menuBar()->actions();
        QAction* item = nullptr;
        for (const QString& title : c.path) {
            item = nullptr;
            for (QAction* action : actions)
                if (QString(action->text()).remove(u'&') == title) item = action;
            ASSERT_NE(item, nullptr) << title.toStdString();
            // A leaf item has no submenu, so the list stays as it was; the last title of the path
            // names the item whose hint is checked.
            if (item->menu()) actions = item->menu()->actions();
        }
        EXPECT_EQ(item->statusTip(), c.hint) << c.path.join('/').toStdString();
    }
}

TEST_F(MainWindowTest, EveryMenuHasUniqueAltLettersAndF10ReachesTheMenuBar)
{
    // At each level every non-separator action needs a mnemonic whose letter, lowercased, is
    // unique among its siblings; each submenu is a level of its own, so a letter may recur at
    // another depth, and std::function lets the lambda call itself.
    std::function<void(const QString&, const QList<QAction*>&)> check = [&](const QString& where,
                                                                            const QList<QAction*>& actions) {
        QSet<QChar> letters;
        for (const QAction* action : actions) {
            if (action->isSeparator()) continue;
            const QString text = action->text();
            const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&(?!&)")));
            EXPECT_GE(at, 0) << (where + " › " + text).toStdString();
            if (at < 0) continue;
            const QChar letter = text[at + 1].toLower();
            EXPECT_FALSE(letters.contains(letter)) << (where + " › " + text).toStdString();
            letters.insert(letter);
            if (action->menu()) check(where + " › " + shownCaption(text), action->menu()->actions());
        }
    };
    check(QStringLiteral("menu bar"), m_window->menuBar()->actions());

    m_window->show();
    // Keys reach the window only once it is active, so F10 is sent after activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    // F10 must make the first top-level menu the active action.
    ASSERT_NE(m_window->menuBar()->activeAction(), nullptr);
    EXPECT_EQ(shownCaption(m_window->menuBar()->activeAction()->text()),
              QStringLiteral("Adatbázis karbantartás"));
    // The popup F10 opened is closed so it does not outlive the test.
    m_window->menuBar()->activeAction()->menu()->close();
}

} // namespace
