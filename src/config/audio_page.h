#pragma once
#include "config/settings_page.h"

#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class TCheckedFileList;
class TPreviewControl;
class TSoundThread;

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
    AudioSettingsPage(TOptions& settings, std::unique_ptr<TCheckedFileList>& music,
                      std::unique_ptr<TCheckedFileList>& customMusic, TSoundThread* musicThread,
                      TPreviewControl* preview);

    // The switches, the volume and the custom list; the official list follows the game folder
    // (BuildMusicList).
    void load(const TOptions& settings) override;
    void save(TOptions& settings) const override;

    // The official list from the game folder in the settings.
    void BuildMusicList();
    void BuildCustomMusicList();
    // The music list's entry's check flag (names compared ignoring case); true when it has no such entry.
    bool IsMusicChecked(const std::string& name) const;
    // The first row whose text equals name ignoring case, or -1.
    static int FindListRow(const QListWidget* list, const QString& name);
    // The official list's rows into the music list, once a game folder has listed its songs.
    void StoreMusicList();
    void StoreCustomMusicList();
    void EnableSoundCheckClick();
    void PlayMusicCheckClick();
    void SoundEffectVolumeChange();
    void MusicVolumeChange();
    void MusicListBoxClick();
    void CustMusicListBoxClick();
    // Adds a song file to the custom list, checked, unless it is missing,
    // not ".ogg" or already listed (the add button's work after its file dialog).
    void AddCustomMusic(const QString& path);
    void CustMusicListDeleteClick();
    void SampleMusicButtonClick();
    // Releases "Sample Music", stops a playing sample and disables the button.
    void StopSample();
    // Once the preview has closed a sample may play again.
    void previewClosed();

    QCheckBox* EnableSoundCheck = nullptr;
    QCheckBox* PlayMusicCheck = nullptr;
    QLabel* SoundEffectVolumeLabel = nullptr;
    QSlider* SoundEffectVolume = nullptr;
    QLabel* MusicVolumeLabel = nullptr;
    QSlider* MusicVolume = nullptr;
    QLabel* MusicListLabel = nullptr;
    QListWidget* MusicListBox = nullptr;
    QPushButton* CustMusicListAdd = nullptr;
    QPushButton* CustMusicListDelete = nullptr;
    QListWidget* CustMusicListBox = nullptr;
    QPushButton* SampleMusicButton = nullptr; // checkable: down while a sample plays
    // Where the sample comes from: 1 the official list, 2 the custom list.
    int SampleMusicTag = 0;
    // True once the official list's rows are a game folder's songs.
    bool MusicRowsListGame = false;

private:
    void CustMusicListAddClick();
    // What enables "Sample Music": sound and music on, a valid game folder and a row of list selected.
    bool SampleAllowed(const QListWidget* list) const;

    TOptions& Settings;
    std::unique_ptr<TCheckedFileList>& Music;
    std::unique_ptr<TCheckedFileList>& CustomMusic;
    TSoundThread* MusicThread;
    TPreviewControl* Preview;
};
