/*
 * Builds the about box and fills its system facts whenever refresh is called. Each fact label is
 * looked up by object name through fact. refresh sets every fact label and starts a worker thread
 * for the clock rate unless one is still running. It also picks the first system-information
 * program it can find and enables the tool button only if there is one. The worker writes
 * m_clockRate, and the thread's finished signal copies it into the label on the dialog's thread.
 * The destructor waits for the worker so it never outlives the dialog.
 */
#include "AboutDialog.h"

#include "SystemInfo.h"

#include "ui/CommandRow.h"
#include "ui/services/Services.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>

namespace sys {

namespace {

// Programs that show the machine's hardware and software in detail, the best first.
constexpr const char* SystemTools[] = {"hardinfo2",           "hardinfo",
                                       "kinfocenter",         "gnome-system-monitor",
                                       "mate-system-monitor", "xfce4-taskmanager"};

} // namespace

AboutDialog::AboutDialog(const QString& dataFolder, QWidget* parent)
    : QDialog(parent), m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(tr(" Bemutatkozás:"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    const QPixmap image(QStringLiteral(":/images/parvela.png"));
    // If the image resource cannot be loaded, the picture label stays empty.
    if (!image.isNull())
        picture->setPixmap(image.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* product = new QLabel(QStringLiteral("Parvela"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    product->setFont(big);
    auto* version = new QLabel(tr("Program  V1.0.0.0"), this);
    version->setObjectName(QStringLiteral("Version"));
    auto* titles = new QVBoxLayout;
    titles->addWidget(product);
    titles->addWidget(version);
    titles->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(titles, 1);

    auto* facts = new QGroupBox(tr(" Rendszer információk "), this);
    auto* form = new QFormLayout(facts);
    // Each object name is the key that fact and refresh use to find the value label beside the
    // caption.
    const std::pair<const char*, QString> rows[] = {
        {"OSLabel", tr("Operációs rendszer:")},
        {"ProcessorLabel", tr("Processzor típusa:")},
        {"SpeedLabel", tr("Processzor sebessége:")},
        {"MemoryLabel", tr("Fizikai memória:")},
        {"LoadLabel", tr("Memória használatban:")},
        {"ScreenLabel", tr("Képernyő:")},
        {"QtLabel", tr("Qt verzió:")},
        {"DiskLabel", tr("Lemezterület (adatkönyvtár):")},
    };
    // The value labels start empty and receive their text only from refresh.
    for (const auto& [name, caption] : rows) {
        auto* value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, value);
    }

    m_tool = ui::commandButton(tr("MS Infó"), "BitBtn2", this);
    m_tool->setToolTip(tr("Rendszerinformáció megjelenítése !"));
    m_tool->setStatusTip(m_tool->toolTip());
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_tool);
    buttons->addStretch();
    buttons->addWidget(m_finish);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(facts);
    layout->addLayout(buttons);

    connect(m_tool, &QPushButton::clicked, this, [this] {
        // When no tool was found the button is disabled, and this check also keeps an empty path
        // from being started.
        if (!m_toolPath.isEmpty()) ui::services().startProgram(m_toolPath, {});
    });
    // The finish button rejects instead of accepting.
    connect(m_finish, &QPushButton::clicked, this, &QDialog::reject);
}

QLabel* AboutDialog::fact(const QString& objectName) const
{
    // findChild searches all descendants and gives null for a name that no label carries.
    return findChild<QLabel*>(objectName);
}

AboutDialog::~AboutDialog()
{
    // Waits for the worker, because its lambda writes m_clockRate through this pointer.
    if (m_clock) m_clock->wait();
}

bool AboutDialog::clockMeasured() const
{
    // True only once a worker exists, has ended, and has put a non-empty rate into the label.
    return m_clock && m_clock->isFinished() && !fact(QStringLiteral("SpeedLabel"))->text().isEmpty();
}

void AboutDialog::refresh()
{
    fact(QStringLiteral("OSLabel"))->setText(SystemInfo::operatingSystem());
    fact(QStringLiteral("ProcessorLabel"))->setText(SystemInfo::processor());
    // A measurement that is still running is left alone: no second thread starts, and its result
    // still reaches the label when it ends.
    if (!m_clock || m_clock->isFinished()) {
        fact(QStringLiteral("SpeedLabel"))->clear();
        // reset deletes the previous, already finished thread together with its connection to this
        // dialog.
        m_clock.reset(QThread::create([this] { m_clockRate = SystemInfo::clockRate(); }));
        // Delivered on this window's thread once the worker has ended.
        connect(m_clock.get(), &QThread::finished, this,
                [this] { fact(QStringLiteral("SpeedLabel"))->setText(m_clockRate); });
        m_clock->start();
    }
    fact(QStringLiteral("MemoryLabel"))->setText(SystemInfo::physicalMemory());
    fact(QStringLiteral("LoadLabel"))->setText(SystemInfo::memoryLoad());
    fact(QStringLiteral("ScreenLabel"))->setText(SystemInfo::screen());
    fact(QStringLiteral("QtLabel"))->setText(SystemInfo::qtVersion());
    fact(QStringLiteral("DiskLabel"))->setText(SystemInfo::diskSpace(m_dataFolder));
    m_toolPath.clear();
    // Programs are tried in the order of SystemTools, and the first one found on the search path
    // wins.
    for (const char* tool : SystemTools) {
        m_toolPath = QStandardPaths::findExecutable(QString::fromLatin1(tool));
        if (!m_toolPath.isEmpty()) break;
    }
    m_tool->setEnabled(!m_toolPath.isEmpty());
}

} // namespace sys
