/*
 * Builds one dialog for both backup and restore, with the mode choosing the title, icons, file
 * dialog and whether a confirmation field exists. chooseArchive checks the chosen path and shows
 * its name and type. start packs the shown name, the tick box and the password fields into a
 * BackupRunner request and runs it inside the call, feeding both bars through showProgress. reset
 * returns everything to nothing chosen. The name label's placeholder text also serves as the
 * marker that no archive has been chosen yet, and both chooseArchive and start test it.
 */
#include "BackupDialog.h"

#include "BackupRunner.h"

#include "data/FieldDefs.h"
#include "data/StorableText.h"

#include "ui/CommandRow.h"
#include "ui/EnterMovesFocus.h"
#include "ui/FileChoiceBox.h"
#include "ui/services/Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace backup {

namespace {

// Typed text is capped at this many characters in every password field, so the password and its
// confirmation are compared on equally capped text.
constexpr int PasswordLength = 10;

QLineEdit* passwordField(QWidget* parent, const char* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(PasswordLength);
    return edit;
}

} // namespace

BackupDialog::BackupDialog(data::DataModule& data, Mode mode, QWidget* parent)
    : QDialog(parent), m_data(data), m_mode(mode)
{
    const bool backup = mode == Mode::Backup;
    // These object names are the keys registerCommands passes to its sink, so each mode's dialog
    // is opened under its own name.
    setObjectName(backup ? QStringLiteral("TForm242") : QStringLiteral("TForm243"));
    setWindowTitle(backup ? tr(" Mentés készítése az adatállományokról:")
                          : tr(" Mentett adatállományok visszaállítása:"));

    auto* fileBox = new ui::FileChoiceBox(
        {backup ? tr(" Létrehozandó állomány ") : tr(" Visszaállítandó állományokat tartalmazó tömörítvény "),
         style()->standardIcon(backup ? QStyle::SP_DialogSaveButton : QStyle::SP_DialogOpenButton),
         backup ? tr("Létrehozandó archív állomány megadása !")
                : tr("Visszaállítandó tömörítvény kiválasztása !"),
         "SpeedButton1", "Label3", "Label4", 360},
        this);
    m_choose = fileBox->chooseButton();
    m_name = fileBox->nameLabel();
    m_type = fileBox->typeLabel();

    auto* protectBox = new QGroupBox(tr(" Védelem "), this);
    m_protect = new QCheckBox(tr("Védelem"), protectBox);
    m_protect->setObjectName(QStringLiteral("CheckBox1"));
    // The dialog watches this box's keys itself so that Enter can toggle it; see eventFilter.
    m_protect->installEventFilter(this);
    m_password = passwordField(protectBox, "MaskEdit1");
    auto* protectLayout = new QGridLayout(protectBox);
    protectLayout->addWidget(m_protect, 0, 0, 1, 2);
    protectLayout->addWidget(new QLabel(tr("Jelszó"), protectBox), 1, 0);
    protectLayout->addWidget(m_password, 1, 1);
    // Only backup mode gets a confirmation field. In restore mode m_confirmation stays null, and
    // each use checks for that.
    if (backup) {
        m_confirmation = passwordField(protectBox, "MaskEdit2");
        protectLayout->addWidget(new QLabel(tr("Jelszó megerősítése"), protectBox), 2, 0);
        protectLayout->addWidget(m_confirmation, 2, 1);
    }
    protectLayout->setColumnStretch(2, 1);

    auto* runBox = new QGroupBox(tr(" Eljárás "), this);
    const auto bar = [runBox](const char* name) {
        auto* b = new QProgressBar(runBox);
        b->setObjectName(QLatin1String(name));
        b->setRange(0, 100);
        b->setTextVisible(false);
        return b;
    };
    m_fileBar = bar("ProgressBar1");
    m_totalBar = bar("ProgressBar2");
    m_filePercent = new QLabel(runBox);
    m_filePercent->setObjectName(QStringLiteral("Label7"));
    // The label is wide enough for "100%" plus a small margin, so it keeps its width as the figure
    // grows. The total label copies this width.
    m_filePercent->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 4);
    m_totalPercent = new QLabel(runBox);
    m_totalPercent->setObjectName(QStringLiteral("Label8"));
    m_totalPercent->setMinimumWidth(m_filePercent->minimumWidth());
    auto* runLayout = new QGridLayout(runBox);
    runLayout->addWidget(new QLabel(tr("Akt. állomány:"), runBox), 0, 0);
    runLayout->addWidget(m_fileBar, 0, 1);
    runLayout->addWidget(m_filePercent, 0, 2);
    runLayout->addWidget(new QLabel(tr("Teljes eljárás:"), runBox), 1, 0);
    runLayout->addWidget(m_totalBar, 1, 1);
    runLayout->addWidget(m_totalPercent, 1, 2);
    runLayout->setColumnStretch(1, 1);

    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    m_start = ui::commandButton(tr("Indul"), "BitBtn2", this);
    m_reset = ui::commandButton(tr("Alaphelyzet"), "BitBtn3", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileBox);
    layout->addWidget(protectBox);
    layout->addWidget(runBox);
    layout->addLayout(ui::commandRow({m_start, m_reset}, m_finish));

    connect(m_choose, &QToolButton::clicked, this, &BackupDialog::chooseArchive);
    connect(m_protect, &QCheckBox::toggled, this, &BackupDialog::protectToggled);
    connect(m_start, &QPushButton::clicked, this, &BackupDialog::start);
    connect(m_reset, &QPushButton::clicked, this, &BackupDialog::reset);
    connect(m_finish, &QPushButton::clicked, this, &QDialog::accept);
    // The field list differs by mode because m_confirmation is null when restoring.
    if (m_confirmation)
        ui::EnterMovesFocus::install({m_password, m_confirmation});
    else
        ui::EnterMovesFocus::install({m_password});
    // The dialog opens in the same state as after Alaphelyzet, with Indul disabled until an
    // archive is chosen.
    reset();
}

bool BackupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the box ticks or clears it, as a space would.
    if (watched == m_protect && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_protect->toggle();
            // Consuming the key stops Enter from going further, for example to QDialog's own Enter
            // handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BackupDialog::reset()
{
    m_name->setText(tr("Nem megadott."));
    m_type->setText(tr("Nem megadott."));
    m_protect->setChecked(false);
    // This is called directly because setChecked(false) on a box that is already clear emits no
    // toggled signal, yet the fields still need emptying and disabling.
    protectToggled(false);
    showProgress(0, 0);
    m_start->setEnabled(false);
}

void BackupDialog::protectToggled(bool on)
{
    // Every toggle empties the fields, so clearing and re-ticking the box means the password must
    // be typed again.
    for (QLineEdit* edit : {m_password, m_confirmation}) {
        if (!edit) continue;
        edit->clear();
        edit->setEnabled(on);
    }
}

void BackupDialog::showProgress(int file, int total)
{
    // Both values are percentages from 0 to 100, matching the range set on the bars.
    m_fileBar->setValue(file);
    m_filePercent->setText(QString::number(file) + u'%');
    m_totalBar->setValue(total);
    m_totalPercent->setText(QString::number(total) + u'%');
}

void BackupDialog::chooseArchive()
{
    const QString filter = tr("ZIP állomány (*.zip)");
    QString chosen = m_mode == Mode::Backup
                         ? ui::services().saveFileName(tr("Létrehozandó archív állomány:"), {}, filter)
                         : ui::services().openFileName(tr("Tömörítvény kiválasztása:"), {}, filter);
    if (chosen.isEmpty()) return;
    // Only a restore needs an existing file; a backup target may be new.
    if (m_mode == Mode::Restore && !QFileInfo(chosen).isFile()) {
        ui::services().message(tr("Hiba történt:"), tr("A megadott állomány nem található !!!"));
        return;
    }
    const QString suffix = QFileInfo(chosen).suffix();
    // A name without an extension gets .zip: "mentes" becomes "mentes.zip", and "mentes." first
    // drops its trailing dot, also giving "mentes.zip".
    if (suffix.isEmpty()) {
        if (chosen.endsWith(u'.')) chosen.chop(1);
        chosen += QStringLiteral(".zip");
    }
    // The log keeps the archive's path: one it cannot hold as it is would be logged as another.
    if (const auto problem = data::StorableText::check(chosen, data::FieldDefs::PathWidth);
        problem != data::StorableText::Problem::None) {
        ui::services().message(
            tr("Hiba történt:"),
            problem == data::StorableText::Problem::Characters
                ? tr("Az állomány útvonalában olyan karakter van, amelyet a mentési napló nem tud tárolni: "
                     "%1 !!!\nVálasszon más nevet vagy mappát.")
                      .arg(chosen)
                : tr("Az állomány útvonala hosszabb, mint amit a mentési napló tárolni tud: %1 !!!\n"
                     "Válasszon rövidebb nevet vagy mappát.")
                      .arg(chosen));
        return;
    }
    // An empty suffix here means .zip was just appended, so the type reads as ZIP. Otherwise
    // "arch.ZiP", for example, shows "ZIP állomány.".
    m_type->setText(suffix.isEmpty() ? tr("ZIP állomány.") : suffix.toUpper() + tr(" állomány."));
    m_name->setText(chosen);
    // By now chosen is never empty, so this enables Indul unless the path itself equals the
    // placeholder text.
    m_start->setEnabled(m_name->text() != tr("Nem megadott."));
}

void BackupDialog::start()
{
    // This guards a call made while nothing is chosen, since start is public as well as bound to
    // the button.
    if (m_name->text() == tr("Nem megadott.")) return;
    // The request takes the raw field texts, with an empty confirmation in restore mode.
    // BackupRunner does the password checks and trimming.
    BackupRunner::Request request{m_name->text(), m_protect->isChecked(), m_password->text(),
                                  m_confirmation ? m_confirmation->text() : QString()};
    // All four buttons are off during the run, because the run happens inside this call while
    // events are pumped from the progress callback.
    for (QWidget* w : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_reset),
                       static_cast<QWidget*>(m_finish), static_cast<QWidget*>(m_choose)})
        w->setEnabled(false);
    const auto progress = [this](int file, int total) {
        showProgress(file, total);
        // This lets the bars repaint during the run while user input is not processed, so clicks
        // cannot act on the dialog mid-run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    BackupRunner runner(m_data);
    // The runner's Outcome is not used here; the runner shows its own messages.
    if (m_mode == Mode::Backup)
        runner.backup(request, progress);
    else
        runner.restore(request, progress);
    // The buttons are re-enabled whatever the outcome, including Indul, so the same archive can be
    // run again.
    for (QWidget* w : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_reset),
                       static_cast<QWidget*>(m_finish), static_cast<QWidget*>(m_choose)})
        w->setEnabled(true);
}

} // namespace backup
