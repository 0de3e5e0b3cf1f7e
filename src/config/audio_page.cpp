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
constexpr int SampleList = 1;
// The row's song file when it differs from its text (the game's songs), as bytes.
constexpr int SongPathRole = Qt::UserRole;
// What the row stands for (a song's name or path) as the list stores it: the
// bytes of a file name, which need not be UTF-8, so the text shown may differ.
constexpr int RowBytesRole = Qt::UserRole + 1;

QListWidgetItem* AddCheckedRow(QListWidget* list, const std::string& bytes, bool checked)
{
    auto* item = new QListWidgetItem(QString::fromStdString(TextFromBytes(bytes)), list);
    item->setData(RowBytesRole, QByteArray::fromStdString(bytes));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

std::string RowBytes(const QListWidgetItem* item, int role = RowBytesRole)
{
    return item->data(role).toByteArray().toStdString();
}

bool RowSelected(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected();
}

// The rows in order, with their check marks, as the list's entries.
void StoreRows(const QListWidget* rows, TCheckedFileList* list)
{
    if (!list)
        return;
    list->Clear();
    for (int i = 0; i < rows->count(); ++i)
        list->Add(RowBytes(rows->item(i)), rows->item(i)->checkState() == Qt::Checked);
}

QListWidget* MusicListWidget(QWidget* page, const char* name, const QString& accessibleName, int top)
{
    auto* list = new QListWidget(page);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    makeSelectedRowCurrent(list);
    list->setGeometry(8, top, 569, 105);
    return list;
}
} // namespace

AudioSettingsPage::AudioSettingsPage(TOptions& settings, std::unique_ptr<TCheckedFileList>& music,
                                     std::unique_ptr<TCheckedFileList>& customMusic,
                                     TSoundThread* musicThread, TPreviewControl* preview)
    : Settings(settings), Music(music), CustomMusic(customMusic), MusicThread(musicThread), Preview(preview)
{
    QWidget* page = this;
    page->setObjectName("AudioSettingsPage");

    EnableSoundCheck = new QCheckBox("Enable Sound", page);
    EnableSoundCheck->setObjectName("EnableSoundCheck");
    EnableSoundCheck->setGeometry(8, 6, 200, 20);
    // Sound effects are not part of the saver; the box only shows the setting.
    EnableSoundCheck->setEnabled(false);
    connect(EnableSoundCheck, &QCheckBox::clicked, this, &AudioSettingsPage::EnableSoundCheckClick);
    PlayMusicCheck = new QCheckBox("Play Music", page);
    PlayMusicCheck->setObjectName("PlayMusicCheck");
    PlayMusicCheck->setGeometry(26, 28, 182, 20);
    connect(PlayMusicCheck, &QCheckBox::clicked, this, &AudioSettingsPage::PlayMusicCheckClick);

    SoundEffectVolumeLabel = new QLabel("Sound Effect Volume (100%):  ", page);
    SoundEffectVolumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SoundEffectVolumeLabel->setGeometry(216, 6, 210, 20);
    SoundEffectVolume = new QSlider(Qt::Horizontal, page);
    SoundEffectVolume->setObjectName("SoundEffectVolume");
    SoundEffectVolume->setRange(0, 100);
    SoundEffectVolume->setValue(100);
    SoundEffectVolume->setEnabled(false);
    SoundEffectVolume->setGeometry(432, 6, 145, 20);
    SoundEffectVolumeLabel->setBuddy(SoundEffectVolume);
    SoundEffectVolume->setAccessibleName("Sound Effect Volume (100%):");
    connect(SoundEffectVolume, &QSlider::valueChanged, this, &AudioSettingsPage::SoundEffectVolumeChange);

    MusicVolumeLabel = new QLabel("Music Volume (100%):  ", page);
    MusicVolumeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MusicVolumeLabel->setGeometry(216, 30, 210, 20);
    MusicVolume = new QSlider(Qt::Horizontal, page);
    MusicVolume->setObjectName("MusicVolume");
    MusicVolume->setRange(0, 100);
    MusicVolume->setValue(100);
    MusicVolume->setGeometry(432, 30, 145, 20);
    MusicVolumeLabel->setBuddy(MusicVolume);
    connect(MusicVolume, &QSlider::valueChanged, this, &AudioSettingsPage::MusicVolumeChange);

    MusicListLabel = new QLabel("Official Music List", page);
    MusicListLabel->setGeometry(8, 58, 300, 16);
    MusicListBox = MusicListWidget(page, "MusicListBox", "Official Music List", 76);
    MusicListLabel->setBuddy(MusicListBox);
    // A click on the current row counts as well: it stops the sample, as choosing another row does.
    connect(MusicListBox, &QListWidget::itemClicked, this, [this] { MusicListBoxClick(); });
    connect(MusicListBox, &QListWidget::currentRowChanged, this, [this] { MusicListBoxClick(); });

    auto* customLabel = new QLabel("Custom Music List", page);
    customLabel->setGeometry(8, 190, 300, 16);
    CustMusicListAdd = new QPushButton("Add", page);
    CustMusicListAdd->setObjectName("CustMusicListAdd");
    CustMusicListAdd->setToolTip("Add Music");
    CustMusicListAdd->setGeometry(465, 186, 54, 22);
    CustMusicListAdd->setAutoDefault(false);
    connect(CustMusicListAdd, &QPushButton::clicked, this, &AudioSettingsPage::CustMusicListAddClick);
    CustMusicListDelete = new QPushButton("Delete", page);
    CustMusicListDelete->setObjectName("CustMusicListDelete");
    CustMusicListDelete->setToolTip("Delete Music");
    CustMusicListDelete->setGeometry(523, 186, 54, 22);
    CustMusicListDelete->setAutoDefault(false);
    CustMusicListDelete->setEnabled(false);
    connect(CustMusicListDelete, &QPushButton::clicked, this, &AudioSettingsPage::CustMusicListDeleteClick);
    CustMusicListBox = MusicListWidget(page, "CustMusicListBox", "Custom Music List", 212);
    customLabel->setBuddy(CustMusicListBox);
    connect(CustMusicListBox, &QListWidget::itemClicked, this, [this] { CustMusicListBoxClick(); });
    connect(CustMusicListBox, &QListWidget::currentRowChanged, this, [this] { CustMusicListBoxClick(); });

    SampleMusicButton = new QPushButton("Sample Music", page);
    SampleMusicButton->setObjectName("SampleMusicButton");
    SampleMusicButton->setToolTip("Sample Selected Music");
    SampleMusicButton->setCheckable(true);
    SampleMusicButton->setEnabled(false);
    SampleMusicButton->setAutoDefault(false);
    SampleMusicButton->setGeometry(8, 323, 110, 25);
    connect(SampleMusicButton, &QPushButton::clicked, this, &AudioSettingsPage::SampleMusicButtonClick);
}

void AudioSettingsPage::load(const TOptions& settings)
{
    PlayMusicCheck->setChecked(settings.Music);
    EnableSoundCheck->setChecked(settings.SoundEffects);
    EnableSoundCheckClick();
    {
        const QSignalBlocker blocker(MusicVolume);
        MusicVolume->setValue(settings.MusicVolume);
    }
    MusicVolumeChange();
    BuildCustomMusicList();
    // The official list was built by the game folder field's change handler
    // at opening, from the same settings and lists.
}

void AudioSettingsPage::save(TOptions& settings) const
{
    settings.SoundEffects = EnableSoundCheck->isChecked();
    settings.Music = PlayMusicCheck->isChecked();
    settings.MusicVolume = static_cast<std::uint8_t>(MusicVolume->value());
}

void AudioSettingsPage::EnableSoundCheckClick()
{
    Settings.SoundEffects = EnableSoundCheck->isChecked();
    PlayMusicCheck->setEnabled(EnableSoundCheck->isChecked());
    SoundEffectVolume->setEnabled(false);
    SoundEffectVolumeLabel->setEnabled(SoundEffectVolume->isEnabled());
    PlayMusicCheckClick();
}

void AudioSettingsPage::PlayMusicCheckClick()
{
    Settings.Music = PlayMusicCheck->isChecked();
    const bool on = Settings.SoundEffects && Settings.Music;
    for (QWidget* control : std::initializer_list<QWidget*>{MusicListBox, MusicListLabel, MusicVolume,
                                                            MusicVolumeLabel, CustMusicListBox, CustMusicListAdd})
        control->setEnabled(on);
    // Deleting needs a row to delete as well.
    CustMusicListDelete->setEnabled(on && RowSelected(CustMusicListBox));
    SampleMusicButton->setEnabled(SampleAllowed(MusicListBox));
    emit actionDone();
}

bool AudioSettingsPage::SampleAllowed(const QListWidget* list) const
{
    return Settings.SoundEffects && Settings.Music && IsMinecraftDirValid(Settings.MinecraftDir) &&
           RowSelected(list);
}

void AudioSettingsPage::SoundEffectVolumeChange()
{
    emit actionDone();
    SoundEffectVolumeLabel->setText(QString("Sound Effect Volume (%1%): ").arg(SoundEffectVolume->value()));
    SoundEffectVolume->setAccessibleName(SoundEffectVolumeLabel->text().trimmed());
}

void AudioSettingsPage::MusicVolumeChange()
{
    emit actionDone();
    const int position = MusicVolume->value();
    MusicVolumeLabel->setText(QString("Music Volume (%1%): ").arg(position));
    // A screen reader reads the label's words with the slider.
    MusicVolume->setAccessibleName(MusicVolumeLabel->text().trimmed());
    Settings.MusicVolume = static_cast<std::uint8_t>(position);
    // At once, on the sample or the preview's music that plays now.
    if (MusicThread)
        MusicThread->SetVolume(static_cast<float>(position) / 100.0f);
}

bool AudioSettingsPage::IsMusicChecked(const std::string& name) const
{
    return IsSongChecked(Music.get(), name);
}

int AudioSettingsPage::FindListRow(const QListWidget* list, const QString& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void AudioSettingsPage::BuildMusicList()
{
    MusicRowsListGame = IsMinecraftDirValid(Settings.MinecraftDir);
    {
        const QSignalBlocker blocker(MusicListBox);
        MusicListBox->clear();
        SampleMusicButton->setEnabled(false);
        for (const TGameSong& song : GameSongs(Settings.MinecraftDir, Settings.GameVersion)) {
            QListWidgetItem* row = AddCheckedRow(MusicListBox, song.Name, IsMusicChecked(song.Name));
            row->setData(SongPathRole, QByteArray::fromStdString(song.Path));
        }
        MusicListBox->setCurrentRow(-1);
    }
    MusicListBoxClick();
}

void AudioSettingsPage::BuildCustomMusicList()
{
    const QSignalBlocker blocker(CustMusicListBox);
    CustMusicListBox->clear();
    SampleMusicButton->setEnabled(false);
    for (int i = 0; CustomMusic && i < CustomMusic->Count(); ++i) {
        const TCheckedFileListItem entry = CustomMusic->GetItem(i);
        // A file that is gone is not shown, and so is dropped at the next store.
        if (!entry.FileName.empty() && FileExists(entry.FileName))
            AddCheckedRow(CustMusicListBox, entry.FileName, entry.Checked);
    }
    CustMusicListBox->setCurrentRow(-1);
    CustMusicListDelete->setEnabled(false);
}

void AudioSettingsPage::StoreMusicList()
{
    // Until a game folder has listed its songs the rows say nothing about
    // them, and the stored check marks stay as they are.
    if (MusicRowsListGame)
        StoreRows(MusicListBox, Music.get());
}

void AudioSettingsPage::StoreCustomMusicList()
{
    StoreRows(CustMusicListBox, CustomMusic.get());
}

void AudioSettingsPage::MusicListBoxClick()
{
    SampleMusicButton->setEnabled(SampleAllowed(MusicListBox) && !(Preview && Preview->Showing()));
    SampleMusicButton->setChecked(false);
    SampleMusicTag = 1;
    SampleMusicButtonClick();
}

void AudioSettingsPage::CustMusicListBoxClick()
{
    SampleMusicButton->setEnabled(SampleAllowed(CustMusicListBox) && !(Preview && Preview->Showing()));
    SampleMusicButton->setChecked(false);
    SampleMusicTag = 2;
    SampleMusicButtonClick();
    CustMusicListDelete->setEnabled(CustMusicListBox->isEnabled() && RowSelected(CustMusicListBox));
}

void AudioSettingsPage::CustMusicListAddClick()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), "OGG (*.ogg)");
    if (!chosen.isEmpty())
        AddCustomMusic(chosen);
    emit actionDone();
}

void AudioSettingsPage::AddCustomMusic(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.suffix().compare("ogg", Qt::CaseInsensitive) != 0)
        return;
    const QString fullPath = file.absoluteFilePath();
    if (FindListRow(CustMusicListBox, fullPath) < 0)
        AddCheckedRow(CustMusicListBox, QFile::encodeName(fullPath).toStdString(), true);
}

void AudioSettingsPage::CustMusicListDeleteClick()
{
    if (RowSelected(CustMusicListBox)) {
        const QSignalBlocker blocker(CustMusicListBox);
        delete CustMusicListBox->takeItem(CustMusicListBox->currentRow());
        CustMusicListBox->setCurrentRow(-1);
        if (MusicThread)
            MusicThread->ClearList(SampleList);
    }
    CustMusicListBoxClick();
    emit actionDone();
}

void AudioSettingsPage::SampleMusicButtonClick()
{
    if (!SampleMusicButton->isEnabled() || !MusicThread)
        return;
    MusicThread->ClearList(SampleList);
    MusicThread->SetStopped(true);
    if (IsMinecraftDirValid(Settings.MinecraftDir) && SampleMusicButton->isChecked()) {
        if (SampleMusicTag == 1 && RowSelected(MusicListBox))
            MusicThread->AddSong(RowBytes(MusicListBox->currentItem(), SongPathRole), SampleList);
        else if (SampleMusicTag == 2 && RowSelected(CustMusicListBox))
            MusicThread->AddSong(RowBytes(CustMusicListBox->currentItem()), SampleList);
    }
    MusicThread->SetStopped(false);
    MusicThread->SelectList(SampleList);
}

void AudioSettingsPage::StopSample()
{
    SampleMusicButton->setChecked(false);
    SampleMusicButton->setEnabled(false);
    if (MusicThread)
        MusicThread->ClearList(SampleList);
}

void AudioSettingsPage::previewClosed()
{
    SampleMusicButton->setEnabled(SampleAllowed(MusicListBox));
}
