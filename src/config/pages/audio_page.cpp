// The "Audio Settings" page: whether music plays, how loud, which of the
// game's songs and of the user's own files it plays, and a sample of one
// song through play list 1 of the music thread.
#include "config/pages/audio_page.h"

#include "audio/music_library.h"
#include "audio/music_thread.h"
#include "config/widgets/list_selection.h"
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

namespace lumbra::inline config {

namespace
{
// The play list that holds the sample.
constexpr int kSampleList = 1;
// The row's song file when it differs from its text (the game's songs), as bytes.
constexpr int kSongPathRole = Qt::UserRole;
// What the row stands for (a song's name or path) as the list stores it: the
// bytes of a file name, which need not be UTF-8, so the text shown may differ.
constexpr int kRowBytesRole = Qt::UserRole + 1;

// The list owns the new row. Its text is decoded for display only; storeRows reads the bytes kept
// beside it, so a name that does not survive decoding is still stored unchanged.
QListWidgetItem* addCheckedRow(QListWidget* list, const std::string& bytes, bool checked)
{
    auto* item = new QListWidgetItem(QString::fromStdString(textFromBytes(bytes)), list);
    item->setData(kRowBytesRole, QByteArray::fromStdString(bytes));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// A row with no data under role gives an empty string. Only the official list's rows carry
// kSongPathRole, so custom rows must be read with the default role.
std::string rowBytes(const QListWidgetItem* item, int role = kRowBytesRole)
{
    return item->data(role).toByteArray().toStdString();
}

// A list widget can have a current row that is not selected, so both are asked; without a current
// row the answer is false.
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
    // Replaces the list instead of merging into it: row order becomes entry order, and an entry
    // without a row is dropped.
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
    // With tops of 76 and 212 the two lists end at 181 and 317, clear of the Add and Delete
    // buttons at 186 and the sample button at 323.
    list->setGeometry(8, top, 569, 105);
    return list;
}
} // namespace

// Settings and both list slots are held by reference, so they must outlive the page. Because the
// slots are kept and not the lists in them, a list put into a slot later is picked up at the next
// use.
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
    // setChecked does not emit clicked, so filling the boxes from code leaves the dependent
    // controls alone; load therefore runs this handler itself.
    connect(enableSoundCheck, &QCheckBox::clicked, this, &AudioSettingsPage::enableSoundCheckClick);
    playMusicCheck = new QCheckBox("Play Music", page);
    playMusicCheck->setObjectName("PlayMusicCheck");
    playMusicCheck->setGeometry(26, 28, 182, 20);
    connect(playMusicCheck, &QCheckBox::clicked, this, &AudioSettingsPage::playMusicCheckClick);

    soundEffectVolumeLabel = new QLabel("Sound Effect Volume (100%):  ", page);
    soundEffectVolumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    soundEffectVolumeLabel->setGeometry(216, 6, 210, 20);
    soundEffectVolumeSlider = new QSlider(Qt::Horizontal, page);
    soundEffectVolumeSlider->setObjectName("SoundEffectVolume");
    soundEffectVolumeSlider->setRange(0, 100);
    soundEffectVolumeSlider->setValue(100);
    soundEffectVolumeSlider->setEnabled(false);
    soundEffectVolumeSlider->setGeometry(432, 6, 145, 20);
    soundEffectVolumeLabel->setBuddy(soundEffectVolumeSlider);
    soundEffectVolumeSlider->setAccessibleName("Sound Effect Volume (100%):");
    connect(soundEffectVolumeSlider, &QSlider::valueChanged, this, &AudioSettingsPage::soundEffectVolumeChange);

    musicVolumeLabel = new QLabel("Music Volume (100%):  ", page);
    musicVolumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    musicVolumeLabel->setGeometry(216, 30, 210, 20);
    musicVolumeSlider = new QSlider(Qt::Horizontal, page);
    musicVolumeSlider->setObjectName("MusicVolume");
    musicVolumeSlider->setRange(0, 100);
    // Set before the signal is connected, so building the page does not write 100 into the
    // settings through musicVolumeChange.
    musicVolumeSlider->setValue(100);
    musicVolumeSlider->setGeometry(432, 30, 145, 20);
    musicVolumeLabel->setBuddy(musicVolumeSlider);
    connect(musicVolumeSlider, &QSlider::valueChanged, this, &AudioSettingsPage::musicVolumeChange);

    gameSongListLabel = new QLabel("Official Music List", page);
    gameSongListLabel->setGeometry(8, 58, 300, 16);
    gameSongList = musicListWidget(page, "MusicListBox", "Official Music List", 76);
    gameSongListLabel->setBuddy(gameSongList);
    // A click on the current row counts as well: it stops the sample, as choosing another row does.
    connect(gameSongList, &QListWidget::itemClicked, this, [this] { onGameSongRowClicked(); });
    // Moving with the arrow keys arrives through this signal. A mouse click on another row sends
    // both signals, and the second run simply repeats the first with the button already released.
    connect(gameSongList, &QListWidget::currentRowChanged, this, [this] { onGameSongRowClicked(); });

    auto* customLabel = new QLabel("Custom Music List", page);
    customLabel->setGeometry(8, 190, 300, 16);
    addOwnMusicButton = new QPushButton("Add", page);
    addOwnMusicButton->setObjectName("CustMusicListAdd");
    addOwnMusicButton->setToolTip("Add Music");
    addOwnMusicButton->setGeometry(465, 186, 54, 22);
    // In a QDialog, Enter presses an auto-default button; switching that off keeps Enter in
    // another control from opening the file dialog.
    addOwnMusicButton->setAutoDefault(false);
    connect(addOwnMusicButton, &QPushButton::clicked, this, &AudioSettingsPage::custMusicListAddClick);
    removeOwnMusicButton = new QPushButton("Delete", page);
    removeOwnMusicButton->setObjectName("CustMusicListDelete");
    removeOwnMusicButton->setToolTip("Delete Music");
    removeOwnMusicButton->setGeometry(523, 186, 54, 22);
    removeOwnMusicButton->setAutoDefault(false);
    removeOwnMusicButton->setEnabled(false);
    connect(removeOwnMusicButton, &QPushButton::clicked, this, &AudioSettingsPage::onRemoveOwnMusicClicked);
    ownMusicList = musicListWidget(page, "CustMusicListBox", "Custom Music List", 212);
    customLabel->setBuddy(ownMusicList);
    connect(ownMusicList, &QListWidget::itemClicked, this, [this] { onOwnMusicRowClicked(); });
    connect(ownMusicList, &QListWidget::currentRowChanged, this, [this] { onOwnMusicRowClicked(); });

    sampleMusicButton = new QPushButton("Sample Music", page);
    sampleMusicButton->setObjectName("SampleMusicButton");
    sampleMusicButton->setToolTip("Sample Selected Music");
    // A checkable button toggles before it emits clicked, so sampleMusicButtonClick already sees
    // the new state: checked means start, unchecked means stop.
    sampleMusicButton->setCheckable(true);
    sampleMusicButton->setEnabled(false);
    sampleMusicButton->setAutoDefault(false);
    sampleMusicButton->setGeometry(8, 323, 110, 25);
    connect(sampleMusicButton, &QPushButton::clicked, this, &AudioSettingsPage::sampleMusicButtonClick);
}

void AudioSettingsPage::load(const Settings& settings)
{
    // Both boxes must be filled before enableSoundCheckClick runs, because it goes on to
    // playMusicCheckClick and the two copy the boxes into m_settings. A box filled afterwards
    // would leave its old state there.
    playMusicCheck->setChecked(settings.music);
    enableSoundCheck->setChecked(settings.soundEffects);
    enableSoundCheckClick();
    {
        // valueChanged is silent when the value stays the same, for instance a stored 100 on a new
        // slider. Blocking it and calling musicVolumeChange once by hand brings label, settings
        // and music thread into line in either case.
        const QSignalBlocker blocker(musicVolumeSlider);
        musicVolumeSlider->setValue(settings.musicVolume);
    }
    musicVolumeChange();
    fillOwnMusicList();
    // The official list was built by the game folder field's change handler
    // at opening, from the same settings and lists.
}

void AudioSettingsPage::save(Settings& settings) const
{
    settings.soundEffects = enableSoundCheck->isChecked();
    settings.music = playMusicCheck->isChecked();
    // The slider's range of 0 to 100 fits the eight bits, so the cast loses nothing.
    settings.musicVolume = static_cast<std::uint8_t>(musicVolumeSlider->value());
}

// First link of a chain: the sound flag is written to m_settings, then playMusicCheckClick works
// out the state of the music controls from it. The music box is greyed with sound off but keeps
// its mark, so switching sound on again restores the earlier choice.
void AudioSettingsPage::enableSoundCheckClick()
{
    m_settings.soundEffects = enableSoundCheck->isChecked();
    playMusicCheck->setEnabled(enableSoundCheck->isChecked());
    soundEffectVolumeSlider->setEnabled(false);
    soundEffectVolumeLabel->setEnabled(soundEffectVolumeSlider->isEnabled());
    playMusicCheckClick();
}

void AudioSettingsPage::playMusicCheckClick()
{
    m_settings.music = playMusicCheck->isChecked();
    // Music may still be ticked under a cleared sound box, so both flags count: soundEffects false
    // with music true gives false, and the lists, the volume and Add are all greyed.
    const bool on = m_settings.soundEffects && m_settings.music;
    for (QWidget* control : std::initializer_list<QWidget*>{gameSongList, gameSongListLabel, musicVolumeSlider,
                                                            musicVolumeLabel, ownMusicList, addOwnMusicButton})
        control->setEnabled(on);
    // Deleting needs a row to delete as well.
    removeOwnMusicButton->setEnabled(on && rowSelected(ownMusicList));
    sampleMusicButton->setEnabled(sampleAllowed(gameSongList));
    emit actionDone();
}

// Looks at the flags in m_settings, not at the boxes, so a handler has to copy its box there
// before it asks, as playMusicCheckClick does.
bool AudioSettingsPage::sampleAllowed(const QListWidget* list) const
{
    return m_settings.soundEffects && m_settings.music && isMinecraftDirValid(m_settings.minecraftDir) &&
           rowSelected(list);
}

// Only the label and the accessible name follow the slider; neither this handler nor save puts the
// position into the settings.
void AudioSettingsPage::soundEffectVolumeChange()
{
    emit actionDone();
    soundEffectVolumeLabel->setText(QString("Sound Effect Volume (%1%): ").arg(soundEffectVolumeSlider->value()));
    soundEffectVolumeSlider->setAccessibleName(soundEffectVolumeLabel->text().trimmed());
}

void AudioSettingsPage::musicVolumeChange()
{
    emit actionDone();
    const int position = musicVolumeSlider->value();
    musicVolumeLabel->setText(QString("Music Volume (%1%): ").arg(position));
    // A screen reader reads the label's words with the slider.
    musicVolumeSlider->setAccessibleName(musicVolumeLabel->text().trimmed());
    // The settings hold the percentage, while the thread gets a fraction: position 45 is stored as
    // 45 and passed on as 0.45.
    m_settings.musicVolume = static_cast<std::uint8_t>(position);
    // At once, on the sample or the preview's music that plays now.
    if (m_musicThread)
        m_musicThread->setVolume(static_cast<float>(position) / 100.0f);
}

bool AudioSettingsPage::isMusicChecked(const std::string& name) const
{
    return isSongChecked(m_music.get(), name);
}

int AudioSettingsPage::findListRow(const QListWidget* list, const QString& name)
{
    // Compares the text shown, not the stored bytes, so name has to be in its display form.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void AudioSettingsPage::fillGameSongList()
{
    // Set anew at each fill, so that rows made without a valid folder cannot overwrite the stored
    // check marks in storeGameSongList. The marks themselves are read back from the music list, so
    // ticks made since the last store are lost here unless storeGameSongList ran first.
    listsGameSongs = isMinecraftDirValid(m_settings.minecraftDir);
    {
        // Clearing and filling would otherwise run the row handler on a half-built list. It is
        // called once by hand at the end, when the rows are complete and none is current.
        const QSignalBlocker blocker(gameSongList);
        gameSongList->clear();
        sampleMusicButton->setEnabled(false);
        for (const GameSong& song : gameSongs(m_settings.minecraftDir, m_settings.gameVersion)) {
            QListWidgetItem* row = addCheckedRow(gameSongList, song.name, isMusicChecked(song.name));
            row->setData(kSongPathRole, QByteArray::fromStdString(song.path));
        }
        gameSongList->setCurrentRow(-1);
    }
    onGameSongRowClicked();
}

void AudioSettingsPage::fillOwnMusicList()
{
    // Held for the whole function, so onOwnMusicRowClicked does not run; that is why both buttons
    // that depend on a selected row are disabled directly here.
    const QSignalBlocker blocker(ownMusicList);
    ownMusicList->clear();
    sampleMusicButton->setEnabled(false);
    // An empty slot ends the loop at once and leaves the list without rows.
    for (int i = 0; m_customMusic && i < m_customMusic->count(); ++i) {
        const CheckedListItem entry = m_customMusic->item(i);
        // A file that is gone is not shown, and so is dropped at the next store.
        if (!entry.fileName.empty() && fileExists(entry.fileName))
            addCheckedRow(ownMusicList, entry.fileName, entry.checked);
    }
    ownMusicList->setCurrentRow(-1);
    removeOwnMusicButton->setEnabled(false);
}

void AudioSettingsPage::storeGameSongList()
{
    // Until a game folder has listed its songs the rows say nothing about
    // them, and the stored check marks stay as they are.
    if (listsGameSongs)
        storeRows(gameSongList, m_music.get());
}

void AudioSettingsPage::storeOwnMusicList()
{
    // There is no guard like the official list's: fillOwnMusicList must have run before, or the
    // missing rows would empty the stored list.
    storeRows(ownMusicList, m_customMusic.get());
}

void AudioSettingsPage::onGameSongRowClicked()
{
    // While the preview shows, the button stays disabled, and sampleMusicButtonClick then returns
    // before it touches the music thread. Choosing a row therefore leaves the preview's music
    // alone.
    sampleMusicButton->setEnabled(sampleAllowed(gameSongList) && !(m_preview && m_preview->showing()));
    // setChecked does not emit clicked, so the handler is called directly below. With the button
    // up it empties the sample list, and the new row plays only after the next press.
    sampleMusicButton->setChecked(false);
    sampledRow = 1;
    sampleMusicButtonClick();
}

void AudioSettingsPage::onOwnMusicRowClicked()
{
    sampleMusicButton->setEnabled(sampleAllowed(ownMusicList) && !(m_preview && m_preview->showing()));
    sampleMusicButton->setChecked(false);
    sampledRow = 2;
    sampleMusicButtonClick();
    // playMusicCheckClick enables the list only with sound and music on, so its enabled state
    // stands in for both flags here.
    removeOwnMusicButton->setEnabled(ownMusicList->isEnabled() && rowSelected(ownMusicList));
}

void AudioSettingsPage::custMusicListAddClick()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), "OGG (*.ogg)");
    if (!chosen.isEmpty())
        addOwnMusic(chosen);
    // Emitted after a cancelled dialog too, when chosen is empty and nothing was added.
    emit actionDone();
}

// Changes the rows only; the custom list itself follows when storeOwnMusicList runs. The suffix is
// what follows the last dot, so "a.b.OGG" passes.
void AudioSettingsPage::addOwnMusic(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.suffix().compare("ogg", Qt::CaseInsensitive) != 0)
        return;
    // The absolute path makes a relative and a full spelling of one file meet in the duplicate
    // check.
    const QString fullPath = file.absoluteFilePath();
    if (findListRow(ownMusicList, fullPath) < 0)
        addCheckedRow(ownMusicList, QFile::encodeName(fullPath).toStdString(), true);
}

void AudioSettingsPage::onRemoveOwnMusicClicked()
{
    if (rowSelected(ownMusicList)) {
        const QSignalBlocker blocker(ownMusicList);
        // takeItem hands the row over to the caller, so it has to be deleted here.
        delete ownMusicList->takeItem(ownMusicList->currentRow());
        ownMusicList->setCurrentRow(-1);
        // The sample has to be cleared here: with no row left selected the button ends up
        // disabled, and sampleMusicButtonClick then returns without clearing anything.
        if (m_musicThread)
            m_musicThread->clearList(kSampleList);
    }
    // Stands in for the signals blocked above and greys Delete, since no row is current any more.
    onOwnMusicRowClicked();
    emit actionDone();
}

// Serves both the button and the row handlers. A press on the second official row, with sampledRow
// 1, adds that row's song path; a call with the button up adds nothing and so ends the sample.
void AudioSettingsPage::sampleMusicButtonClick()
{
    if (!sampleMusicButton->isEnabled() || !m_musicThread)
        return;
    // The old song goes first, the new one is added between the two setStopped calls, and the list
    // is selected once its content is final.
    m_musicThread->clearList(kSampleList);
    m_musicThread->setStopped(true);
    if (isMinecraftDirValid(m_settings.minecraftDir) && sampleMusicButton->isChecked()) {
        if (sampledRow == 1 && rowSelected(gameSongList))
            m_musicThread->addSong(rowBytes(gameSongList->currentItem(), kSongPathRole), kSampleList);
        else if (sampledRow == 2 && rowSelected(ownMusicList))
            m_musicThread->addSong(rowBytes(ownMusicList->currentItem()), kSampleList);
    }
    m_musicThread->setStopped(false);
    m_musicThread->selectList(kSampleList);
}

void AudioSettingsPage::stopSample()
{
    // Released before it is disabled, so that it does not come back pressed when previewClosed
    // enables it with no sample playing.
    sampleMusicButton->setChecked(false);
    sampleMusicButton->setEnabled(false);
    if (m_musicThread)
        m_musicThread->clearList(kSampleList);
}

void AudioSettingsPage::previewClosed()
{
    sampleMusicButton->setEnabled(sampleAllowed(gameSongList));
}

} // namespace lumbra::inline config
