/*
 * Builds the shared master-data test environment and the helpers for modal dialogs and grid cells.
 * SetUp installs the scripted services and starts a data module in a temporary directory. It then
 * registers the master-data commands with callbacks that record targets sent elsewhere and keep
 * each target's opener for open(). whenShown queues a check that runs once the next modal dialog
 * is up, and boxes() flattens the recorded message boxes for comparison.
 */
#include "MasterDataFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

void MasterDataFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // A fixed day, so any result that depends on the date comes out the same on every run.
    m_services.setToday(QDate(2026, 12, 15));
    // TearDown clears this again, so no later test is left with this fixture's services.
    ui::setServices(&m_services);
    m_data = std::make_unique<data::DataModule>(m_dir.path(), m_host);
    const auto started = m_data->start();
    ASSERT_TRUE(started.isOk()) << started.toString();
    // The dialogs are created under this widget, which is why tests find them with findChild on
    // it.
    m_parent = std::make_unique<QWidget>();
    m_dialogs = &masterdata::registerCommands(
        *m_data, [this](const QString& target) { m_openedElsewhere << target; },
        [this](const QString& target, std::function<void()> opener) { m_openers.insert(target, opener); },
        m_parent.get());
}

void MasterDataFixture::TearDown()
{
    // The dialogs go first, before the data module they work on, and the services are cleared
    // last.
    m_parent.reset();
    m_data.reset();
    ui::setServices(nullptr);
}

void MasterDataFixture::whenShown(const std::function<void(QWidget*)>& inside)
{
    // A zero-delay timer fires only once control is back in an event loop, which here is the modal
    // loop the opener starts.
    QTimer::singleShot(0, [inside] {
        // If no modal dialog is up, the assert fails and inside() does not run.
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        inside(dialog);
        // Whatever the check did, the modal loop must end.
        if (dialog->isVisible()) dialog->hide();
    });
}

void MasterDataFixture::open(const QString& target, const std::function<void(QWidget*)>& inside)
{
    // An unknown target fails the test with the target's name.
    ASSERT_TRUE(m_openers.contains(target)) << target.toStdString();
    // Queued before the opener runs, because a modal opener returns only after its dialog has
    // closed.
    if (inside) whenShown(inside);
    m_openers.value(target)();
}

QStringList MasterDataFixture::boxes() const
{
    QStringList out;
    for (const auto& box : m_services.boxes())
        out << box.caption + QLatin1Char('|') + box.text;
    return out;
}

void MasterDataFixture::typeIntoCell(QTableView* grid, int row, int column, const QString& text)
{
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    // edit() opens the delegate's editor; setText changes only that editor, so the model stays
    // untouched until the editor commits.
    grid->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
}
