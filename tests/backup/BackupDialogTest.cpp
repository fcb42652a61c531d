/*
 * Tests the backup and restore dialog in both modes. Names queued with queueFileName answer the
 * file chooser, and an empty queue behaves as a cancelled choice. Each chosen name is checked for
 * the name and type labels, the start button, and the refusals for missing files or paths the
 * backup log cannot store. A full protected run is followed by reset(), and then by the log dialog
 * reading back the row that run wrote.
 */
#include "BackupFixture.h"

#include "backup/BackupDialog.h"
#include "backup/BackupLogDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using backup::BackupDialog;

class BackupDialogTest : public BackupFixture
{
};

TEST_F(BackupDialogTest, ChosenArchiveGetsZipWhenItHasNoExtension)
{
    const struct
    {
        QString chosen; // empty: the chooser was cancelled
        QString name;
        const char* type;
    } cases[] = {
        {{}, QStringLiteral("Nem megadott."), "Nem megadott."},
        {outside(QStringLiteral("mentes")), outside(QStringLiteral("mentes.zip")), "ZIP állomány."},
        {outside(QStringLiteral("mentes.bak")), outside(QStringLiteral("mentes.bak")), "BAK állomány."},
    };
    // A single dialog serves all cases, so reset() between them keeps one case's choice from
    // leaking into the next.
    BackupDialog dialog(*m_data, BackupDialog::Mode::Backup);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        dialog.reset();
        // Nothing is queued for the cancel case, so the chooser yields no name and the labels stay
        // at their unset text.
        if (!c.chosen.isEmpty()) m_services.queueFileName(c.chosen);
        dialog.chooseArchive();
        // A name without an extension gets ".zip" appended, while "mentes.bak" keeps its own. The
        // type label then names that extension in capitals.
        EXPECT_EQ(dialog.nameLabel()->text(), c.name);
        EXPECT_EQ(dialog.typeLabel()->text(), QString::fromUtf8(c.type));
        EXPECT_EQ(dialog.startButton()->isEnabled(), !c.chosen.isEmpty());
    }

    // The restore wants a file that is there.
    BackupDialog restore(*m_data, BackupDialog::Mode::Restore);
    // In restore mode the chosen file must exist. The missing "nincs.zip" is refused with a box,
    // the start button stays disabled, and this mode has no confirmation field at all.
    m_services.clearRecord();
    m_services.queueFileName(outside(QStringLiteral("nincs.zip")));
    restore.chooseArchive();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Hiba történt:|A megadott állomány nem található !!!")});
    EXPECT_EQ(restore.nameLabel()->text(), QStringLiteral("Nem megadott."));
    EXPECT_FALSE(restore.startButton()->isEnabled());
    EXPECT_EQ(restore.confirmationEdit(), nullptr);
}

TEST_F(BackupDialogTest, APathTheLogCannotHoldIsRefusedWhereItIsChosen)
{
    const QString foreign = outside(QStringLiteral("mentés_日"));
    // 250 accented letters make the path longer than the log can hold. The companion name contains
    // a CJK character the log cannot encode.
    const QString longName = outside(QString(250, u'á'));
    const struct
    {
        BackupDialog::Mode mode;
        QString chosen;
        QString message;
    } cases[] = {
        {BackupDialog::Mode::Backup, foreign,
         QStringLiteral(
             "Az állomány útvonalában olyan karakter van, amelyet a mentési napló nem tud tárolni: "
             "%1.zip !!!\nVálasszon más nevet vagy mappát.")
             .arg(foreign)},
        {BackupDialog::Mode::Backup, longName,
         QStringLiteral("Az állomány útvonala hosszabb, mint amit a mentési napló tárolni tud: %1.zip !!!\n"
                        "Válasszon rövidebb nevet vagy mappát.")
             .arg(longName)},
        {BackupDialog::Mode::Restore, foreign + QStringLiteral(".zip"),
         QStringLiteral(
             "Az állomány útvonalában olyan karakter van, amelyet a mentési napló nem tud tárolni: "
             "%1.zip !!!\nVálasszon más nevet vagy mappát.")
             .arg(foreign)},
    };
    // The restore case needs the file to exist, or it would be refused as not found before the
    // path check is reached. In backup mode the messages show ".zip" because the extension is
    // added before the check.
    QFile existing(foreign + QStringLiteral(".zip"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        BackupDialog dialog(*m_data, c.mode);
        m_services.clearRecord();
        m_services.queueFileName(c.chosen);
        dialog.chooseArchive();
        EXPECT_EQ(boxes(), QStringList{QStringLiteral("Hiba történt:|") + c.message});
        EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("Nem megadott."));
        EXPECT_FALSE(dialog.startButton()->isEnabled());
    }
}

TEST_F(BackupDialogTest, PasswordFieldsFollowTheBoxAndTheRunEndsAtFullBars)
{
    BackupDialog dialog(*m_data, BackupDialog::Mode::Backup);
    dialog.show();
    EXPECT_FALSE(dialog.passwordEdit()->isEnabled());
    EXPECT_FALSE(dialog.confirmationEdit()->isEnabled());
    dialog.protectBox()->setFocus();
    // Return on the focused box toggles it, and the check shows that ticking it enables the
    // 10-character masked password field.
    QTest::keyClick(dialog.protectBox(), Qt::Key_Return);
    EXPECT_TRUE(dialog.protectBox()->isChecked());
    EXPECT_TRUE(dialog.passwordEdit()->isEnabled());
    EXPECT_EQ(dialog.passwordEdit()->maxLength(), 10);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);

    dialog.passwordEdit()->setText(QStringLiteral("abc"));
    dialog.confirmationEdit()->setText(QStringLiteral("abc"));
    // The queued "m" becomes "m.zip" in "out", and that file must exist after start() returns with
    // both bars full.
    m_services.queueFileName(outside(QStringLiteral("m")));
    dialog.chooseArchive();
    dialog.start();
    EXPECT_TRUE(QFileInfo::exists(outside(QStringLiteral("m.zip"))));
    EXPECT_EQ(dialog.fileBar()->value(), 100);
    EXPECT_EQ(dialog.totalPercent()->text(), QStringLiteral("100%"));
    EXPECT_TRUE(dialog.startButton()->isEnabled());

    // reset() clears the box, the password, the percentage and the chosen name, ready for another
    // run.
    dialog.reset();
    EXPECT_FALSE(dialog.protectBox()->isChecked());
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
    EXPECT_EQ(dialog.totalPercent()->text(), QStringLiteral("0%"));
    EXPECT_EQ(dialog.nameLabel()->text(), QStringLiteral("Nem megadott."));

    // The log view shows the run.
    backup::BackupLogDialog log(*m_data);
    // prepare() reads the log table, where the run above left one row. Column 1 holds the purpose
    // text the run wrote.
    log.prepare();
    EXPECT_EQ(log.countLabel()->text(), QStringLiteral("1"));
    EXPECT_EQ(log.grid()->model()->rowCount(), 1);
    EXPECT_EQ(log.grid()->model()->index(0, 1).data().toString(), QStringLiteral("Mentés készítése"));
}

} // namespace
