// The "Audio Settings" page: whether music plays, how loud, which of the
// game's songs and of the user's own files it plays, and a sample of one
// song through play list 1 of the music thread.
#include "config/audio_page.h"

#include "audio/music_library.h"
#include "audio/sound_thread.h"
#include "config/list_selection.h"
#include "config/preview_control.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"
#include "settings/text_encoding.h"

#include <QByteArray>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace
{
// The play list that holds the sample.
constexpr int kSampleList = 1;
// The row's song file when it differs from its text (the game's songs), as bytes.
constexpr int kSongPathRole = Qt::UserRole;
// What the row stands for (a song's name or path) as the list stores it: the
// bytes of a file name, which need not be UTF-8, so the text shown may differ.
constexpr int kRowBytesRole = Qt::UserRole + 1;

// Appends a row that carries its name twice: as readable text for the user and as the raw bytes
// that storeRows writes back. Storing the text instead could change a file name that is not UTF-8.
QListWidgetItem* addCheckedRow(QListWidget* list, const std::string& bytes, bool checked)
{
    auto* item = new QListWidgetItem(QString::fromStdString(textFromBytes(bytes)), list);
    item->setData(kRowBytesRole, QByteArray::fromStdString(bytes));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The check box appears only once a check state is set, so this is needed for unticked rows as
    // well.
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// A role the row does not have gives an empty string. That holds for kSongPathRole on a custom
// row, whose path is in kRowBytesRole instead.
std::string rowBytes(const QListWidgetItem* item, int role = kRowBytesRole)
{
    return item->data(role).toByteArray().toStdString();
}

// Both tests are needed: a list can have no current row, and a current row can be left unselected.
bool rowSelected(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected();
}

// The rows in order, with their check marks, as the list's entries.
void storeRows(const QListWidget* rows, CheckedList* list)
{
    if (!list)
        return;
    // The list is rebuilt from nothing, so an entry without a row on screen is lost here.
    list->clear();
    for (int i = 0; i < rows->count(); ++i)
        list->add(rowBytes(rows->item(i)), rows->item(i)->checkState() == Qt::Checked);
}

QListWidget* musicListWidget(QWidget* page, const char* name, const QString& accessibleName, int top)
{
    auto* list = new QListWidget(page);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    makeSelectedRowCurrent(list);
    // Both lists share this size and differ only in top: the first spans 76 to 181, the second 212
    // to 317, just above the sample button at 323.
    list->setGeometry(8, top, 569, 105);
    return list;
}
} // namespace

// The two lists are held as references to their owners' pointers and looked up at each use, so a
// list that is replaced later is picked up; those pointers must outlive the page. musicThread and
// preview may be null, and each use tests for that.
AudioSettingsPage::AudioSettingsPage(Settings& settings, std::unique_ptr<CheckedList>& music,
                                     std::unique_ptr<CheckedList>& customMusic,
                                     MusicThread* musicThread, PreviewControl* preview)
    : m_settings(settings), m_music(music), m_customMusic(customMusic), m_musicThread(musicThread), m_preview(preview)
{
    QWidget* page = this;
    page->setObjectName("AudioSettingsPage");

    enableSoundCheck = new QCheckBox("Enable Sound", page);
    enableSoundCheck->setObjectName("EnableSoundCheck");
    enableSoundCheck->setGeometry(8, 6, 200, 20);
    // Sound effects are not part of the saver; the box only shows the setting.
    enableSoundCheck->setEnabled(false);
    connect(enableSoundCheck, &QCheckBox::clicked, this, &AudioSettingsPage::enableSoundCheckClick);
    playMusicCheck = new QCheckBox("Play Music", page);
    playMusicCheck->setObjectName("PlayMusicCheck");
    playMusicCheck->setGeometry(26, 28, 182, 20);
    connect(playMusicCheck, &QCheckBox::clicked, this, &AudioSettingsPage::playMusicCheckClick);

    soundEffectVolumeLabel = new QLabel("Sound Effect Volume (100%):  ", page);
    soundEffectVolumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    soundEffectVolumeLabel->setGeometry(216, 6, 210, 20);
    soundEffectVolume = new QSlider(Qt::Horizontal, page);
    soundEffectVolume->setObjectName("SoundEffectVolume");
    soundEffectVolume->setRange(0, 100);
    soundEffectVolume->setValue(100);
    soundEffectVolume->setEnabled(false);
    soundEffectVolume->setGeometry(432, 6, 145, 20);
    soundEffectVolumeLabel->setBuddy(soundEffectVolume);
    soundEffectVolume->setAccessibleName("Sound Effect Volume (100%):");
    connect(soundEffectVolume, &QSlider::valueChanged, this, &AudioSettingsPage::soundEffectVolumeChange);

    musicVolumeLabel = new QLabel("Music Volume (100%):  ", page);
    musicVolumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    musicVolumeLabel->setGeometry(216, 30, 210, 20);
    musicVolume = new QSlider(Qt::Horizontal, page);
    musicVolume->setObjectName("MusicVolume");
    musicVolume->setRange(0, 100);
    // Set before the handler is connected, so building the page does not write 100 into the
    // settings.
    musicVolume->setValue(100);
    musicVolume->setGeometry(432, 30, 145, 20);
    musicVolumeLabel->setBuddy(musicVolume);
    connect(musicVolume, &QSlider::valueChanged, this, &AudioSettingsPage::musicVolumeChange);

    musicListLabel = new QLabel("Official Music List", page);
    musicListLabel->setGeometry(8, 58, 300, 16);
    musicListBox = musicListWidget(page, "MusicListBox", "Official Music List", 76);
    musicListLabel->setBuddy(musicListBox);
    // A click on the current row counts as well: it stops the sample, as choosing another row does.
    connect(musicListBox, &QListWidget::itemClicked, this, [this] { musicListBoxClick(); });
    // Arrow keys raise only this signal, while a click on another row raises both. The handler
    // then runs twice, so it has to bear being repeated.
    connect(musicListBox, &QListWidget::currentRowChanged, this, [this] { musicListBoxClick(); });

    auto* customLabel = new QLabel("Custom Music List", page);
    customLabel->setGeometry(8, 190, 300, 16);
    custMusicListAdd = new QPushButton("Add", page);
    custMusicListAdd->setObjectName("CustMusicListAdd");
    custMusicListAdd->setToolTip("Add Music");
    custMusicListAdd->setGeometry(465, 186, 54, 22);
    // In a dialog a push button is otherwise a candidate for the Enter key, which could then open
    // the file chooser unasked.
    custMusicListAdd->setAutoDefault(false);
    connect(custMusicListAdd, &QPushButton::clicked, this, &AudioSettingsPage::custMusicListAddClick);
    custMusicListDelete = new QPushButton("Delete", page);
    custMusicListDelete->setObjectName("CustMusicListDelete");
    custMusicListDelete->setToolTip("Delete Music");
    custMusicListDelete->setGeometry(523, 186, 54, 22);
    custMusicListDelete->setAutoDefault(false);
    custMusicListDelete->setEnabled(false);
    connect(custMusicListDelete, &QPushButton::clicked, this, &AudioSettingsPage::custMusicListDeleteClick);
    custMusicListBox = musicListWidget(page, "CustMusicListBox", "Custom Music List", 212);
    customLabel->setBuddy(custMusicListBox);
    connect(custMusicListBox, &QListWidget::itemClicked, this, [this] { custMusicListBoxClick(); });
    connect(custMusicListBox, &QListWidget::currentRowChanged, this, [this] { custMusicListBoxClick(); });

    sampleMusicButton = new QPushButton("Sample Music", page);
    sampleMusicButton->setObjectName("SampleMusicButton");
    sampleMusicButton->setToolTip("Sample Selected Music");
    // The button stays down while a sample is wanted; its handler reads that state to tell
    // starting from stopping.
    sampleMusicButton->setCheckable(true);
    sampleMusicButton->setEnabled(false);
    sampleMusicButton->setAutoDefault(false);
    sampleMusicButton->setGeometry(8, 323, 110, 25);
    connect(sampleMusicButton, &QPushButton::clicked, this, &AudioSettingsPage::sampleMusicButtonClick);
}

// Setting a check box from code does not emit clicked, so the handlers are called by hand. Both
// boxes must be set before that, because the chain from enableSoundCheckClick copies the state of
// both into m_settings.
void AudioSettingsPage::load(const Settings& settings)
{
    playMusicCheck->setChecked(settings.music);
    enableSoundCheck->setChecked(settings.soundEffects);
    enableSoundCheckClick();
    {
        // valueChanged comes only when the value differs. Blocking it and calling the handler once
        // below updates the label in either case, and never twice.
        const QSignalBlocker blocker(musicVolume);
        musicVolume->setValue(settings.musicVolume);
    }
    musicVolumeChange();
    buildCustomMusicList();
    // The official list was built by the game folder field's change handler
    // at opening, from the same settings and lists.
}

void AudioSettingsPage::save(Settings& settings) const
{
    settings.soundEffects = enableSoundCheck->isChecked();
    settings.music = playMusicCheck->isChecked();
    // The slider's range of 0 to 100 fits in the byte, so the cast loses nothing.
    settings.musicVolume = static_cast<std::uint8_t>(musicVolume->value());
}

// Passes its result on to playMusicCheckClick, since the music controls depend on both boxes. The
// effect volume stays disabled whatever the box says, and its label follows it.
void AudioSettingsPage::enableSoundCheckClick()
{
    m_settings.soundEffects = enableSoundCheck->isChecked();
    playMusicCheck->setEnabled(enableSoundCheck->isChecked());
    soundEffectVolume->setEnabled(false);
    soundEffectVolumeLabel->setEnabled(soundEffectVolume->isEnabled());
    playMusicCheckClick();
}

void AudioSettingsPage::playMusicCheckClick()
{
    m_settings.music = playMusicCheck->isChecked();
    // With music ticked but sound off, this is false and the controls go grey, while
    // m_settings.music stays true. The user's choice is thus still there when sound comes back on.
    const bool on = m_settings.soundEffects && m_settings.music;
    for (QWidget* control : std::initializer_list<QWidget*>{musicListBox, musicListLabel, musicVolume,
                                                            musicVolumeLabel, custMusicListBox, custMusicListAdd})
        control->setEnabled(on);
    // Deleting needs a row to delete as well.
    custMusicListDelete->setEnabled(on && rowSelected(custMusicListBox));
    sampleMusicButton->setEnabled(sampleAllowed(musicListBox));
    emit actionDone();
}

// A valid game folder is required even for the user's own files, because sampleMusicButtonClick
// adds no song of either kind without one.
bool AudioSettingsPage::sampleAllowed(const QListWidget* list) const
{
    return m_settings.soundEffects && m_settings.music && isMinecraftDirValid(m_settings.minecraftDir) &&
           rowSelected(list);
}

// Updates only the words shown and read aloud; no setting is written from this slider.
void AudioSettingsPage::soundEffectVolumeChange()
{
    emit actionDone();
    soundEffectVolumeLabel->setText(QString("Sound Effect Volume (%1%): ").arg(soundEffectVolume->value()));
    soundEffectVolume->setAccessibleName(soundEffectVolumeLabel->text().trimmed());
}

void AudioSettingsPage::musicVolumeChange()
{
    emit actionDone();
    const int position = musicVolume->value();
    musicVolumeLabel->setText(QString("Music Volume (%1%): ").arg(position));
    // A screen reader reads the label's words with the slider.
    musicVolume->setAccessibleName(musicVolumeLabel->text().trimmed());
    // The setting changes with each move of the slider and does not wait for save. The music
    // thread gets the same value as a fraction, so 35 becomes 0.35.
    m_settings.musicVolume = static_cast<std::uint8_t>(position);
    // At once, on the sample or the preview's music that plays now.
    if (m_musicThread)
        m_musicThread->setVolume(static_cast<float>(position) / 100.0f);
}

bool AudioSettingsPage::isMusicChecked(const std::string& name) const
{
    return isSongChecked(m_music.get(), name);
}

// Compares the text shown, not the stored bytes, and ignores case, so two paths that differ only
// in case count as the same row. Gives the first match, or -1 when there is none.
int AudioSettingsPage::findListRow(const QListWidget* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Makes the rows anew for the folder and version in m_settings. The ticks come from m_music, so
// changes on screen that storeMusicList has not stored yet do not survive this. The flag set first
// tells storeMusicList whether the rows stand for a real game folder.
void AudioSettingsPage::buildMusicList()
{
    musicRowsListGame = isMinecraftDirValid(m_settings.minecraftDir);
    {
        // Clearing and filling can move the current row, which would run the click handler on a
        // half-built list. The inner block ends the silence before the handler is called by hand.
        const QSignalBlocker blocker(musicListBox);
        musicListBox->clear();
        sampleMusicButton->setEnabled(false);
        for (const GameSong& song : gameSongs(m_settings.minecraftDir, m_settings.gameVersion)) {
            QListWidgetItem* row = addCheckedRow(musicListBox, song.name, isMusicChecked(song.name));
            // The row shows the song's name, while sampling needs the file, so the path travels
            // with the row.
            row->setData(kSongPathRole, QByteArray::fromStdString(song.path));
        }
        musicListBox->setCurrentRow(-1);
    }
    musicListBoxClick();
}

void AudioSettingsPage::buildCustomMusicList()
{
    const QSignalBlocker blocker(custMusicListBox);
    custMusicListBox->clear();
    sampleMusicButton->setEnabled(false);
    // The null test is part of the loop condition, so a missing list simply leaves the box empty.
    for (int i = 0; m_customMusic && i < m_customMusic->count(); ++i) {
        const CheckedListItem entry = m_customMusic->getItem(i);
        // A file that is gone is not shown, and so is dropped at the next store.
        if (!entry.fileName.empty() && fileExists(entry.fileName))
            addCheckedRow(custMusicListBox, entry.fileName, entry.checked);
    }
    custMusicListBox->setCurrentRow(-1);
    // The blocked signals would have done this through custMusicListBoxClick; with no row current
    // there is nothing to delete.
    custMusicListDelete->setEnabled(false);
}

void AudioSettingsPage::storeMusicList()
{
    // Until a game folder has listed its songs the rows say nothing about
    // them, and the stored check marks stay as they are.
    if (musicRowsListGame)
        storeRows(musicListBox, m_music.get());
}

// Needs no guard like the one in storeMusicList: these rows come from the stored list and the
// user's additions, not from the game folder.
void AudioSettingsPage::storeCustomMusicList()
{
    storeRows(custMusicListBox, m_customMusic.get());
}

// Choosing a row stops the sample and does not start the new one. The button is raised before
// sampleMusicButtonClick runs, so that call empties the sample list and adds nothing. While the
// preview shows, the button is disabled, and the call returns before it touches the music thread.
void AudioSettingsPage::musicListBoxClick()
{
    sampleMusicButton->setEnabled(sampleAllowed(musicListBox) && !(m_preview && m_preview->showing()));
    sampleMusicButton->setChecked(false);
    // Remembers which list was used last, 1 for the game's songs and 2 for the user's files, so a
    // later press of the button knows where to look.
    sampleMusicTag = 1;
    sampleMusicButtonClick();
}

void AudioSettingsPage::custMusicListBoxClick()
{
    sampleMusicButton->setEnabled(sampleAllowed(custMusicListBox) && !(m_preview && m_preview->showing()));
    sampleMusicButton->setChecked(false);
    sampleMusicTag = 2;
    sampleMusicButtonClick();
    // playMusicCheckClick disables the whole list when music is off, so the list's own state
    // stands in for the two settings here.
    custMusicListDelete->setEnabled(custMusicListBox->isEnabled() && rowSelected(custMusicListBox));
}

void AudioSettingsPage::custMusicListAddClick()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), "OGG (*.ogg)");
    // The chooser gives an empty string when the user cancels.
    if (!chosen.isEmpty())
        addCustomMusic(chosen);
    emit actionDone();
}

// Takes only an existing file whose last extension is ogg in any case: "song.OGG" passes,
// "song.ogg.txt" does not. A path already listed is ignored without a message. The new row starts
// ticked and reaches m_customMusic only through storeCustomMusicList.
void AudioSettingsPage::addCustomMusic(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.suffix().compare("ogg", Qt::CaseInsensitive) != 0)
        return;
    const QString fullPath = file.absoluteFilePath();
    // The bytes are made from the path in the file system's own encoding, the form in which
    // buildCustomMusicList later looks for the file.
    if (findListRow(custMusicListBox, fullPath) < 0)
        addCheckedRow(custMusicListBox, QFile::encodeName(fullPath).toStdString(), true);
}

void AudioSettingsPage::custMusicListDeleteClick()
{
    if (rowSelected(custMusicListBox)) {
        // Taking the row away makes a neighbour current, which would run the click handler in the
        // middle of the deletion.
        const QSignalBlocker blocker(custMusicListBox);
        // takeItem hands the row over to the caller, so it must be deleted here.
        delete custMusicListBox->takeItem(custMusicListBox->currentRow());
        custMusicListBox->setCurrentRow(-1);
        // The sample is cleared directly, because with no row left selected the button is disabled
        // and sampleMusicButtonClick, reached through the call below, returns early.
        if (m_musicThread)
            m_musicThread->clearList(kSampleList);
    }
    custMusicListBoxClick();
    emit actionDone();
}

// Serves both the user's press and the row handlers. It empties the sample list and fills it again
// only when the button is down: with tag 1 and a selected game song, that song's path is added.
// With the button up the list stays empty but is still selected, which ends the sample.
void AudioSettingsPage::sampleMusicButtonClick()
{
    if (!sampleMusicButton->isEnabled() || !m_musicThread)
        return;
    m_musicThread->clearList(kSampleList);
    // Each call takes the music thread's lock on its own, so a pass may run between two of them.
    // Playback is therefore stopped until the list has its new content.
    m_musicThread->setStopped(true);
    if (isMinecraftDirValid(m_settings.minecraftDir) && sampleMusicButton->isChecked()) {
        // The row is tested again, since the tag tells only which list was used last and not that
        // it still has a selection.
        if (sampleMusicTag == 1 && rowSelected(musicListBox))
            m_musicThread->addSong(rowBytes(musicListBox->currentItem(), kSongPathRole), kSampleList);
        else if (sampleMusicTag == 2 && rowSelected(custMusicListBox))
            m_musicThread->addSong(rowBytes(custMusicListBox->currentItem()), kSampleList);
    }
    m_musicThread->setStopped(false);
    m_musicThread->selectList(kSampleList);
}

// Empties the sample list itself: once the button is disabled, sampleMusicButtonClick would return
// without doing so. The setChecked call does not emit clicked, so no handler runs here.
void AudioSettingsPage::stopSample()
{
    sampleMusicButton->setChecked(false);
    sampleMusicButton->setEnabled(false);
    if (m_musicThread)
        m_musicThread->clearList(kSampleList);
}

// Renews only the button's state; no song is queued and the music thread is not called.
void AudioSettingsPage::previewClosed()
{
    sampleMusicButton->setEnabled(sampleAllowed(musicListBox));
}
