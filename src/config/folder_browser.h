#pragma once
#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace lumbra::inline config {

// "Browse for Directory": a folder tree (hidden folders included) with
// "Select" and "Cancel". Selected() tells whether "Select" closed it.
class FolderBrowser : public QDialog
{
    Q_OBJECT
public:
    explicit FolderBrowser(QWidget* owner = nullptr);

    // Opens the tree at path when it names a folder, else at the user's home.
    void startAt(const QString& path);
    bool wasSelected() const { return m_selectedFlag; }
    // The folder chosen in the tree, ending with "/"; empty when none.
    QString selectedPath() const;

    QTreeView* folderTree = nullptr;
    QPushButton* selectButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFileSystemModel* m_model = nullptr;
    bool m_selectedFlag = false;
};

} // namespace lumbra::inline config
