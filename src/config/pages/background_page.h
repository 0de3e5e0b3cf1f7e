#pragma once
#include "config/pages/settings_page.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lumbra::inline settings { class CheckedList; }

namespace lumbra::inline config {

// The "Background Image" page: the pictures shown behind the scenes, whether
// they are shown at all or the desktop is, and whether they are stretched.
class BackgroundImagePage : public SettingsPage
{
    Q_OBJECT
public:
    // backgrounds is the slot of the list the rows stand for (it may hold null).
    explicit BackgroundImagePage(std::unique_ptr<CheckedList>& backgrounds);

    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // The rows from the list; the last row selected and shown.
    void buildBackgroundCheckList();
    void backgroundCheckListClick();
    // Adds a picture file to the list, checked, and rebuilds the rows (the add button's work after its file
    // dialog).
    void addBackgroundPicture(const std::string& path);
    void onRemovePictureClicked();

    QCheckBox* showPicturesCheck = nullptr;
    QCheckBox* desktopBackgroundCheck = nullptr;
    QPushButton* addPictureButton = nullptr; // add a picture
    QPushButton* removePictureButton = nullptr;
    QListWidget* pictureList = nullptr;
    QRadioButton* stretchRadio = nullptr;
    QRadioButton* tileRadio = nullptr;
    QLabel* picturePreview = nullptr;
    // The row the preview shows (-1: none yet).
    int shownPictureRow = -1;

private:
    void onAddPictureClicked();

    std::unique_ptr<CheckedList>& m_backgrounds;
};

} // namespace lumbra::inline config
