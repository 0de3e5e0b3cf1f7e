/*
 * Checks the background picture page of the settings dialog: its rows, its preview and what it
 * saves. Tests write small one-colour pictures and a stored list, open the dialog, and read the
 * middle pixel of the preview to tell which picture is shown. Changes to the rows go to the list
 * in memory, and closing the dialog writes list and settings to disk. The list must therefore be
 * written before the dialog opens, and the saved files read after it closes.
 */
#include "config/pages/background_page.h"
#include "config_test_support.h"
#include "game_folder.h"
#include "settings/checked_file_list.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <string>
#include <vector>

using namespace lumbra;

namespace
{
class BackgroundPageTest : public ConfigTest
{
protected:
    // A picture of one colour in the sandbox.
    std::string Picture(const std::string& name, Rgba colour, int width = 32, int height = 16)
    {
        // The full path is returned because that is what the stored list holds, while the rows
        // show only the file name.
        const std::string path = AppDir / ("pictures/" + name);
        EXPECT_TRUE(WritePng(path, TestPicture(width, height, colour), false));
        return path;
    }

    // A failed save ends only this helper and not the calling test, which goes on with the failure
    // recorded.
    void WriteBackgroundList(const std::vector<CheckedListItem>& items)
    {
        CheckedList list;
        for (const CheckedListItem& item : items)
            list.add(item.fileName, item.checked);
        ASSERT_TRUE(list.saveToFile(DataFile("backgroundlist.dat")));
    }

    // A vector of pairs keeps the order of the rows and any repeated names, so comparisons cover
    // both.
    std::vector<std::pair<std::string, bool>> Rows() const
    {
        std::vector<std::pair<std::string, bool>> rows;
        for (int i = 0; i < Dialog->page<BackgroundImagePage>().pictureList->count(); ++i) {
            const QListWidgetItem* item = Dialog->page<BackgroundImagePage>().pictureList->item(i);
            rows.emplace_back(item->text().toStdString(), item->checkState() == Qt::Checked);
        }
        return rows;
    }

    // The colour in the middle of the preview.
    QColor PreviewCentre() const
    {
        // The preview is 256 pixels wide, so column 128 is its middle. A centred picture covers
        // this point even when it is much wider than it is high.
        return Dialog->page<BackgroundImagePage>().picturePreview->pixmap().toImage().pixelColor(128, 128);
    }
};

TEST_F(BackgroundPageTest, TheRowsShowTheFileNamesAndTheLastIsShownInThePreview)
{
    const std::string red = Picture("red.png", {220, 20, 20, 255});
    const std::string blue = Picture("blue.png", {20, 20, 220, 255}, 600, 100);
    // The current row on opening is the last one, even though it is unchecked: the check mark has
    // no say in what the preview shows.
    WriteBackgroundList({{red, true}, {blue, false}});
    OpenDialog("[Main]\nEnableBackground=1\nDesktopBackground=0\nStretchBg=0\n");
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"red.png", true}, {"blue.png", false}}));
    EXPECT_EQ(Dialog->page<BackgroundImagePage>().pictureList->currentRow(), 1);
    EXPECT_TRUE(Dialog->page<BackgroundImagePage>().removePictureButton->isEnabled());
    // A 600 x 100 picture is scaled to 256 x 43 and centred.
    EXPECT_EQ(PreviewCentre(), QColor(20, 20, 220));
    // The scaled strip is 43 pixels high and leaves about 106 free above it, so row 10 lies
    // outside the picture and must not have its colour.
    EXPECT_NE(Dialog->page<BackgroundImagePage>().picturePreview->pixmap().toImage().pixelColor(128, 10),
              QColor(20, 20, 220));
    EXPECT_TRUE(Dialog->page<BackgroundImagePage>().showPicturesCheck->isChecked());
    EXPECT_FALSE(Dialog->page<BackgroundImagePage>().desktopBackgroundCheck->isChecked());
    EXPECT_TRUE(Dialog->page<BackgroundImagePage>().tileRadio->isChecked());

    Dialog->page<BackgroundImagePage>().pictureList->setCurrentRow(0);
    // Making another row current is enough to change the preview; no click or check mark is
    // needed.
    EXPECT_EQ(PreviewCentre(), QColor(220, 20, 20));
}

// Follows one list through unchecking, adding, removing down to nothing and adding again, then
// reads both the settings and the list back from disk.
TEST_F(BackgroundPageTest, CheckingAddingAndDeletingChangeTheListThatIsSaved)
{
    const std::string red = Picture("red.png", {220, 20, 20, 255});
    const std::string green = Picture("green.png", {20, 200, 20, 255});
    WriteBackgroundList({{red, true}});
    OpenDialog("[Main]\n");
    Dialog->page<BackgroundImagePage>().pictureList->item(0)->setCheckState(Qt::Unchecked);
    // The list in memory follows the check mark at once, before the dialog closes.
    EXPECT_FALSE(Lists().backgrounds->item(0).checked);

    Dialog->page<BackgroundImagePage>().addBackgroundPicture(green);
    // An added picture goes to the end, starts checked and becomes the current row, so the preview
    // shows it straight away.
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"red.png", false}, {"green.png", true}}));
    EXPECT_EQ(Dialog->page<BackgroundImagePage>().pictureList->currentRow(), 1);
    EXPECT_EQ(PreviewCentre(), QColor(20, 200, 20));

    Dialog->page<BackgroundImagePage>().pictureList->setCurrentRow(0);
    Dialog->page<BackgroundImagePage>().onRemovePictureClicked();
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"green.png", true}}));
    // Works without selecting a row first, so the page must have made the remaining picture
    // current after the first removal.
    Dialog->page<BackgroundImagePage>().onRemovePictureClicked();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Dialog->page<BackgroundImagePage>().removePictureButton->isEnabled());
    // Nothing to show: the preview is the checker pattern alone.
    EXPECT_NE(PreviewCentre(), QColor(20, 200, 20));

    Dialog->page<BackgroundImagePage>().addBackgroundPicture(red);
    Dialog->page<BackgroundImagePage>().desktopBackgroundCheck->setChecked(true);
    Dialog->page<BackgroundImagePage>().showPicturesCheck->setChecked(true);
    Dialog->page<BackgroundImagePage>().stretchRadio->setChecked(true);
    Dialog->close();
    Dialog.reset();
    // Clears the settings in memory, so that the values checked below can only come from the saved
    // file.
    resetSettings(Options());

    loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    EXPECT_TRUE(Options().enableBackground);
    EXPECT_TRUE(Options().desktopBackground);
    EXPECT_TRUE(Options().stretchBg);
    CheckedList saved;
    ASSERT_TRUE(saved.loadFromFile(DataFile("backgroundlist.dat")));
    ASSERT_EQ(saved.count(), 1);
    // The saved entry is the full path. It is checked although red.png was unchecked earlier,
    // because removing it dropped that mark and adding it made a new entry.
    EXPECT_EQ(saved.item(0).fileName, red);
    EXPECT_TRUE(saved.item(0).checked);
}

// The row stays in the list with its check mark, so a picture that fails to load is not lost from
// the user's selection.
TEST_F(BackgroundPageTest, APictureThatCannotBeLoadedShowsNothingAndIsReported)
{
    const std::string broken = AppDir / "pictures/broken.png";
    // The file exists but holds no image, so it is the decoding that fails and not the search for
    // the file.
    WriteTestFile(broken, "not a picture");
    WriteBackgroundList({{broken, true}});
    OpenDialog("[Main]\n");
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"broken.png", true}}));
    const QColor centre = PreviewCentre();
    // Accepts either the window's own colour or one whose red and green are equal, as in a grey
    // checker square, so the test does not depend on the exact shade.
    EXPECT_TRUE(centre == Dialog->palette().color(QPalette::Window) || centre.red() == centre.green())
        << centre.name().toStdString();
    EXPECT_TRUE(Log.hasErrors());
}
} // namespace
