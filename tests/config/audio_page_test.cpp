#include "config/audio_page.h"
#include "config/general_settings_page.h"
#include "config_test_support.h"

#include "audio/sound_thread.h"
#include "audio_fixtures.h"
#include "game_folder.h"
#include "modern_install.h"
#include "settings/checked_file_list.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
class AudioPageTest : public TConfigTest
{
protected:
    void SetUp() override
    {
        TConfigTest::SetUp();
        if (IsSkipped())
            return;
        Wave = UseWaveOutput();
        TGameFolderOptions options;
        options.MusicSeconds = 6.0;
        ASSERT_TRUE(MakeGameFolder(Game.Path(), options));
        Thread() = std::make_unique<TSoundThread>(1u);
        ASSERT_TRUE(Thread()->WaitUntilStarted(5000));
    }

    void TearDown() override
    {
        // The dialog goes before the music thread it samples with.
        Dialog.reset();
        if (Registries)
            Thread().reset();
        TConfigTest::TearDown();
    }

    // Settings with the test's game folder and the given audio lines.
    std::string SettingsWith(const std::string& audio) const
    {
        return "[Main]\nMinecraftDir=" + Game.Path() + "\n[General]\n" + audio;
    }

    void WriteList(const char* fileName, const std::vector<TCheckedFileListItem>& items)
    {
        TCheckedFileList list;
        for (const TCheckedFileListItem& item : items)
            list.Add(item.FileName, item.Checked);
        ASSERT_TRUE(list.SaveToFile(DataFile(fileName)));
    }

    static std::map<std::string, bool> Rows(const QListWidget* list)
    {
        std::map<std::string, bool> rows;
        for (int i = 0; i < list->count(); ++i)
            rows[list->item(i)->text().toStdString()] = list->item(i)->checkState() == Qt::Checked;
        return rows;
    }

    static std::map<std::string, bool> Stored(const std::string& path)
    {
        TCheckedFileList list;
        list.LoadFromFile(path);
        std::map<std::string, bool> items;
        for (int i = 0; i < list.Count(); ++i)
            items[list.GetItem(i).FileName] = list.GetItem(i).Checked;
        return items;
    }

    static int RowOf(const QListWidget* list, const std::string& text)
    {
        return AudioSettingsPage::FindListRow(list, QString::fromStdString(text));
    }

    // Selects a row as a click does: the row becomes current and selected.
    static void Choose(QListWidget* list, int row)
    {
        list->setCurrentRow(row);
        QCoreApplication::processEvents();
    }

    TPlayList* PlayList() const { return Thread()->GetPlayList(); }

    bool SamplePlays(const std::string& file) const
    {
        TPlayList* list = PlayList();
        TSSChannel* channel = list->GetChannel();
        return list->GetCurrentList() == 1 && list->CurrentFileName() == file && channel && channel->GetPlaying();
    }

    TempDir Game;
    std::string Wave;
    // The context's music thread, which the dialog samples with.
    std::unique_ptr<TSoundThread>& Thread() const { return Registries->context().music; }
};

TEST_F(AudioPageTest, TheControlsFollowSoundAndMusic)
{
    struct TCase {
        const char* Audio;
        bool Sound;
        bool Music;
        bool MusicControls;
    };
    const std::vector<TCase> cases{
        {"SoundEffects=1\nMusic=1\n", true, true, true},
        {"SoundEffects=1\nMusic=0\n", true, false, false},
        // Sound off: every music control is disabled, and the music setting keeps its value.
        {"SoundEffects=0\nMusic=1\n", false, true, false},
    };
    for (const TCase& c : cases) {
        OpenDialog(SettingsWith(c.Audio));
        SCOPED_TRACE(c.Audio);
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().EnableSoundCheck->isChecked(), c.Sound);
        EXPECT_FALSE(Dialog->page<AudioSettingsPage>().EnableSoundCheck->isEnabled());
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().PlayMusicCheck->isChecked(), c.Music);
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().PlayMusicCheck->isEnabled(), c.Sound);
        for (QWidget* control : std::vector<QWidget*>{Dialog->page<AudioSettingsPage>().MusicListBox,
                                                      Dialog->page<AudioSettingsPage>().MusicVolume,
                                                      Dialog->page<AudioSettingsPage>().CustMusicListBox,
                                                      Dialog->page<AudioSettingsPage>().CustMusicListAdd})
            EXPECT_EQ(control->isEnabled(), c.MusicControls) << control->objectName().toStdString();
        EXPECT_FALSE(Dialog->page<AudioSettingsPage>().SoundEffectVolume->isEnabled());
        EXPECT_FALSE(Dialog->page<AudioSettingsPage>().SampleMusicButton->isEnabled());
        // A game row selected enables the sample only where music can play.
        Choose(Dialog->page<AudioSettingsPage>().MusicListBox, 0);
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().SampleMusicButton->isEnabled(), c.MusicControls);
        Dialog->close();
        EXPECT_EQ(Settings().SoundEffects, c.Sound);
        EXPECT_EQ(Settings().Music, c.Music);
        Dialog.reset();
    }
}

TEST_F(AudioPageTest, TheGameSongsAreCheckedUnlessTheListUnchecksThemAndCloseWritesTheRows)
{
    WriteList("musiclist.dat", {{"resources\\Music\\CALM2.ogg", false},
                                {"resources/music/gone.ogg", false},
                                {"resources/newmusic/hal1.ogg", true}});
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"));
    const std::map<std::string, bool> shown{{"resources/music/calm1.ogg", true},
                                            {"resources/music/calm2.ogg", false},
                                            {"resources/newmusic/hal1.ogg", true}};
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().MusicListBox), shown);
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().MusicListBox->currentRow(), -1);

    Dialog->page<AudioSettingsPage>()
        .MusicListBox
        ->item(RowOf(Dialog->page<AudioSettingsPage>().MusicListBox, "resources/music/calm1.ogg"))
        ->setCheckState(Qt::Unchecked);
    Dialog->close();
    // The song that is gone is dropped; the others are written as the rows show them.
    EXPECT_EQ(Stored(DataFile("musiclist.dat")), (std::map<std::string, bool>{{"resources/music/calm1.ogg", false},
                                                                              {"resources/music/calm2.ogg", false},
                                                                              {"resources/newmusic/hal1.ogg", true}}));
}

TEST_F(AudioPageTest, AnInvalidGameFolderLeavesTheOfficialListEmptyAndTheSampleDisabled)
{
    const std::string song = Game / "own.ogg";
    ASSERT_TRUE(WriteOggTone(song, 1.0, 22050, 1, 550));
    WriteList("custommusiclist.dat", {{song, true}});
    OpenDialog("[Main]\nMinecraftDir=" + (Game / "nothing here") + "\n[General]\nSoundEffects=1\nMusic=1\n");
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().MusicListBox->count(), 0);
    ASSERT_EQ(Dialog->page<AudioSettingsPage>().CustMusicListBox->count(), 1);
    Choose(Dialog->page<AudioSettingsPage>().CustMusicListBox, 0);
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().SampleMusicButton->isEnabled());
    EXPECT_TRUE(Dialog->page<AudioSettingsPage>().CustMusicListDelete->isEnabled());
}

TEST_F(AudioPageTest, AnUnreachableGameFolderKeepsTheStoredCheckMarksUntilAGameFolderIsChosen)
{
    WriteList("musiclist.dat", {{"resources/music/calm1.ogg", false}, {"resources/music/other.ogg", false}});
    const std::string stored = ReadTestFile(DataFile("musiclist.dat"));
    OpenDialog("[Main]\nMinecraftDir=" + (Game / "unmounted") + "\n[General]\nSoundEffects=1\nMusic=1\n");
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().MusicListBox->count(), 0);
    // Neither a preview's store nor the close takes the empty page for the game's songs.
    Dialog->page<AudioSettingsPage>().StoreMusicList();
    EXPECT_EQ(Lists().music->Count(), 2);
    Dialog->close();
    EXPECT_EQ(ReadTestFile(DataFile("musiclist.dat")), stored);
    Dialog.reset();

    // Once a game folder is there, the rows follow it, and so does the file.
    OpenDialog("[Main]\nMinecraftDir=" + (Game / "unmounted") + "\n[General]\nSoundEffects=1\nMusic=1\n");
    Dialog->page<GeneralSettingsPage>().MinecraftDir->setText(QString::fromStdString(Game.Path()));
    Dialog->page<GeneralSettingsPage>().MinecraftDirChange();
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().MusicListBox),
              (std::map<std::string, bool>{{"resources/music/calm1.ogg", false},
                                           {"resources/music/calm2.ogg", true},
                                           {"resources/newmusic/hal1.ogg", true}}));
    Dialog->close();
    EXPECT_EQ(Stored(DataFile("musiclist.dat")), Rows(Dialog->page<AudioSettingsPage>().MusicListBox));
}

TEST_F(AudioPageTest, ACustomSongWhoseNameIsNotUtf8StaysListedAndPlays)
{
    // "K\xE4se" in Latin-1: a name Linux allows that is no UTF-8.
    const std::string song = Game / "K\xE4se.ogg";
    ASSERT_TRUE(WriteOggTone(song, 6.0, 22050, 1, 550));
    WriteList("custommusiclist.dat", {{song, true}});
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"));
    ASSERT_EQ(Dialog->page<AudioSettingsPage>().CustMusicListBox->count(), 1);
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().CustMusicListBox->item(0)->text().toStdString(),
              Game / "K\xC3\xA4se.ogg");
    Choose(Dialog->page<AudioSettingsPage>().CustMusicListBox, 0);
    Dialog->page<AudioSettingsPage>().SampleMusicButton->click();
    EXPECT_TRUE(
        WaitUntil([&] { return SamplePlays(song); }, [] { QCoreApplication::processEvents(); }, 5000));
    Dialog->close();
    EXPECT_EQ(Stored(DataFile("custommusiclist.dat")), (std::map<std::string, bool>{{song, true}}));
}

TEST_F(AudioPageTest, CustomSongsAreAddedOnceAndOnlyWhenTheyAreOggFilesThatExist)
{
    const std::string kept = Game / "mine/Song.ogg";
    const std::string gone = Game / "mine/gone.ogg";
    const std::string other = Game / "mine/other.ogg";
    std::filesystem::create_directories(Game / "mine");
    ASSERT_TRUE(WriteOggTone(kept, 1.0, 22050, 1, 550));
    ASSERT_TRUE(WriteOggTone(other, 1.0, 22050, 1, 550));
    WriteTestFile(Game / "mine/song.OGG", "same song in other letter case");
    WriteTestFile(Game / "mine/notes.txt", "not a song");
    WriteList("custommusiclist.dat", {{kept, false}, {gone, true}});
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"));
    // A file that is gone is not shown.
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().CustMusicListBox),
              (std::map<std::string, bool>{{kept, false}}));
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().CustMusicListDelete->isEnabled());

    for (const std::string& chosen : {Game / "mine/SONG.ogg", Game / "mine/song.OGG", Game / "mine/notes.txt",
                                      gone, Game / "mine", other, other})
        Dialog->page<AudioSettingsPage>().AddCustomMusic(QString::fromStdString(chosen));
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().CustMusicListBox),
              (std::map<std::string, bool>{{kept, false}, {other, true}}));

    Choose(Dialog->page<AudioSettingsPage>().CustMusicListBox,
           RowOf(Dialog->page<AudioSettingsPage>().CustMusicListBox, kept));
    ASSERT_TRUE(Dialog->page<AudioSettingsPage>().CustMusicListDelete->isEnabled());
    Dialog->page<AudioSettingsPage>().CustMusicListDelete->click();
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().CustMusicListBox->currentRow(), -1);
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().CustMusicListDelete->isEnabled());
    Dialog->close();
    EXPECT_EQ(Stored(DataFile("custommusiclist.dat")), (std::map<std::string, bool>{{other, true}}));
}

TEST_F(AudioPageTest, TheVolumeSliderSetsTheLabelTheSettingAndTheGainAtOnce)
{
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\nMusicVolume=70\n"));
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().MusicVolumeLabel->text(), "Music Volume (70%): ");
    EXPECT_FLOAT_EQ(PlayList()->GetVolume(), 0.7f);
    Dialog->page<AudioSettingsPage>().MusicVolume->setValue(40);
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().MusicVolumeLabel->text(), "Music Volume (40%): ");
    EXPECT_EQ(Settings().MusicVolume, 40);
    EXPECT_FLOAT_EQ(PlayList()->GetVolume(), 0.4f);
    Dialog->close();
    LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    EXPECT_EQ(Settings().MusicVolume, 40);
}

TEST_F(AudioPageTest, ASampleAtVolume40IsHeardAtFortyPercentOfItsFullLevel)
{
    // The loudest sample written while the dialog plays calm1 at the given volume.
    const auto peakAt = [&](int volume) {
        if (!Thread()) {
            Thread() = std::make_unique<TSoundThread>(1u);
            EXPECT_TRUE(Thread()->WaitUntilStarted(5000));
        }
        OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\nMusicVolume=100\n"));
        Dialog->page<AudioSettingsPage>().MusicVolume->setValue(volume);
        Choose(Dialog->page<AudioSettingsPage>().MusicListBox,
               RowOf(Dialog->page<AudioSettingsPage>().MusicListBox, "resources/music/calm1.ogg"));
        Dialog->page<AudioSettingsPage>().SampleMusicButton->click();
        const auto pump = [] { QCoreApplication::processEvents(); };
        EXPECT_TRUE(WaitUntil([&] { return SamplePlays(Game / "resources/music/calm1.ogg"); }, pump, 5000));
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        WaitUntil([&] { return std::chrono::steady_clock::now() >= until; }, pump, 2000);
        Dialog->close();
        Dialog.reset();
        // The device closes with the thread, which completes the wave file.
        Thread().reset();
        int peak = 0;
        for (std::int16_t sample : ReadWave(Wave).Samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    };
    const int full = peakAt(100);
    const int forty = peakAt(40);
    ASSERT_GT(full, 1000);
    EXPECT_NEAR(static_cast<double>(forty) / full, 0.4, 0.04) << forty << " of " << full;
}

TEST_F(AudioPageTest, SampleMusicPlaysTheSelectedRowAndStopsWhenAnotherIsChosen)
{
    const std::string own = Game / "own.ogg";
    ASSERT_TRUE(WriteOggTone(own, 6.0, 44100, 1, 550));
    WriteList("custommusiclist.dat", {{own, true}});
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"));
    const auto pump = [] { QCoreApplication::processEvents(); };
    // Lets a sample sound for a while, so that the wave output holds it.
    const auto listen = [&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
        WaitUntil([&] { return std::chrono::steady_clock::now() >= until; }, pump, 2000);
    };

    // A game song: 440 Hz.
    const std::string calm1 = Game / "resources/music/calm1.ogg";
    Choose(Dialog->page<AudioSettingsPage>().MusicListBox,
           RowOf(Dialog->page<AudioSettingsPage>().MusicListBox, "resources/music/calm1.ogg"));
    ASSERT_TRUE(Dialog->page<AudioSettingsPage>().SampleMusicButton->isEnabled());
    Dialog->page<AudioSettingsPage>().SampleMusicButton->click();
    EXPECT_TRUE(Dialog->page<AudioSettingsPage>().SampleMusicButton->isChecked());
    EXPECT_TRUE(WaitUntil([&] { return SamplePlays(calm1); }, pump, 5000));
    listen();

    // Another row: the button is released and the sample stops.
    Choose(Dialog->page<AudioSettingsPage>().MusicListBox,
           RowOf(Dialog->page<AudioSettingsPage>().MusicListBox, "resources/music/calm2.ogg"));
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().SampleMusicButton->isChecked());
    EXPECT_TRUE(PlayList()->GetList(1).empty());
    EXPECT_TRUE(WaitUntil([&] { return !PlayList()->GetChannel()->GetPlaying(); }, pump, 5000));

    // A custom song: 550 Hz, and the official list's selection no longer decides.
    Choose(Dialog->page<AudioSettingsPage>().CustMusicListBox, 0);
    Dialog->page<AudioSettingsPage>().SampleMusicButton->click();
    EXPECT_TRUE(WaitUntil([&] { return SamplePlays(own); }, pump, 5000));
    listen();
    // Pressing the button again releases it and stops the sample.
    Dialog->page<AudioSettingsPage>().SampleMusicButton->click();
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().SampleMusicButton->isChecked());
    EXPECT_TRUE(WaitUntil([&] { return !PlayList()->GetChannel()->GetPlaying(); }, pump, 5000));

    // What was heard: both tones, and the stops came before either file ended.
    Dialog->close();
    Dialog.reset();
    Thread().reset();
    const TWaveData wave = ReadWave(Wave);
    ASSERT_GT(wave.Channels, 0);
    EXPECT_GT(ToneLevel(wave, 0, 440), 4 * ToneLevel(wave, 0, 880));
    EXPECT_GT(ToneLevel(wave, 0, 550), 4 * ToneLevel(wave, 0, 880));
    EXPECT_GT(SoundingSeconds(wave, 0), 1.0);
    EXPECT_LT(SoundingSeconds(wave, 0), 6.0);
}

TEST_F(AudioPageTest, TodaysGameFoldersListTheirSongsByIndexNameAndSampleTheirObjects)
{
    TempDir modern;
    ASSERT_TRUE(MakeModernInstall(modern.Path()));
    WriteList("musiclist.dat", {{"music/menu/menu1.ogg", false}});
    OpenDialog("[Main]\nMinecraftDir=" + modern.Path() + "\n[General]\nSoundEffects=1\nMusic=1\n");
    // Shown without the index's "minecraft/sounds/", as the music lists keep them.
    const std::string prefix = "minecraft/sounds/";
    std::map<std::string, bool> expected;
    for (const std::string& name : GeneratedSongNames())
        expected[name.substr(prefix.size())] = name != prefix + "music/menu/menu1.ogg";
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().MusicListBox), expected);

    const std::string song = GeneratedSongNames().front();
    Choose(Dialog->page<AudioSettingsPage>().MusicListBox,
           RowOf(Dialog->page<AudioSettingsPage>().MusicListBox, song.substr(prefix.size())));
    Dialog->page<AudioSettingsPage>().SampleMusicButton->click();
    EXPECT_TRUE(WaitUntil([&] { return SamplePlays(modern / ObjectPath(song)); },
                          [] { QCoreApplication::processEvents(); }, 5000));
}

TEST_F(AudioPageTest, TheSampleWaitsWhileThePreviewShowsAndComesBackWhenItCloses)
{
    TFakePreview preview;
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"), &preview);
    preview.Shown = true;
    Choose(Dialog->page<AudioSettingsPage>().MusicListBox, 0);
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().SampleMusicButton->isEnabled());

    struct TCase {
        const char* Name;
        bool Sound, Music, RowSelected;
        bool Enabled;
    };
    const std::vector<TCase> cases{{"all on", true, true, true, true},
                                   {"no row", true, true, false, false},
                                   {"music off", true, false, true, false},
                                   {"sound off", false, true, true, false}};
    for (const TCase& c : cases) {
        Dialog->page<AudioSettingsPage>().EnableSoundCheck->setChecked(c.Sound);
        Dialog->page<AudioSettingsPage>().PlayMusicCheck->setChecked(c.Music);
        Dialog->page<AudioSettingsPage>().EnableSoundCheckClick();
        Choose(Dialog->page<AudioSettingsPage>().MusicListBox, c.RowSelected ? 1 : -1);
        Dialog->page<AudioSettingsPage>().SampleMusicButton->setEnabled(false);
        preview.Shown = false;
        ASSERT_TRUE(preview.AfterClose);
        preview.AfterClose();
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().SampleMusicButton->isEnabled(), c.Enabled) << c.Name;
        preview.Shown = true;
    }
}
} // namespace
