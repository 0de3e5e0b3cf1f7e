/*
 * Drives the audio page of the settings dialog through its widgets and checks what reaches the
 * settings, the two stored song lists and a running music thread. Tests that need stored lists
 * write them before the dialog opens, then act on the controls, and many close the dialog to see
 * what was saved. Playback follows on the music thread, so tests poll for it while pumping the
 * event loop. The thread lives in the shared context. It must outlive the dialog, and it must be
 * gone before the recorded wave file is read.
 */
#include "config/pages/audio_page.h"
#include "config/pages/general_settings_page.h"
#include "config_test_support.h"

#include "audio/music_thread.h"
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

using namespace lumbra;

namespace
{
class AudioPageTest : public ConfigTest
{
protected:
    // Builds the world from the outside in: base sandbox, sound output, game folder, then the
    // music thread. A failed ASSERT ends only this function, but GoogleTest then leaves out the
    // test body and still runs TearDown.
    void SetUp() override
    {
        ConfigTest::SetUp();
        // A skip raised in the base set-up returns only from that function, so it has to be asked
        // for here before anything is built on top of it.
        if (IsSkipped())
            return;
        // The output is chosen before the first thread starts, and the choice outlasts a thread:
        // peakAt starts a second one and reads its recording from the same path.
        Wave = UseWaveOutput();
        GameFolderOptions options;
        // Six seconds is longer than the tests listen. A stop looked for after about 0.7 s, with
        // up to 5 s of waiting, is seen by about 5.7 s, before the song could end by itself.
        options.MusicSeconds = 6.0;
        ASSERT_TRUE(MakeGameFolder(Game.Path(), options));
        // Thread() returns a reference to the context's own pointer, so this assignment installs
        // the thread where the dialog looks for it.
        Thread() = std::make_unique<MusicThread>(1u);
        ASSERT_TRUE(Thread()->waitUntilStarted(5000));
    }

    void TearDown() override
    {
        // The dialog goes before the music thread it samples with.
        Dialog.reset();
        // Thread() dereferences Registries, which can still be null when set-up ended early.
        if (Registries)
            Thread().reset();
        ConfigTest::TearDown();
    }

    // Settings with the test's game folder and the given audio lines.
    std::string SettingsWith(const std::string& audio) const
    {
        // The audio lines come last so that they fall under [General]; they may hold several
        // settings, each ending in a newline.
        return "[Main]\nMinecraftDir=" + Game.Path() + "\n[General]\n" + audio;
    }

    // Call this before OpenDialog, as the tests here do. A failed save ends only this helper: the
    // test is marked as failed but carries on.
    void WriteList(const char* fileName, const std::vector<CheckedListItem>& items)
    {
        CheckedList list;
        for (const CheckedListItem& item : items)
            list.add(item.fileName, item.checked);
        ASSERT_TRUE(list.saveToFile(DataFile(fileName)));
    }

    // The map drops the order of the rows and merges rows with equal text into one entry, so
    // compare count() as well where either matters. A partly checked row would read as false.
    static std::map<std::string, bool> Rows(const QListWidget* list)
    {
        std::map<std::string, bool> rows;
        for (int i = 0; i < list->count(); ++i)
            rows[list->item(i)->text().toStdString()] = list->item(i)->checkState() == Qt::Checked;
        return rows;
    }

    // Reads the file into a list of its own, so the result is what was saved and not what the
    // dialog holds in memory.
    static std::map<std::string, bool> Stored(const std::string& path)
    {
        CheckedList list;
        list.loadFromFile(path);
        std::map<std::string, bool> items;
        for (int i = 0; i < list.count(); ++i)
            items[list.item(i).fileName] = list.item(i).checked;
        return items;
    }

    static int RowOf(const QListWidget* list, const std::string& text)
    {
        return AudioSettingsPage::findListRow(list, QString::fromStdString(text));
    }

    // Selects a row as a click does: the row becomes current and selected.
    static void Choose(QListWidget* list, int row)
    {
        // Row -1 leaves no row current, which the preview test uses to take the selection away.
        list->setCurrentRow(row);
        // Runs the events still queued, so that the page has reacted before the caller looks at
        // its buttons.
        QCoreApplication::processEvents();
    }

    // Needs a live thread: after Thread().reset() there is no playlist to ask.
    Playlist* PlayList() const { return Thread()->playlist(); }

    // List 1 is the one the dialog fills with its sample. All three conditions have to hold
    // together, and the music thread brings them about some time after the click, so callers wrap
    // this in WaitUntil.
    bool SamplePlays(const std::string& file) const
    {
        Playlist* list = PlayList();
        return list->currentList() == 1 && list->currentFileName() == file && list->playing();
    }

    TempDir Game;
    // Path of the recording. It is complete only once the music thread has been destroyed, so
    // reset the thread before calling ReadWave.
    std::string Wave;
    // The context's music thread, which the dialog samples with.
    std::unique_ptr<MusicThread>& Thread() const { return Registries->context().music; }
};

// Opens a fresh dialog for each combination, compares the enabled state of the controls, and
// closes it to see that the settings come back unchanged.
TEST_F(AudioPageTest, TheControlsFollowSoundAndMusic)
{
    // Audio holds the settings lines; Sound and Music are the check marks expected from them.
    // MusicControls is true only if both are, so sound off with music on gives false.
    struct TestCase {
        const char* Audio;
        bool Sound;
        bool Music;
        bool MusicControls;
    };
    const std::vector<TestCase> cases{
        {"SoundEffects=1\nMusic=1\n", true, true, true},
        {"SoundEffects=1\nMusic=0\n", true, false, false},
        // Sound off: every music control is disabled, and the music setting keeps its value.
        {"SoundEffects=0\nMusic=1\n", false, true, false},
    };
    for (const TestCase& c : cases) {
        OpenDialog(SettingsWith(c.Audio));
        SCOPED_TRACE(c.Audio);
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().enableSoundCheck->isChecked(), c.Sound);
        // Disabled in every case, so the box shows the stored value but cannot be clicked. The
        // music box beside it follows the sound setting instead.
        EXPECT_FALSE(Dialog->page<AudioSettingsPage>().enableSoundCheck->isEnabled());
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().playMusicCheck->isChecked(), c.Music);
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().playMusicCheck->isEnabled(), c.Sound);
        // The element type is spelled out because the four pointers have different widget classes
        // and no common type could be deduced from them.
        for (QWidget* control : std::vector<QWidget*>{Dialog->page<AudioSettingsPage>().gameSongList,
                                                      Dialog->page<AudioSettingsPage>().musicVolumeSlider,
                                                      Dialog->page<AudioSettingsPage>().ownMusicList,
                                                      Dialog->page<AudioSettingsPage>().addOwnMusicButton})
            EXPECT_EQ(control->isEnabled(), c.MusicControls) << control->objectName().toStdString();
        EXPECT_FALSE(Dialog->page<AudioSettingsPage>().soundEffectVolumeSlider->isEnabled());
        // No row is selected when the dialog opens, so there is nothing to sample yet, even with
        // sound and music on.
        EXPECT_FALSE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled());
        // A game row selected enables the sample only where music can play.
        Choose(Dialog->page<AudioSettingsPage>().gameSongList, 0);
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled(), c.MusicControls);
        Dialog->close();
        EXPECT_EQ(Options().soundEffects, c.Sound);
        EXPECT_EQ(Options().music, c.Music);
        // Ends the case with no dialog left, so that the next one is built from its own settings
        // text.
        Dialog.reset();
    }
}

TEST_F(AudioPageTest, TheGameSongsAreCheckedUnlessTheListUnchecksThemAndCloseWritesTheRows)
{
    // The first entry differs from the real song in slashes and letter case and must still match
    // it. gone.ogg is not in the game folder, and calm1 is left out on purpose: a song the list
    // does not mention counts as checked.
    WriteList("musiclist.dat", {{"resources\\Music\\CALM2.ogg", false},
                                {"resources/music/gone.ogg", false},
                                {"resources/newmusic/hal1.ogg", true}});
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"));
    const std::map<std::string, bool> shown{{"resources/music/calm1.ogg", true},
                                            {"resources/music/calm2.ogg", false},
                                            {"resources/newmusic/hal1.ogg", true}};
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().gameSongList), shown);
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().gameSongList->currentRow(), -1);

    // Changes the row's check mark directly, without selecting the row; the close must pick it up
    // from there.
    Dialog->page<AudioSettingsPage>()
        .gameSongList
        ->item(RowOf(Dialog->page<AudioSettingsPage>().gameSongList, "resources/music/calm1.ogg"))
        ->setCheckState(Qt::Unchecked);
    Dialog->close();
    // The song that is gone is dropped; the others are written as the rows show them.
    EXPECT_EQ(Stored(DataFile("musiclist.dat")), (std::map<std::string, bool>{{"resources/music/calm1.ogg", false},
                                                                              {"resources/music/calm2.ogg", false},
                                                                              {"resources/newmusic/hal1.ogg", true}}));
}

// The custom list does not depend on the game folder, so its song is shown and can be removed, but
// without a valid game folder even a selected, existing song cannot be sampled.
TEST_F(AudioPageTest, AnInvalidGameFolderLeavesTheOfficialListEmptyAndTheSampleDisabled)
{
    const std::string song = Game / "own.ogg";
    ASSERT_TRUE(WriteOggTone(song, 1.0, 22050, 1, 550));
    WriteList("custommusiclist.dat", {{song, true}});
    // The folder named here is never created, while the custom song beside it is a real file.
    OpenDialog("[Main]\nMinecraftDir=" + (Game / "nothing here") + "\n[General]\nSoundEffects=1\nMusic=1\n");
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().gameSongList->count(), 0);
    ASSERT_EQ(Dialog->page<AudioSettingsPage>().ownMusicList->count(), 1);
    Choose(Dialog->page<AudioSettingsPage>().ownMusicList, 0);
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled());
    EXPECT_TRUE(Dialog->page<AudioSettingsPage>().removeOwnMusicButton->isEnabled());
}

// An empty song list can mean that the folder is not there at the moment, and storing it then
// would lose the user's check marks. The first half checks that nothing is stored, the second that
// storing works again with a real folder.
TEST_F(AudioPageTest, AnUnreachableGameFolderKeepsTheStoredCheckMarksUntilAGameFolderIsChosen)
{
    WriteList("musiclist.dat", {{"resources/music/calm1.ogg", false}, {"resources/music/other.ogg", false}});
    // The raw bytes are kept, so that even a rewrite with the same entries in another form would
    // be noticed.
    const std::string stored = ReadTestFile(DataFile("musiclist.dat"));
    OpenDialog("[Main]\nMinecraftDir=" + (Game / "unmounted") + "\n[General]\nSoundEffects=1\nMusic=1\n");
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().gameSongList->count(), 0);
    // Neither a preview's store nor the close takes the empty page for the game's songs.
    Dialog->page<AudioSettingsPage>().storeGameSongList();
    // The list in memory must still have both entries, since it is what a later store would write.
    EXPECT_EQ(Lists().music->count(), 2);
    Dialog->close();
    EXPECT_EQ(ReadTestFile(DataFile("musiclist.dat")), stored);
    Dialog.reset();

    // Once a game folder is there, the rows follow it, and so does the file.
    OpenDialog("[Main]\nMinecraftDir=" + (Game / "unmounted") + "\n[General]\nSoundEffects=1\nMusic=1\n");
    Dialog->page<GeneralSettingsPage>().gameFolderEdit->setText(QString::fromStdString(Game.Path()));
    // Setting the text from code does not count as an edit by the user, so the handler is called
    // by hand.
    Dialog->page<GeneralSettingsPage>().onGameFolderEdited();
    // calm1 keeps its stored false. calm2 and hal1 are not in the stored list and so start
    // checked, and other.ogg gets no row because the folder has no such song.
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().gameSongList),
              (std::map<std::string, bool>{{"resources/music/calm1.ogg", false},
                                           {"resources/music/calm2.ogg", true},
                                           {"resources/newmusic/hal1.ogg", true}}));
    Dialog->close();
    // A closed dialog still exists until it is reset, so its rows can be read here. The comparison
    // also shows that other.ogg has left the file.
    EXPECT_EQ(Stored(DataFile("musiclist.dat")), Rows(Dialog->page<AudioSettingsPage>().gameSongList));
}

// The text of a row cannot give such a name back, so the page has to keep the stored bytes for
// playing and saving and use the text only for display.
TEST_F(AudioPageTest, ACustomSongWhoseNameIsNotUtf8StaysListedAndPlays)
{
    // "K\xE4se" in Latin-1: a name Linux allows that is no UTF-8.
    const std::string song = Game / "K\xE4se.ogg";
    ASSERT_TRUE(WriteOggTone(song, 6.0, 22050, 1, 550));
    WriteList("custommusiclist.dat", {{song, true}});
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"));
    ASSERT_EQ(Dialog->page<AudioSettingsPage>().ownMusicList->count(), 1);
    // The byte E4 is read as Latin-1, giving U+00E4, which is C3 A4 in UTF-8. The row therefore
    // shows a readable name that differs from the one on disk.
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().ownMusicList->item(0)->text().toStdString(),
              Game / "K\xC3\xA4se.ogg");
    Choose(Dialog->page<AudioSettingsPage>().ownMusicList, 0);
    Dialog->page<AudioSettingsPage>().sampleMusicButton->click();
    // SamplePlays compares with the original bytes, so a path rebuilt from the row's text would
    // not pass.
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
    // Where file names are case-sensitive this is a second file beside Song.ogg, so it cannot be
    // turned down for being absent.
    WriteTestFile(Game / "mine/song.OGG", "same song in other letter case");
    WriteTestFile(Game / "mine/notes.txt", "not a song");
    WriteList("custommusiclist.dat", {{kept, false}, {gone, true}});
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"));
    // A file that is gone is not shown.
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().ownMusicList),
              (std::map<std::string, bool>{{kept, false}}));
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().removeOwnMusicButton->isEnabled());

    // The first two differ from the listed song only in letter case. Then come a wrong extension,
    // a missing file, a directory, and a new song given twice. Only the new song may gain a row.
    for (const std::string& chosen : {Game / "mine/SONG.ogg", Game / "mine/song.OGG", Game / "mine/notes.txt",
                                      gone, Game / "mine", other, other})
        Dialog->page<AudioSettingsPage>().addOwnMusic(QString::fromStdString(chosen));
    // The listed song stays unchecked although its name was offered again, while a newly added one
    // starts checked.
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().ownMusicList),
              (std::map<std::string, bool>{{kept, false}, {other, true}}));

    Choose(Dialog->page<AudioSettingsPage>().ownMusicList,
           RowOf(Dialog->page<AudioSettingsPage>().ownMusicList, kept));
    ASSERT_TRUE(Dialog->page<AudioSettingsPage>().removeOwnMusicButton->isEnabled());
    Dialog->page<AudioSettingsPage>().removeOwnMusicButton->click();
    // Removing a row selects no neighbour, which is why the button goes off again.
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().ownMusicList->currentRow(), -1);
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().removeOwnMusicButton->isEnabled());
    Dialog->close();
    // The missing song was never shown, so closing drops it from the file as well.
    EXPECT_EQ(Stored(DataFile("custommusiclist.dat")), (std::map<std::string, bool>{{other, true}}));
}

// One slider move has to reach four places: the label, the setting, the playlist's gain and, after
// closing, the settings file. The gain is the percentage divided by 100, so 70 gives 0.7.
TEST_F(AudioPageTest, TheVolumeSliderSetsTheLabelTheSettingAndTheGainAtOnce)
{
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\nMusicVolume=70\n"));
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().musicVolumeLabel->text(), "Music Volume (70%): ");
    EXPECT_FLOAT_EQ(PlayList()->volume(), 0.7f);
    Dialog->page<AudioSettingsPage>().musicVolumeSlider->setValue(40);
    EXPECT_EQ(Dialog->page<AudioSettingsPage>().musicVolumeLabel->text(), "Music Volume (40%): ");
    EXPECT_EQ(Options().musicVolume, 40);
    EXPECT_FLOAT_EQ(PlayList()->volume(), 0.4f);
    Dialog->close();
    // Reads the file back over the settings. It started out with 70, so 40 here shows that the
    // close saved the new value.
    loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    EXPECT_EQ(Options().musicVolume, 40);
}

// Records the same song twice, at 100 and at 40, and compares the loudest samples. This covers the
// whole way from the slider to the output rather than the gain value alone.
TEST_F(AudioPageTest, ASampleAtVolume40IsHeardAtFortyPercentOfItsFullLevel)
{
    // The loudest sample written while the dialog plays calm1 at the given volume.
    const auto peakAt = [&](int volume) {
        // The previous call ended by destroying the thread, so the second one needs a new one.
        // EXPECT is used in this lambda because ASSERT returns without a value, which a function
        // returning int does not allow.
        if (!Thread()) {
            Thread() = std::make_unique<MusicThread>(1u);
            EXPECT_TRUE(Thread()->waitUntilStarted(5000));
        }
        OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\nMusicVolume=100\n"));
        Dialog->page<AudioSettingsPage>().musicVolumeSlider->setValue(volume);
        Choose(Dialog->page<AudioSettingsPage>().gameSongList,
               RowOf(Dialog->page<AudioSettingsPage>().gameSongList, "resources/music/calm1.ogg"));
        Dialog->page<AudioSettingsPage>().sampleMusicButton->click();
        const auto pump = [] { QCoreApplication::processEvents(); };
        EXPECT_TRUE(WaitUntil([&] { return SamplePlays(Game / "resources/music/calm1.ogg"); }, pump, 5000));
        // Keeps the sample sounding for 600 ms. WaitUntil is used instead of a sleep so that the
        // dialog's events go on being handled.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
        WaitUntil([&] { return std::chrono::steady_clock::now() >= until; }, pump, 2000);
        Dialog->close();
        Dialog.reset();
        // The device closes with the thread, which completes the wave file.
        Thread().reset();
        int peak = 0;
        // Each sample is widened to int first, so the lowest one, -32768, becomes 32768, which 16
        // bits could not hold.
        for (std::int16_t sample : ReadWave(Wave).Samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    };
    const int full = peakAt(100);
    const int forty = peakAt(40);
    // Rules out a silent recording, which would make the division below meaningless.
    ASSERT_GT(full, 1000);
    // A ratio from 0.36 to 0.44 passes: with a full peak of 10000, the quieter one may lie between
    // 3600 and 4400.
    EXPECT_NEAR(static_cast<double>(forty) / full, 0.4, 0.04) << forty << " of " << full;
}

// Plays a game song, then a custom one, and ends each in a different way: by choosing another row
// and by pressing the button again. The two songs have different pitches, so the recording can
// tell which were heard.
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
    Choose(Dialog->page<AudioSettingsPage>().gameSongList,
           RowOf(Dialog->page<AudioSettingsPage>().gameSongList, "resources/music/calm1.ogg"));
    ASSERT_TRUE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled());
    Dialog->page<AudioSettingsPage>().sampleMusicButton->click();
    EXPECT_TRUE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isChecked());
    EXPECT_TRUE(WaitUntil([&] { return SamplePlays(calm1); }, pump, 5000));
    listen();

    // Another row: the button is released and the sample stops.
    Choose(Dialog->page<AudioSettingsPage>().gameSongList,
           RowOf(Dialog->page<AudioSettingsPage>().gameSongList, "resources/music/calm2.ogg"));
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isChecked());
    // The list is emptied at once by the dialog, while the music thread falls silent a little
    // later; so this is checked directly and the next condition is waited for.
    EXPECT_TRUE(PlayList()->list(1).empty());
    EXPECT_TRUE(WaitUntil([&] { return !PlayList()->playing(); }, pump, 5000));

    // A custom song: 550 Hz, and the official list's selection no longer decides.
    Choose(Dialog->page<AudioSettingsPage>().ownMusicList, 0);
    Dialog->page<AudioSettingsPage>().sampleMusicButton->click();
    EXPECT_TRUE(WaitUntil([&] { return SamplePlays(own); }, pump, 5000));
    listen();
    // Pressing the button again releases it and stops the sample.
    Dialog->page<AudioSettingsPage>().sampleMusicButton->click();
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isChecked());
    EXPECT_TRUE(WaitUntil([&] { return !PlayList()->playing(); }, pump, 5000));

    // What was heard: both tones, and the stops came before either file ended.
    Dialog->close();
    Dialog.reset();
    Thread().reset();
    const WaveData wave = ReadWave(Wave);
    // Makes sure there is a channel 0 to measure before it is used.
    ASSERT_GT(wave.Channels, 0);
    // No song here is pitched at 880 Hz, so that level serves as the background, and each played
    // tone must be more than four times as strong.
    EXPECT_GT(ToneLevel(wave, 0, 440), 4 * ToneLevel(wave, 0, 880));
    EXPECT_GT(ToneLevel(wave, 0, 550), 4 * ToneLevel(wave, 0, 880));
    // Two listens of about 0.7 s give roughly 1.4 s of sound. Less than 1 s would mean that one
    // was not heard, and a single song left to run would already fill 6 s.
    EXPECT_GT(SoundingSeconds(wave, 0), 1.0);
    EXPECT_LT(SoundingSeconds(wave, 0), 6.0);
}

TEST_F(AudioPageTest, TodaysGameFoldersListTheirSongsByIndexNameAndSampleTheirObjects)
{
    // A second folder is used in place of the fixture's, so the settings text is written out here
    // instead of coming from SettingsWith.
    TempDir modern;
    ASSERT_TRUE(MakeModernInstall(modern.Path()));
    WriteList("musiclist.dat", {{"music/menu/menu1.ogg", false}});
    OpenDialog("[Main]\nMinecraftDir=" + modern.Path() + "\n[General]\nSoundEffects=1\nMusic=1\n");
    // Shown without the index's "minecraft/sounds/", as the music lists keep them.
    const std::string prefix = "minecraft/sounds/";
    std::map<std::string, bool> expected;
    // Cuts the prefix off, so "minecraft/sounds/music/menu/menu1.ogg" becomes
    // "music/menu/menu1.ogg". That song is the one the stored list unchecks; the others are
    // expected checked.
    for (const std::string& name : GeneratedSongNames())
        expected[name.substr(prefix.size())] = name != prefix + "music/menu/menu1.ogg";
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Rows(Dialog->page<AudioSettingsPage>().gameSongList), expected);

    const std::string song = GeneratedSongNames().front();
    Choose(Dialog->page<AudioSettingsPage>().gameSongList,
           RowOf(Dialog->page<AudioSettingsPage>().gameSongList, song.substr(prefix.size())));
    Dialog->page<AudioSettingsPage>().sampleMusicButton->click();
    // The row shows the index name, but the file being played is the stored object that the name
    // leads to.
    EXPECT_TRUE(WaitUntil([&] { return SamplePlays(modern / ObjectPath(song)); },
                          [] { QCoreApplication::processEvents(); }, 5000));
}

// While the preview shows, no sample can be started. Once it closes, the button must not simply
// come back on: it has to be worked out anew from sound, music and the selected row.
TEST_F(AudioPageTest, TheSampleWaitsWhileThePreviewShowsAndComesBackWhenItCloses)
{
    FakePreview preview;
    OpenDialog(SettingsWith("SoundEffects=1\nMusic=1\n"), &preview);
    preview.Shown = true;
    Choose(Dialog->page<AudioSettingsPage>().gameSongList, 0);
    EXPECT_FALSE(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled());

    struct TestCase {
        const char* Name;
        bool Sound, Music, RowSelected;
        bool Enabled;
    };
    const std::vector<TestCase> cases{{"all on", true, true, true, true},
                                   {"no row", true, true, false, false},
                                   {"music off", true, false, true, false},
                                   {"sound off", false, true, true, false}};
    for (const TestCase& c : cases) {
        Dialog->page<AudioSettingsPage>().enableSoundCheck->setChecked(c.Sound);
        Dialog->page<AudioSettingsPage>().playMusicCheck->setChecked(c.Music);
        // setChecked does not emit clicked, so the click handler is called directly to let the
        // page take over both values.
        Dialog->page<AudioSettingsPage>().enableSoundCheckClick();
        Choose(Dialog->page<AudioSettingsPage>().gameSongList, c.RowSelected ? 1 : -1);
        // Forces the button off, so that finding it enabled below can only be the work of
        // afterClose.
        Dialog->page<AudioSettingsPage>().sampleMusicButton->setEnabled(false);
        preview.Shown = false;
        // The dialog is expected to have set this callback; calling it unset would break off the
        // test instead of reporting a failure.
        ASSERT_TRUE(preview.afterClose);
        preview.afterClose();
        EXPECT_EQ(Dialog->page<AudioSettingsPage>().sampleMusicButton->isEnabled(), c.Enabled) << c.Name;
        // Puts the preview back on show, so that each case starts from the same state.
        preview.Shown = true;
    }
}
} // namespace
