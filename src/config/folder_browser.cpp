/*
 * Shows a modal folder tree and gives back the folder the user picked. startAt chooses the opening
 * row, the tree's current row carries the choice, and selectedPath turns that row into a path. The
 * row stays current after Cancel too, so m_selectedFlag is what tells the two buttons apart.
 */
#include "config/folder_browser.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace lumbra::inline config {

namespace
{
const int kClientWidth = 464;
const int kClientHeight = 287;
} // namespace

FolderBrowser::FolderBrowser(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle("Browse for Directory");
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath("/");

    folderTree = new QTreeView(this);
    folderTree->setObjectName("ShellTreeView");
    folderTree->setAccessibleName("Folders");
    folderTree->setModel(m_model);
    // Column 0 holds the folder's name; the model's other columns, such as size and date, are
    // hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        folderTree->hideColumn(column);
    folderTree->header()->hide();
    folderTree->setGeometry(4, 4, kClientWidth - 8, kClientHeight - 41);
    // A right click selects too, as in the desktop's own folder trees.
    folderTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(folderTree, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = folderTree->indexAt(at);
        if (index.isValid())
            folderTree->setCurrentIndex(index);
    });

    // "Select" ends at the middle and "Cancel" begins there.
    selectButton = new QPushButton("Select", this);
    // The middle is 464 / 2 = 232. This button spans 153 to 228 and Cancel starts at 236, which
    // leaves 8 pixels between them.
    selectButton->setGeometry(kClientWidth / 2 - 79, kClientHeight - 31, 75, 25);
    cancelButton = new QPushButton("Cancel", this);
    cancelButton->setGeometry(kClientWidth / 2 + 4, kClientHeight - 31, 75, 25);
    connect(selectButton, &QPushButton::clicked, this, [this] {
        m_selectedFlag = true;
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FolderBrowser::startAt(const QString& path)
{
    // A folder that does not exist (yet) opens the tree at the user's home.
    const QString start =
        !path.isEmpty() && QDir(path).exists() ? QDir(path).absolutePath() : QDir::homePath();
    const QModelIndex index = m_model->index(start);
    if (!index.isValid())
        return;
    folderTree->setCurrentIndex(index);
    folderTree->scrollTo(index);
}

QString FolderBrowser::selectedPath() const
{
    const QModelIndex index = folderTree->currentIndex();
    if (!index.isValid())
        return {};
    QString path = m_model->filePath(index);
    // A root such as "/" already ends in a slash and gets no second one, while "/home" becomes
    // "/home/".
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

void FolderBrowser::showEvent(QShowEvent* event)
{
    // Cleared on each show, so a dialog that is opened again does not report an earlier Select.
    m_selectedFlag = false;
    QDialog::showEvent(event);
}

} // namespace lumbra::inline config
