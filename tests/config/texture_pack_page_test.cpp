#include "assets/game_mount.h"
#include "assets/texture_pack_choice.h"
#include "config/pages/block_editor_page.h"
#include "config/pages/general_settings_page.h"
#include "config/pages/texture_pack_page.h"
#include "config/widgets/tile_picker.h"
#include "config_test_support.h"
#include "game_folder.h"
#include "modern_install.h"
#include "scene/block_types.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace lumbra;

namespace
{

const Rgba Red{255, 0, 0, 255};

QColor Colour(const Rgba& c)
{
    return QColor(c.R, c.G, c.B, c.A);
}

// A game folder in the old layout with packs of every kind: "red.zip" whose
// every tile is red, "bare.zip" with skins only, a file that is
// no zip, and a pack whose icon is no picture.
class TexturePackPageTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        if (IsSkipped())
            return;
        GameFolderOptions game;
        game.Music = false;
        TexturePackOptions bare;
        bare.FileName = "bare.zip";
        bare.Terrain = false;
        bare.PackText = false;
        bare.PackIcon = false;
        bare.Skins = true; // an archive with no entries is never written
        game.Packs = {bare};
        ASSERT_TRUE(MakeGameFolder(Game(), game));
        ASSERT_TRUE(
            WriteZip(Game() + "texturepacks/red.zip", {{"terrain.png", EncodePng(TestPicture(256, 256, Red))},
                                                       {"pack.txt", "All red"},
                                                       {"pack.png", EncodePng(TestPicture(32, 32, Red))}}));
        ASSERT_TRUE(WriteZip(Game() + "texturepacks/icon.zip",
                             {{"pack.txt", "Odd icon"}, {"pack.png", "this is no picture"}}));
        WriteTestFile(Game() + "texturepacks/junk.zip", "no zip archive");
    }

    std::string Game() const { return Home / "game/"; }

    void Open(const std::string& texturePack, const std::string& gameFolder = "")
    {
        OpenDialog("[Main]\nMinecraftDir=" + (gameFolder.empty() ? Game() : gameFolder) +
                   "\n[General]\nTexturePack=" + texturePack + "\n");
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (int row = 0; row < Dialog->page<TexturePackPage>().packList->topLevelItemCount();
             ++row)
            captions << Dialog->page<TexturePackPage>().packList->topLevelItem(row)->text(0);
        return captions;
    }

    int RowOf(const QString& caption) const { return static_cast<int>(Captions().indexOf(caption)); }

    void Choose(int row) const
    {
        Dialog->page<TexturePackPage>().packList->setCurrentItem(
            Dialog->page<TexturePackPage>().packList->topLevelItem(row));
    }

    // The colour of tile (x, y) in "Image Selection", and of block type 1's icon. By
    // default the stone tile (1, 0), which is drawn as it is: grass takes the fixed green.
    QColor ShownTile(int x = 1, int y = 0) const
    {
        return Dialog->page<BlockEditorPage>().tilePicker->pixmap().toImage().pixelColor(16 * x + 8,
                                                                                          16 * y + 8);
    }
    QColor BlockIconOfType(int type) const
    {
        return Dialog->blockIcons[static_cast<size_t>(type + 1)].pixmap(16, 16).toImage().pixelColor(8, 8);
    }

    std::string ErrorsText() const
    {
        std::string all;
        for (const std::string& message : Log.errors())
            all += message + "\n";
        return all;
    }

    std::string WrittenTexturePack() const
    {
        resetSettings(Options());
        loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
        return Options().texturePack;
    }

    // Runs the event loop until done holds; false when it does not within a
    // generous limit (a hang, not a measure of speed).
    static bool RunUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer limit(20000);
        while (!done() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
};

TEST_F(TexturePackPageTest, EveryPackHasARowWithItsTextAndIconAndTheDamagedOnesAreReported)
{
    Open("");
    // Sorted by name; a pack without text, and one that cannot be read, show their file names.
    ASSERT_EQ(Captions().join('|').toStdString(), "The default look|bare.zip|Odd icon|junk.zip|All red");
    for (int row = 0; row < 5; ++row) {
        QTreeWidgetItem* item = Dialog->page<TexturePackPage>().packList->topLevelItem(row);
        const QImage icon = item->icon(0).pixmap(64, 64).toImage();
        EXPECT_EQ(icon.size(), QSize(64, 64)) << row;
    }
    // Each row's hint is its file name, which tells packs of the same description apart.
    QStringList hints;
    for (int row = 0; row < 5; ++row)
        hints << Dialog->page<TexturePackPage>().packList->topLevelItem(row)->toolTip(0);
    EXPECT_EQ(hints.join('|').toStdString(), "minecraft.jar|bare.zip|icon.zip|junk.zip|red.zip");
    const QImage red = Dialog->page<TexturePackPage>()
                           .packList->topLevelItem(4)
                           ->icon(0)
                           .pixmap(64, 64)
                           .toImage();
    EXPECT_EQ(red.pixelColor(50, 50), QColor(255, 0, 0));
    const std::string packs = Game() + "texturepacks/";
    for (const std::string& part : {"Unable to open archive: <" + packs + "junk.zip>",
                                    "Unable to read: <" + packs + "icon.zip:pack.png>"})
        EXPECT_NE(ErrorsText().find(part), std::string::npos) << part << "\n" << ErrorsText();
    // A pack without words or picture is ordinary, and nothing is said of it.
    EXPECT_EQ(ErrorsText().find("bare.zip"), std::string::npos) << ErrorsText();
    // The dialog goes on: a damaged pack can be chosen and shows the game's tiles.
    Choose(RowOf("junk.zip"));
    EXPECT_EQ(ShownTile(3, 2), Colour(GameTileColour(3, 2)));
    Dialog->close();
    EXPECT_EQ(WrittenTexturePack(), "junk.zip");
}

TEST_F(TexturePackPageTest, TheChosenRowDecidesWhichTilesThePicturesShow)
{
    Open("");
    struct TestCase {
        QString Row;
        bool Red;            // else the game's tiles
        std::string Setting; // TexturePack right after the choice
    };
    const std::vector<TestCase> cases{
        {"All red", true, "red.zip"},
        // Without a terrain picture of its own the game's shows through.
        {"bare.zip", false, "bare.zip"},
        {"All red", true, "red.zip"},
        // Row 0 leaves the setting to the close.
        {"The default look", false, "red.zip"},
    };
    const Vector2i iconTile = Registries->context().blockTypes[1].sides[0];
    ASSERT_NE(iconTile.x, -1);
    for (const TestCase& c : cases) {
        const int row = RowOf(c.Row);
        ASSERT_GE(row, 0) << c.Row.toStdString();
        Choose(row);
        EXPECT_EQ(ShownTile(), c.Red ? QColor(255, 0, 0) : Colour(GameTileColour(1, 0)))
            << c.Row.toStdString();
        EXPECT_EQ(BlockIconOfType(1),
                  c.Red ? QColor(255, 0, 0) : Colour(GameTileColour(iconTile.x, iconTile.y)))
            << c.Row.toStdString();
        EXPECT_EQ(Options().texturePack, c.Setting) << c.Row.toStdString();
        for (std::int32_t k = 0; k < Registries->zips().count(); ++k) {
            const MountedArchive zip = Registries->zips().mounted(k);
            EXPECT_EQ(zip.disabled, k != 0 && k != row) << c.Row.toStdString() << " archive " << k;
        }
    }
    Dialog->close();
    EXPECT_EQ(WrittenTexturePack(), "");
}

TEST_F(TexturePackPageTest, TheStoredPackIsChosenAtOpeningIgnoringCase)
{
    struct TestCase {
        std::string Stored;
        QString Row;
        std::string Written;
        QColor Tile;
    } cases[] = {
        {"RED.ZIP", "All red", "red.zip", QColor(255, 0, 0)},
        {"red.zip", "All red", "red.zip", QColor(255, 0, 0)},
        {"gone.zip", "The default look", "", Colour(GameTileColour(1, 0))},
        {"", "The default look", "", Colour(GameTileColour(1, 0))},
    };
    for (const TestCase& c : cases) {
        Open(c.Stored);
        EXPECT_EQ(Dialog->page<TexturePackPage>().selectedTexturePackRow(), RowOf(c.Row)) << c.Stored;
        EXPECT_EQ(ShownTile(), c.Tile) << c.Stored;
        Dialog->close();
        EXPECT_EQ(WrittenTexturePack(), c.Written) << c.Stored;
        Dialog.reset();
    }
}

TEST_F(TexturePackPageTest, WithoutAGameFolderTheListIsEmptyAndTheStoredPackStays)
{
    // The folder may be on a drive not mounted yet: the choice is kept for when it is back.
    Open("red.zip", Home / "nogame/");
    EXPECT_EQ(Dialog->page<TexturePackPage>().packList->topLevelItemCount(), 0);
    EXPECT_EQ(Registries->zips().count(), 0);
    Dialog->close();
    EXPECT_EQ(WrittenTexturePack(), "red.zip");
}

TEST_F(TexturePackPageTest, AStoredNameMatchesItsExactFileBeforeAnotherCase)
{
    ASSERT_TRUE(WriteZip(Game() + "texturepacks/Red.zip", {{"pack.txt", "Capital red"}}));
    struct TestCase {
        const char* Stored;
        const char* Shown;
        const char* Written;
    } cases[] = {{"red.zip", "All red", "red.zip"},
                 {"Red.zip", "Capital red", "Red.zip"},
                 {"RED.ZIP", "Capital red", "Red.zip"}};
    for (const TestCase& c : cases) {
        Open(c.Stored);
        const int row = Dialog->page<TexturePackPage>().selectedTexturePackRow();
        ASSERT_GT(row, 0) << c.Stored;
        EXPECT_EQ(
            Dialog->page<TexturePackPage>().packList->topLevelItem(row)->text(0).toStdString(),
            c.Shown)
            << c.Stored;
        Dialog->close();
        EXPECT_EQ(WrittenTexturePack(), c.Written) << c.Stored;
        Dialog.reset();
    }
}

TEST_F(TexturePackPageTest, AFolderTypedLaterThatIsNoGameFolderKeepsTheRows)
{
    Open("red.zip");
    const QStringList before = Captions();
    Dialog->page<GeneralSettingsPage>().gameFolderEdit->setText(QString::fromStdString(Home / "nogame/"));
    Dialog->page<GeneralSettingsPage>().onGameFolderEdited();
    EXPECT_EQ(Captions().join('|').toStdString(), before.join('|').toStdString());
    EXPECT_EQ(ShownTile(), QColor(255, 0, 0));
    Dialog->close();
    EXPECT_EQ(WrittenTexturePack(), "red.zip");
}

TEST_F(TexturePackPageTest, QuickChoicesWhileVisibleRefreshThePicturesOnceAfterTheLast)
{
    Open("");
    Dialog->show();
    ASSERT_TRUE(RunUntil([this] { return Dialog->isVisible() && !Dialog->blockIconTimer->isActive(); }));
    const int before = Dialog->page<TexturePackPage>().refreshCount;
    Dialog->page<BlockEditorPage>().blockTypeList->setCurrentRow(0); // type 1, whose sides show tiles
    for (const char* caption : {"All red", "bare.zip", "All red"})
        Choose(RowOf(caption));
    // Nothing is refreshed until the event loop runs the timer.
    EXPECT_EQ(Dialog->page<TexturePackPage>().refreshCount, before);
    EXPECT_EQ(ShownTile(), Colour(GameTileColour(1, 0)));
    ASSERT_TRUE(RunUntil([&] { return Dialog->page<TexturePackPage>().refreshCount > before; }));
    EXPECT_EQ(Dialog->page<TexturePackPage>().refreshCount, before + 1);
    EXPECT_FALSE(Dialog->page<TexturePackPage>().packUpdateTimer->isActive());
    EXPECT_EQ(ShownTile(), QColor(255, 0, 0));
    EXPECT_EQ(BlockIconOfType(1), QColor(255, 0, 0));
    // The side pictures of the block editor follow while the dialog shows.
    EXPECT_EQ(Dialog->page<BlockEditorPage>().side0Picture->pixmap().toImage().pixelColor(4, 4), QColor(255, 0, 0));
}

TEST_F(TexturePackPageTest, AResourcePackFolderIsStoredByItsNameAndMountedBySaverStart)
{
    ModernInstallOptions options;
    options.Music = false;
    ResourcePackOptions folder;
    folder.FileName = "My Pack";
    folder.Unpacked = true;
    options.Packs = {folder};
    ASSERT_TRUE(MakeModernInstall(Home / "modern/", options));
    Open("", Home / "modern/");
    ASSERT_EQ(Captions().join('|').toStdString(), "Default|A test pack");
    Choose(1);
    // The pack's stone replaces the game's in the stitched terrain (tile 1, 0).
    EXPECT_EQ(ShownTile(1, 0), Colour(PackTileColour(0, 1, 0)));
    Dialog->close();
    ASSERT_EQ(WrittenTexturePack(), "My Pack");

    // What the saver's start mounts from that setting.
    EXPECT_EQ(chosenTexturePackPath(Home / "modern/", Options().texturePack, "resourcepacks/"),
              Home / "modern/resourcepacks/My Pack");
    ArchiveStack mounted(DataFile("Images/"));
    mountGameFiles(mounted, Options());
    ASSERT_EQ(mounted.count(), 2);
    const MountedArchive pack = mounted.mounted(1);
    EXPECT_EQ(pack.fileName, Home / "modern/resourcepacks/My Pack");
    EXPECT_FALSE(pack.disabled);
}

} // namespace
