#include "app/MainWindow.h"
#include "app/Startup.h"
#include "data/DataModule.h"
#include "data/TableCatalogue.h"
#include "ui/services/ScriptedServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString plain(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// The rows of pixels a line of text takes, relative to its baseline, with the accented capitals a
// Hungarian text may bring (the marks of Á, Ő, Ű stand above the letters' own height) and the
// text's own descenders.
QRect inkOf(const QFontMetrics& metrics, const QString& text)
{
    return metrics.tightBoundingRect(text + QStringLiteral("ÁŐŰ"));
}

// Whether a line of text set in a box of the given height, as a style draws it (one line high,
// placed by the vertical alignment), loses pixels at the top or the bottom of the box.
bool cutVertically(const QFontMetrics& metrics, const QString& text, const QRect& box, int boxHeight,
                   Qt::Alignment alignment)
{
    int lineTop = box.top() + (box.height() - metrics.height()) / 2;
    if (alignment & Qt::AlignTop) lineTop = box.top();
    if (alignment & Qt::AlignBottom) lineTop = box.bottom() + 1 - metrics.height();
    const int baseline = lineTop + metrics.ascent();
    const QRect ink = inkOf(metrics, text);
    return baseline + ink.top() < 0 || baseline + ink.bottom() >= boxHeight;
}

// What of a shown window is narrower or lower than its text, judged by the font's metrics against
// the widgets' sizes: labels, buttons, grid headings, and the caption.
class CutTexts
{
public:
    explicit CutTexts(QWidget* window) : m_window(window) {}

    QStringList find()
    {
        const QString where = m_window->objectName();
        QFont bold = m_window->font();
        bold.setBold(true);
        // The caption and a few buttons of the window manager.
        if (m_window->width() < QFontMetrics(bold).horizontalAdvance(m_window->windowTitle()) + 100)
            cut(where, QStringLiteral("caption"), m_window->windowTitle());
        checkPages(m_window);
        return m_found;
    }

private:
    // Every page of every tab widget is looked at, as the user would leaf through them.
    void checkPages(QWidget* root)
    {
        checkShown(root);
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible()) continue;
            const int current = tabs->currentIndex();
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                checkShown(tabs->widget(page));
            }
            tabs->setCurrentIndex(current);
        }
    }

    void checkShown(QWidget* root)
    {
        const QString where = m_window->objectName();
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap() || label->textFormat() == Qt::RichText ||
                Qt::mightBeRichText(label->text()) || plain(label->text()).isEmpty())
                continue;
            const QString text = plain(label->text());
            if (label->contentsRect().width() < label->fontMetrics().horizontalAdvance(text))
                cut(where, QStringLiteral("label"), text);
            const int margin = label->margin();
            if (cutVertically(label->fontMetrics(), text,
                              label->contentsRect().adjusted(margin, margin, -margin, -margin),
                              label->height(), label->alignment()))
                cut(where, QStringLiteral("label too low"), text);
        }
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
            const QString text = plain(button->text());
            if (!button->isVisible() || text.isEmpty()) continue;
            if (auto* tool = qobject_cast<QToolButton*>(button);
                tool &&
                (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || tool->parent()->inherits("QTabBar")))
                continue;
            int needed = button->fontMetrics().horizontalAdvance(text);
            if (!button->icon().isNull()) needed += button->iconSize().width();
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
                needed += button->style()->pixelMetric(QStyle::PM_IndicatorWidth);
            if (button->width() < needed) cut(where, QStringLiteral("button"), text);
            if (button->height() < inkOf(button->fontMetrics(), text).height())
                cut(where, QStringLiteral("button too low"), text);
        }
        const int screenWidth = m_window->screen()->availableGeometry().width();
        for (QTableView* grid : root->findChildren<QTableView*>()) {
            if (!grid->isVisible() || !grid->model()) continue;
            const QHeaderView* header = grid->horizontalHeader();
            const QFontMetrics metrics(header->font());
            // The whole grid is in view, unless the dialog already takes the whole screen's width.
            const bool roomLeft = m_window->frameGeometry().width() < screenWidth - 60;
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                if (header->isSectionHidden(column)) continue;
                const QString text = grid->model()->headerData(column, Qt::Horizontal).toString();
                if (header->sectionSize(column) < metrics.horizontalAdvance(text))
                    cut(where, QStringLiteral("heading"), text);
                if (header->isVisible() && header->height() < inkOf(metrics, text).height())
                    cut(where, QStringLiteral("heading too low"), text);
                if (roomLeft && header->sectionViewportPosition(column) + header->sectionSize(column) >
                                    grid->viewport()->width())
                    cut(where, QStringLiteral("column out of view"), text);
            }
        }
    }

    void cut(const QString& where, const QString& what, const QString& text)
    {
        m_found << QStringLiteral("%1 %2 \"%3\"").arg(where, what, text);
    }

    QWidget* m_window;
    QStringList m_found;
};

class DialogLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ui::setServices(&m_services);
    }
    void TearDown() override { ui::setServices(nullptr); }

    // The program started with a book chosen.
    void start(app::Startup& startup)
    {
        QSignalSpy ready(&startup, &app::Startup::ready);
        ASSERT_TRUE(startup.start());
        ASSERT_TRUE(ready.wait(10000));
        chooseBook(startup);
    }

    // Every dialog the main window holds, message boxes and file choosers aside.
    static QList<QDialog*> registeredDialogs(app::Startup& startup)
    {
        QList<QDialog*> dialogs;
        for (QDialog* dialog : startup.mainWindow().findChildren<QDialog*>())
            if (dialog->isWindow() && !dialog->inherits("QMessageBox") && !dialog->inherits("QFileDialog"))
                dialogs << dialog;
        return dialogs;
    }

    // A book with a few registrations is chosen, so the book's dialogs open with rows to show.
    void chooseBook(app::Startup& startup)
    {
        data::DataModule& data = startup.data();
        for (const char* name : {"tbl_Ikt", "tbl_Ikt_All", "tbl_Ikt_Ball", "tbl_Ikt_Tet"}) {
            const auto file = data::DataModule::bookFileName(QStringLiteral("T1"), name);
            ASSERT_TRUE(dbf::Table::create(data.path(file.toStdString()),
                                           data::TableCatalogue::find(name)->schema, data.fileSystem()));
        }
        ASSERT_TRUE(data.openBook(QStringLiteral("T1")));
        dbf::Table& ikt = data.table("tbl_Ikt");
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(ikt.insert());
            EXPECT_TRUE(ikt.setText("ISZ", "ADÓ-000004" + std::to_string(i) + "-0000001-ABCDEFG").isOk());
            EXPECT_TRUE(
                ikt.setText("CIM", "Árajánlat a tükörfúrógép javítására, " + std::to_string(i) + ". levél")
                    .isOk());
            ASSERT_TRUE(ikt.post());
        }
        startup.mainWindow().bookState().setCurrentBook(QStringLiteral("T1"), false);
    }

    QTemporaryDir m_dir;
    ui::ScriptedServices m_services;
};

TEST_F(DialogLayoutTest, EveryRegisteredDialogShowsItsTextsWholeAtItsOpeningSize)
{
    app::Startup startup(m_dir.path());
    ASSERT_NO_FATAL_FAILURE(start(startup));

    QStringList cut;
    int opened = 0;
    for (QDialog* dialog : registeredDialogs(startup)) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        QApplication::processEvents();
        if (!dialog->isVisible()) continue; // refused to open (nothing to show)
        ++opened;
        cut << CutTexts(dialog).find();
        dialog->reject();
        if (dialog->isVisible()) dialog->hide();
        QApplication::processEvents();
    }
    EXPECT_GT(opened, 20);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// Enter in a field moves on to the next control only while no push button of the dialog takes the
// key first, so none may be a default or an auto-default button.
TEST_F(DialogLayoutTest, NoButtonOfARegisteredDialogTakesEnter)
{
    app::Startup startup(m_dir.path());
    ASSERT_NO_FATAL_FAILURE(start(startup));

    QStringList taking;
    const QList<QDialog*> dialogs = registeredDialogs(startup);
    for (QDialog* dialog : dialogs)
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->window() == dialog && (button->autoDefault() || button->isDefault()))
                taking << dialog->objectName() + QLatin1Char(' ') + button->objectName() +
                              QStringLiteral(" \"") + plain(button->text()) + QLatin1Char('"');
    EXPECT_GT(dialogs.size(), 20);
    EXPECT_TRUE(taking.isEmpty()) << taking.join(QLatin1Char('\n')).toStdString();
}

} // namespace
