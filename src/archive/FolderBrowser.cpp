/*
 * Lets the user pick a folder: a volume combo box selects the root of a directory-only file system
 * model shown in a tree, and the chosen path is kept in one field and mirrored in a label.
 * Choosing a volume, selecting a folder or resetting all go through showVolumeRoot, which either
 * roots the tree at a readable folder or disables it and clears the choice. These methods move the
 * combo box under a signal blocker, so only changes made elsewhere, such as the user's pick, reach
 * showVolume and its error message.
 */
#include "FolderBrowser.h"

#include "ui/CommandRow.h"
#include "ui/services/ChooserFolders.h"
#include "ui/services/Services.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace archive {

namespace {

const QString Root = QStringLiteral("/");

// Listing a folder's entries needs read permission and entering it needs execute permission;
// lacking either makes the volume count as unreadable.
bool isReadableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

FolderBrowser::FolderBrowser(const QString& caption, QWidget* parent) : QWidget(parent)
{
    m_volumes = new QComboBox(this);
    m_volumes->setObjectName(QStringLiteral("DriveComboBox1"));
    m_model = new QFileSystemModel(this);
    // AllDirs without any file flag lists directories only, and NoDotAndDotDot leaves out "." and
    // "..".
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    // Only the folder names matter here, not sizes, kinds or dates.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* captionLabel = new QLabel(caption, this);
    m_chosen = new QLabel(this);
    m_chosen->setObjectName(QStringLiteral("DirLabel"));
    m_chosen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_home = ui::commandButton(tr("Saját mappa"), "HomeFolder", this);
    m_documents = ui::commandButton(tr("Dokumentumok"), "DocumentsFolder", this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_volumes);
    layout->addLayout(ui::leftRow({m_home, m_documents}));
    layout->addWidget(m_tree, 1);
    layout->addWidget(captionLabel);
    layout->addWidget(m_chosen);

    connect(m_volumes, &QComboBox::currentIndexChanged, this, &FolderBrowser::showVolume);
    connect(m_home, &QPushButton::clicked, this, [this] { startAt(QDir::homePath()); });
    connect(m_documents, &QPushButton::clicked, this,
            [this] { startAt(ui::ChooserFolders::documentsFolder()); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index comes from showVolumeRoot clearing the current item; skipping
                // it keeps the volume's root as the chosen folder.
                if (current.isValid()) setChosen(m_model->filePath(current));
            });
    // An empty list still yields the root volume, so the browser is usable before refreshVolumes
    // runs.
    setVolumes({});
}

void FolderBrowser::refreshVolumes()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Files mounted over files (a container's /etc/hosts) are no place for documents.
        const QFileInfo info(volume.rootPath());
        // Only an existing non-directory is dropped; a root path that does not exist is still
        // offered.
        if (info.exists() && !info.isDir()) continue;
        roots << volume.rootPath();
    }
    setVolumes(roots);
}

void FolderBrowser::setVolumes(QStringList roots)
{
    for (QString& root : roots)
        root = QDir::cleanPath(root);
    // "/" is taken out before duplicates are removed and the list is sorted, then put back first,
    // so it is always index 0, which resetToRoot and volumeIndexFor rely on. Worked: "/media/b/",
    // "/", "/media/a" become "/", "/media/a", "/media/b".
    roots.removeAll(Root);
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    roots.prepend(Root);

    const QSignalBlocker blocker(m_volumes);
    m_volumes->clear();
    for (const QString& root : roots) {
        const QString label = QStorageInfo(root).name();
        // The item data holds the cleaned root path; the label is only for display.
        m_volumes->addItem(label.isEmpty() ? root : QStringLiteral("%1 [%2]").arg(root, label), root);
    }
    m_volumes->setCurrentIndex(0);
    showVolumeRoot(Root);
}

void FolderBrowser::startAt(const std::optional<QString>& storageArea)
{
    const QString folder = storageArea ? storageArea->trimmed() : QString();
    const auto usable = [](const QString& path) {
        return !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
    };
    // The home folder is used only when it is an absolute existing directory too; otherwise the
    // browser goes back to the root volume.
    if (usable(folder))
        selectDirectory(folder);
    else if (usable(QDir::homePath()))
        selectDirectory(QDir::homePath());
    else
        resetToRoot();
}

void FolderBrowser::selectDirectory(const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    const int index = volumeIndexFor(folder);
    {
        const QSignalBlocker blocker(m_volumes);
        m_volumes->setCurrentIndex(index);
    }
    const QString root = m_volumes->itemData(index).toString();
    // An unreadable root has already cleared the choice, and a folder that is the root itself has
    // already been chosen by showVolumeRoot.
    if (!showVolumeRoot(root) || folder == root) return;
    // A hidden folder has no node in the tree; it is still the folder chosen.
    if (const QModelIndex node = m_model->index(folder); node.isValid()) {
        m_tree->setCurrentIndex(node);
        m_tree->scrollTo(node);
    }
    setChosen(folder);
}

void FolderBrowser::resetToRoot()
{
    {
        const QSignalBlocker blocker(m_volumes);
        m_volumes->setCurrentIndex(0);
    }
    showVolumeRoot(Root);
}

bool FolderBrowser::ownsWidget(const QObject* object) const
{
    // Walking up the parent chain lets child widgets of the selector and the tree count as theirs.
    for (const QObject* o = object; o; o = o->parent()) {
        if (o == m_volumes || o == m_tree) return true;
    }
    return false;
}

void FolderBrowser::showVolume(int index)
{
    // -1 comes from the selector being cleared.
    if (index < 0) return;
    if (showVolumeRoot(m_volumes->itemData(index).toString())) return;
    // Told here and undone at once, so the browser never stays on a volume it cannot show.
    ui::services().message(tr("Hiba történt:"), tr("A meghajtó nem elérhető vagy nincs benne lemez !!!"));
    resetToRoot();
}

bool FolderBrowser::showVolumeRoot(const QString& root)
{
    // Clearing the current item first keeps a folder selected on the previous volume from staying
    // chosen.
    m_tree->setCurrentIndex(QModelIndex());
    if (!isReadableFolder(root)) {
        m_tree->setEnabled(false);
        m_tree->setRootIndex(QModelIndex());
        setChosen(QString());
        return false;
    }
    m_tree->setEnabled(true);
    m_model->setRootPath(root);
    m_tree->setRootIndex(m_model->index(root));
    setChosen(root);
    return true;
}

void FolderBrowser::setChosen(const QString& path)
{
    m_chosenPath = path;
    m_chosen->setText(path);
}

// Worked: with volumes "/", "/media" and "/media/usb", the path "/media/usb/docs" matches "/media"
// (length 6) and "/media/usb" (length 10), so index 2 wins; "/media/usbstick" matches only
// "/media", because the prefix test appends a separator.
int FolderBrowser::volumeIndexFor(const QString& path) const
{
    // The innermost mount point that holds the folder; the root volume holds every folder.
    int best = 0;
    qsizetype bestLength = 0;
    // Index 0 is skipped because it is always the root, the answer when nothing longer matches.
    for (int i = 1; i < m_volumes->count(); ++i) {
        const QString root = m_volumes->itemData(i).toString();
        if ((path == root || path.startsWith(root + Root)) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace archive
