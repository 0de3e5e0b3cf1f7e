#include "config/background_page.h"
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

namespace
{
class BackgroundPageTest : public TConfigTest
{
protected:
    // A picture of one colour in the sandbox.
    std::string Picture(const std::string& name, TRGBA colour, int width = 32, int height = 16)
    {
        const std::string path = AppDir / ("pictures/" + name);
        EXPECT_TRUE(WritePng(path, TPicture(width, height, colour), false));
        return path;
    }

    void WriteBackgroundList(const std::vector<TCheckedFileListItem>& items)
    {
        TCheckedFileList list;
        for (const TCheckedFileListItem& item : items)
            list.Add(item.FileName, item.Checked);
        ASSERT_TRUE(list.SaveToFile(DataFile("backgroundlist.dat")));
    }

    std::vector<std::pair<std::string, bool>> Rows() const
    {
        std::vector<std::pair<std::string, bool>> rows;
        for (int i = 0; i < Dialog->page<BackgroundImagePage>().BackgroundCheckList->count(); ++i) {
            const QListWidgetItem* item = Dialog->page<BackgroundImagePage>().BackgroundCheckList->item(i);
            rows.emplace_back(item->text().toStdString(), item->checkState() == Qt::Checked);
        }
        return rows;
    }

    // The colour in the middle of the preview.
    QColor PreviewCentre() const
    {
        return Dialog->page<BackgroundImagePage>().BackgroundPreview->pixmap().toImage().pixelColor(128, 128);
    }
};

TEST_F(BackgroundPageTest, TheRowsShowTheFileNamesAndTheLastIsShownInThePreview)
{
    const std::string red = Picture("red.png", {220, 20, 20, 255});
    const std::string blue = Picture("blue.png", {20, 20, 220, 255}, 600, 100);
    WriteBackgroundList({{red, true}, {blue, false}});
    OpenDialog("[Main]\nEnableBackground=1\nDesktopBackground=0\nStretchBg=0\n");
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"red.png", true}, {"blue.png", false}}));
    EXPECT_EQ(Dialog->page<BackgroundImagePage>().BackgroundCheckList->currentRow(), 1);
    EXPECT_TRUE(Dialog->page<BackgroundImagePage>().DeleteImgButton->isEnabled());
    // A 600 x 100 picture is scaled to 256 x 43 and centred.
    EXPECT_EQ(PreviewCentre(), QColor(20, 20, 220));
    EXPECT_NE(Dialog->page<BackgroundImagePage>().BackgroundPreview->pixmap().toImage().pixelColor(128, 10),
              QColor(20, 20, 220));
    EXPECT_TRUE(Dialog->page<BackgroundImagePage>().EnableBackground->isChecked());
    EXPECT_FALSE(Dialog->page<BackgroundImagePage>().UseDesktopBackgroundCheck->isChecked());
    EXPECT_TRUE(Dialog->page<BackgroundImagePage>().TileRadio->isChecked());

    Dialog->page<BackgroundImagePage>().BackgroundCheckList->setCurrentRow(0);
    EXPECT_EQ(PreviewCentre(), QColor(220, 20, 20));
}

TEST_F(BackgroundPageTest, CheckingAddingAndDeletingChangeTheListThatIsSaved)
{
    const std::string red = Picture("red.png", {220, 20, 20, 255});
    const std::string green = Picture("green.png", {20, 200, 20, 255});
    WriteBackgroundList({{red, true}});
    OpenDialog("[Main]\n");
    Dialog->page<BackgroundImagePage>().BackgroundCheckList->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Lists().backgrounds->GetItem(0).Checked);

    Dialog->page<BackgroundImagePage>().AddBackgroundPicture(green);
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"red.png", false}, {"green.png", true}}));
    EXPECT_EQ(Dialog->page<BackgroundImagePage>().BackgroundCheckList->currentRow(), 1);
    EXPECT_EQ(PreviewCentre(), QColor(20, 200, 20));

    Dialog->page<BackgroundImagePage>().BackgroundCheckList->setCurrentRow(0);
    Dialog->page<BackgroundImagePage>().DeleteImgButtonClick();
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"green.png", true}}));
    Dialog->page<BackgroundImagePage>().DeleteImgButtonClick();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Dialog->page<BackgroundImagePage>().DeleteImgButton->isEnabled());
    // Nothing to show: the preview is the checker pattern alone.
    EXPECT_NE(PreviewCentre(), QColor(20, 200, 20));

    Dialog->page<BackgroundImagePage>().AddBackgroundPicture(red);
    Dialog->page<BackgroundImagePage>().UseDesktopBackgroundCheck->setChecked(true);
    Dialog->page<BackgroundImagePage>().EnableBackground->setChecked(true);
    Dialog->page<BackgroundImagePage>().StretchRadio->setChecked(true);
    Dialog->close();
    Dialog.reset();
    ResetSettings(Settings());

    LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    EXPECT_TRUE(Settings().EnableBackground);
    EXPECT_TRUE(Settings().DesktopBackground);
    EXPECT_TRUE(Settings().StretchBg);
    TCheckedFileList saved;
    ASSERT_TRUE(saved.LoadFromFile(DataFile("backgroundlist.dat")));
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.GetItem(0).FileName, red);
    EXPECT_TRUE(saved.GetItem(0).Checked);
}

TEST_F(BackgroundPageTest, APictureThatCannotBeLoadedShowsNothingAndIsReported)
{
    const std::string broken = AppDir / "pictures/broken.png";
    WriteTestFile(broken, "not a picture");
    WriteBackgroundList({{broken, true}});
    OpenDialog("[Main]\n");
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, bool>>{{"broken.png", true}}));
    const QColor centre = PreviewCentre();
    EXPECT_TRUE(centre == Dialog->palette().color(QPalette::Window) || centre.red() == centre.green())
        << centre.name().toStdString();
    EXPECT_TRUE(Log.HasErrors());
}
} // namespace
