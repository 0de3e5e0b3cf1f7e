#pragma once
#include "config/pages/settings_page.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace lumbra::inline settings { class CheckedList; }
namespace lumbra::inline audio { class MusicThread; }

namespace lumbra::inline config {

class PreviewControl;

// The "Audio Settings" page: whether music plays, how loud, which of the
// game's songs and of the user's own files it plays, and a sample of one
// song through play list 1 of the music thread.
class AudioSettingsPage : public SettingsPage
{
    Q_OBJECT
public:
    // The page keeps the sound switches and the volume in settings as they
    // change; music and customMusic are the slots of the lists the rows stand
    // for (either may hold null). musicThread and preview may be null.
    AudioSettingsPage(Settings& settings, std::unique_ptr<CheckedList>& music,
                      std::unique_ptr<CheckedList>& customMusic, MusicThread* musicThread,
                      PreviewControl* preview);

    // The switches, the volume and the custom list; the official list follows the game folder
    // (fillGameSongList).
    void load(const Settings& settings) override;
    void save(Settings& settings) const override;

    // The official list from the game folder in the settings.
    void fillGameSongList();
    void fillOwnMusicList();
    // The music list's entry's check flag (names compared ignoring case); true when it has no such entry.
    bool isMusicChecked(const std::string& name) const;
    // The first row whose text equals name ignoring case, or -1.
    static int findListRow(const QListWidget* list, const QString& name);
    // The official list's rows into the music list, once a game folder has listed its songs.
    void storeGameSongList();
    void storeOwnMusicList();
    void enableSoundCheckClick();
    void playMusicCheckClick();
    void soundEffectVolumeChange();
    void musicVolumeChange();
    void onGameSongRowClicked();
    void onOwnMusicRowClicked();
    // Adds a song file to the custom list, checked, unless it is missing,
    // not ".ogg" or already listed (the add button's work after its file dialog).
    void addOwnMusic(const QString& path);
    void onRemoveOwnMusicClicked();
    void sampleMusicButtonClick();
    // Releases "Sample Music", stops a playing sample and disables the button.
    void stopSample();
    // Once the preview has closed a sample may play again.
    void previewClosed();

    QCheckBox* enableSoundCheck = nullptr;
    QCheckBox* playMusicCheck = nullptr;
    QLabel* soundEffectVolumeLabel = nullptr;
    QSlider* soundEffectVolumeSlider = nullptr;
    QLabel* musicVolumeLabel = nullptr;
    QSlider* musicVolumeSlider = nullptr;
    QLabel* gameSongListLabel = nullptr;
    QListWidget* gameSongList = nullptr;
    QPushButton* addOwnMusicButton = nullptr;
    QPushButton* removeOwnMusicButton = nullptr;
    QListWidget* ownMusicList = nullptr;
    QPushButton* sampleMusicButton = nullptr; // checkable: down while a sample plays
    // Where the sample comes from: 1 the official list, 2 the custom list.
    int sampledRow = 0;
    // True once the official list's rows are a game folder's songs.
    bool listsGameSongs = false;

private:
    void custMusicListAddClick();
    // What enables "Sample Music": sound and music on, a valid game folder and a row of list selected.
    bool sampleAllowed(const QListWidget* list) const;

    Settings& m_settings;
    std::unique_ptr<CheckedList>& m_music;
    std::unique_ptr<CheckedList>& m_customMusic;
    MusicThread* m_musicThread;
    PreviewControl* m_preview;
};

} // namespace lumbra::inline config
