/*
 * Shows a modal window with the folder tree and lets the user pick one folder. StartAt sets the
 * selection to begin with, and SelectedPath gives the folder selected now, whichever way the
 * window was closed. SelectedFlag is therefore what tells a choice made with Select from a
 * cancelled one.
 */
#include "config/browse_dialog.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>

namespace
{
const int ClientWidth = 464;
const int ClientHeight = 287;
} // namespace

TFrmBrowse::TFrmBrowse(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle("Browse for Directory");
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    Model = new QFileSystemModel(this);
    // Folders only, hidden ones included; files do not appear in the tree.
    Model->setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Drives);
    Model->setRootPath("/");

    ShellTreeView = new QTreeView(this);
    ShellTreeView->setObjectName("ShellTreeView");
    ShellTreeView->setAccessibleName("Folders");
    ShellTreeView->setModel(Model);
    // Column 0 holds the name; the columns after it, such as size and date, are hidden.
    for (int column = 1; column < Model->columnCount(); ++column)
        ShellTreeView->hideColumn(column);
    ShellTreeView->header()->hide();
    ShellTreeView->setGeometry(4, 4, ClientWidth - 8, ClientHeight - 41);
    // A right click selects too, as in the desktop's own folder trees.
    ShellTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ShellTreeView, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = ShellTreeView->indexAt(at);
        if (index.isValid())
            ShellTreeView->setCurrentIndex(index);
    });

    // "Select" ends at the middle and "Cancel" begins there.
    SelectButton = new QPushButton("Select", this);
    // The middle is x 232: Select covers 153 to 228 and Cancel starts at 236, which leaves 8
    // pixels between them.
    SelectButton->setGeometry(ClientWidth / 2 - 79, ClientHeight - 31, 75, 25);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(ClientWidth / 2 + 4, ClientHeight - 31, 75, 25);
    connect(SelectButton, &QPushButton::clicked, this, [this] {
        // Set before accept, so the flag is ready when the window closes.
        SelectedFlag = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty path needs its own test, because QDir takes it as the working directory, which would
// pass as existing.
void TFrmBrowse::StartAt(const QString& path)
{
    // A folder that does not exist (yet) opens the tree at the user's home.
    const QString start =
        !path.isEmpty() && QDir(path).exists() ? QDir(path).absolutePath() : QDir::homePath();
    const QModelIndex index = Model->index(start);
    if (!index.isValid())
        return;
    ShellTreeView->setCurrentIndex(index);
    ShellTreeView->scrollTo(index);
}

QString TFrmBrowse::SelectedPath() const
{
    const QModelIndex index = ShellTreeView->currentIndex();
    if (!index.isValid())
        return {};
    QString path = Model->filePath(index);
    // The result ends in a slash; a root such as / has one already and gets no second.
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

void TFrmBrowse::showEvent(QShowEvent* event)
{
    // Cleared at each show, so a dialog used again does not keep an earlier Select. Cancel and the
    // close button leave it false.
    SelectedFlag = false;
    QDialog::showEvent(event);
}
