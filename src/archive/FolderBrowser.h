#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace archive {

// A volume selector above the folder tree of the chosen volume, and below them the chosen folder in
// full. The root volume "/" is always offered and is where the browser falls back to, since it is
// the one folder that always exists. The user's home and documents folders are one click away.
//
// A volume that cannot be read is not browsed: choosing it tells "A meghajtó nem elérhető vagy nincs
// benne lemez !!!" and puts the selector back on the root volume.
class FolderBrowser : public QWidget
{
    Q_OBJECT

public:
    // caption: the text above the chosen folder ("Választott tárterület:", "Útvonal:").
    FolderBrowser(const QString& caption, QWidget* parent = nullptr);

    // Offers the mounted volumes again, the root volume first.
    void refreshVolumes();
    // Offers these mount points (the root volume is added when missing) and shows the root volume.
    void setVolumes(QStringList roots);

    // Starts at the storage area when it is given and names an existing folder, else at the user's
    // home folder (at "/" should that be gone).
    void startAt(const std::optional<QString>& storageArea);
    // Shows the volume holding this existing folder and selects the folder in its tree.
    void selectDirectory(const QString& path);
    // Back to the root volume and its root folder.
    void resetToRoot();

    // The folder chosen in the tree, or the volume's root when none is; empty while the volume
    // shown cannot be read.
    QString chosenDirectory() const { return m_chosenPath; }
    // true for the volume selector, the folder tree and anything inside them (their pop-ups too).
    bool ownsWidget(const QObject* object) const;

    QComboBox* volumeSelector() const { return m_volumes; }
    QTreeView* folderTree() const { return m_tree; }
    QPushButton* homeButton() const { return m_home; }
    QPushButton* documentsButton() const { return m_documents; }

private:
    void showVolume(int index);
    bool showVolumeRoot(const QString& root);
    void setChosen(const QString& path);
    int volumeIndexFor(const QString& path) const;

    QComboBox* m_volumes;
    QPushButton* m_home;
    QPushButton* m_documents;
    QTreeView* m_tree;
    QFileSystemModel* m_model;
    QLabel* m_chosen;
    QString m_chosenPath;
};

} // namespace archive
