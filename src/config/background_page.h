#pragma once
#include "config/settings_page.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TCheckedFileList;

// The "Background Image" page: the pictures shown behind the scenes, whether
// they are shown at all or the desktop is, and whether they are stretched.
class BackgroundImagePage : public SettingsPage
{
    Q_OBJECT
public:
    // backgrounds is the slot of the list the rows stand for (it may hold null).
    explicit BackgroundImagePage(std::unique_ptr<TCheckedFileList>& backgrounds);

    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    // The rows from the list; the last row selected and shown.
    void BuildBackgroundCheckList();
    void BackgroundCheckListClick();
    // Adds a picture file to the list, checked, and rebuilds the rows (the add button's work after its file
    // dialog).
    void AddBackgroundPicture(const std::string& path);
    void DeleteImgButtonClick();

    QCheckBox* EnableBackground = nullptr;
    QCheckBox* UseDesktopBackgroundCheck = nullptr;
    QPushButton* PngSpeedButton2 = nullptr; // add a picture
    QPushButton* DeleteImgButton = nullptr;
    QListWidget* BackgroundCheckList = nullptr;
    QRadioButton* StretchRadio = nullptr;
    QRadioButton* TileRadio = nullptr;
    QLabel* BackgroundPreview = nullptr;
    // The row the preview shows (-1: none yet).
    int ShownBackgroundRow = -1;

private:
    void PngSpeedButton2Click();

    std::unique_ptr<TCheckedFileList>& Backgrounds;
};
