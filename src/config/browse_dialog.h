#pragma once
#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTreeView;

// "Browse for Directory": a folder tree (hidden folders included) with
// "Select" and "Cancel". Selected() tells whether "Select" closed it.
class TFrmBrowse : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBrowse(QWidget* owner = nullptr);

    // Opens the tree at path when it names a folder, else at the user's home.
    void StartAt(const QString& path);
    bool Selected() const { return SelectedFlag; }
    // The folder chosen in the tree, ending with "/"; empty when none.
    QString SelectedPath() const;

    QTreeView* ShellTreeView = nullptr;
    QPushButton* SelectButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFileSystemModel* Model = nullptr;
    bool SelectedFlag = false;
};
