#include "settings/settings.h"

#include "diag/error_log.h"
#include "diag/write_failures.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "settings/setting_values.h"
#include "settings/text_encoding.h"

#include <SimpleIni.h>

namespace
{
// Longest string value read from the file, as the profile functions allowed.
constexpr std::size_t MaxStringValue = 2047;

const char* const SubtitleFile = "Subtitles.txt";
const char* const DefaultSubtitleFile = "SubtitlesDef.txt";

// Every key of the settings file in the order it is read and written. The
// visitor sees each key once with its section, field and default (const fields when writing).
template <typename Options, typename Switches, typename Visitor>
void VisitSettingKeys(Options& o, Switches& t, Visitor& v)
{
    v.Integer("Main", "Mode", o.Mode, 0);
    v.Boolean("Main", "Quality", o.Quality, false);
    v.Boolean("Main", "IgnoreMouseMovement", o.IgnoreMouseMovement, false);
    v.Integer("Main", "BgColour", o.BgColour, 0);
    v.String("Main", "MinecraftDir", o.MinecraftDir, DefaultMinecraftDir());
    v.String("Main", "GameVersion", o.GameVersion, "");
    v.Boolean("Main", "StretchBg", o.StretchBg, true);
    v.Boolean("Main", "EnableBackground", o.EnableBackground, true);
    v.Integer("Main", "Mode1BlockType", o.Mode1BlockType, 2);
    v.Integer("Main", "Mode2BlockType", o.Mode2BlockType, 1);
    v.Integer("Modes", "Angles[0]", o.Angles[0], 0);
    v.Integer("Modes", "Angles[1]", o.Angles[1], 60);
    v.Boolean("Modes", "MipMaps[0]", o.MipMaps[0], true);
    v.Boolean("Modes", "MipMaps[1]", o.MipMaps[1], true);
    v.Boolean("Modes", "MipMaps[2]", o.MipMaps[2], true);
    static const std::array<std::uint16_t, 6> randomDurationDefaults = {60, 60, 60, 60, 60, 60};
    for (std::size_t i = 0; i < o.RandomDuration.size(); ++i)
        v.Integer("Modes", "RandomDuration[" + std::to_string(i) + "]", o.RandomDuration[i],
                  randomDurationDefaults[i]);
    v.Integer("General", "ScrRandomDuration", o.ScrRandomDuration, 0);
    v.Float("Modes", "Scale[0]", o.Scale[0], 1.0);
    v.Float("Modes", "Scale[1]", o.Scale[1], 1.0);
    v.Integer("Mode1", "FallChance", o.FallChance, 5);
    v.Integer("Mode1", "FallSpread", o.FallSpread, 100);
    v.Integer("Mode1", "FallSpeed", o.FallSpeed, 700);
    v.Integer("Mode1", "STColours[0]", o.STColours[0], 65535);
    v.Integer("Mode1", "STColours[1]", o.STColours[1], 16191);
    v.Boolean("Mode1", "STEnabled", o.STEnabled, true);
    v.Integer("Mode1", "STDuration", o.STDuration, 10);
    v.Boolean("Modes", "MenuBackground[0]", o.MenuBackground[0], false);
    v.Boolean("Modes", "MenuBackground[1]", o.MenuBackground[1], true);
    v.Boolean("General", "DesktopBackground", o.DesktopBackground, false);
    v.Boolean("General", "CloseOnFullScreen", o.CloseOnFullScreen, true);
    v.Boolean("General", "SoundEffects", o.SoundEffects, true);
    v.Boolean("General", "Music", o.Music, true);
    v.Integer("General", "MusicVolume", o.MusicVolume, 100);
    v.String("General", "TexturePack", o.TexturePack, "");
    v.Boolean("General", "OptimisedTextures", t.optimisedTextures, false);
    v.Boolean("General", "SafeMipmaps", t.safeMipmaps, true);
    v.String("Modes", "MobName", o.MobName, "");
    v.Boolean("General", "UseCustomSteveSkin", o.UseCustomSteveSkin, false);
    v.String("General", "CustomSteveSkin", o.CustomSteveSkin, "");
    v.Integer("General", "Samples", o.Samples, -1);
}

// The scenes' options come after the keys above; a key keeps its place in a file that has it.
template <typename Values, typename Visitor>
void VisitSceneOptions(std::span<const SceneOption> options, Values& values, Visitor& v)
{
    for (const SceneOption& option : options)
        v.Option(option, values);
}

class TSettingsReader
{
public:
    explicit TSettingsReader(const CSimpleIniA& ini) : Ini(ini), Separator(UserDecimalSeparator()) {}

    template <typename T>
    void Integer(const char* section, const std::string& key, T& field, std::int32_t def)
    {
        const char* text = Ini.GetValue(section, key.c_str(), nullptr);
        // Wider values wrap into the field, as the field's width allows (260 for an 8-bit field is 4).
        field = static_cast<T>(text ? ParseSettingInteger(text, def) : def);
    }
    void Boolean(const char* section, const std::string& key, bool& field, bool def)
    {
        const char* text = Ini.GetValue(section, key.c_str(), nullptr);
        field = text ? ParseSettingInteger(text, def ? 1 : 0) != 0 : def;
    }
    void Float(const char* section, const std::string& key, double& field, double def)
    {
        const char* text = Ini.GetValue(section, key.c_str(), nullptr);
        field = text ? ParseSettingFloat(text, Separator, def) : def;
    }
    void String(const char* section, const std::string& key, std::string& field, const std::string& def)
    {
        const char* text = Ini.GetValue(section, key.c_str(), nullptr);
        if (!text) {
            field = def;
            return;
        }
        std::string raw(text);
        field = IsValidUtf8(raw) ? TruncateUtf8(raw, MaxStringValue)
                                 : TextFromBytes(raw.substr(0, std::min(raw.size(), MaxStringValue)));
    }
    void Option(const SceneOption& option, SceneOptionValues& values)
    {
        const char* text = Ini.GetValue(option.section, option.key, nullptr);
        double value = option.defaultValue;
        if (text && option.kind == OptionKind::Decimal)
            value = ParseSettingFloat(text, Separator, option.defaultValue);
        else if (text)
            value = ParseSettingInteger(text, static_cast<std::int32_t>(option.defaultValue));
        values.set(option, value);
    }

private:
    const CSimpleIniA& Ini;
    std::string Separator;
};

class TSettingsWriter
{
public:
    explicit TSettingsWriter(CSimpleIniA& ini) : Ini(ini), Separator(UserDecimalSeparator()) {}

    template <typename T>
    void Integer(const char* section, const std::string& key, const T& field, std::int32_t)
    {
        Put(section, key, std::to_string(static_cast<long long>(field)));
    }
    void Boolean(const char* section, const std::string& key, bool field, bool)
    {
        Put(section, key, field ? "1" : "0");
    }
    void Float(const char* section, const std::string& key, double field, double)
    {
        Put(section, key, FormatSettingFloat(field, Separator));
    }
    void String(const char* section, const std::string& key, const std::string& field, const std::string&)
    {
        // A line break inside a value would end the line and could forge other keys.
        std::string value = field;
        for (char& c : value)
            if (c == '\r' || c == '\n')
                c = ' ';
        Put(section, key, value);
    }
    void Option(const SceneOption& option, const SceneOptionValues& values)
    {
        const double value = values.value(option);
        switch (option.kind) {
        case OptionKind::Decimal:
            Put(option.section, option.key, FormatSettingFloat(value, Separator));
            break;
        case OptionKind::Boolean:
            Put(option.section, option.key, value != 0 ? "1" : "0");
            break;
        default:
            Put(option.section, option.key, std::to_string(static_cast<long long>(value)));
        }
    }

private:
    void Put(const char* section, const std::string& key, const std::string& value)
    {
        Ini.SetValue(section, key.c_str(), value.c_str());
    }
    CSimpleIniA& Ini;
    std::string Separator;
};

enum class TReadResult { Missing, Unreadable, Read };

TReadResult ReadSettingsFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    if (!FileExists(path))
        return TReadResult::Missing;
    return ReadWholeFile(path, bytes) == TWholeFileRead::Read ? TReadResult::Read : TReadResult::Unreadable;
}

std::string WithoutByteOrderMark(std::string bytes)
{
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    return bytes;
}

void LoadIni(CSimpleIniA& ini, std::string bytes)
{
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    bytes = WithoutByteOrderMark(std::move(bytes));
    // The parser stops at a NUL byte; a blank keeps the rest of a damaged file.
    for (char& c : bytes)
        if (c == '\0')
            c = ' ';
    ini.LoadData(bytes.data(), bytes.size());
}

// One subtitle file of the data folder into lines; an unreadable one is reported.
TReadResult ReadSubtitleFile(const char* name, std::vector<std::string>& subtitles)
{
    const std::string path = DataReadPath(DataFolder() + name);
    std::string bytes;
    const TReadResult result = ReadSettingsFile(path, bytes);
    if (result == TReadResult::Unreadable)
        AddToErrorLog("Unable to load: <" + path + ">", false);
    else if (result == TReadResult::Read)
        subtitles = SplitLines(TextFromBytes(WithoutByteOrderMark(std::move(bytes))));
    return result;
}

void LoadSubtitles(std::vector<std::string>& subtitles)
{
    for (const char* name : {SubtitleFile, DefaultSubtitleFile})
        if (ReadSubtitleFile(name, subtitles) != TReadResult::Missing)
            return;
}

void SaveSubtitles(const std::vector<std::string>& subtitles, std::vector<FileWriteFailure>* failures)
{
    std::string text;
    for (const auto& line : subtitles)
        text += line + "\r\n";
    const std::string path = DataWritePath(DataFolder() + SubtitleFile);
    std::string reason;
    if (!WriteFileAtomically(path, text, reason))
        reportWriteFailure({path, reason}, failures);
}
} // namespace

std::string DataFolder()
{
    return AppDataFolder();
}

std::string SettingsFilePath()
{
    return DataFolder() + "SSConfig.cfg";
}

void LoadSettings(TOptions& settings, TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions)
{
    CSimpleIniA ini;
    std::string bytes;
    const std::string path = DataReadPath(SettingsFilePath());
    if (ReadSettingsFile(path, bytes) == TReadResult::Unreadable)
        AddToErrorLog("Unable to load: <" + path + ">", false);
    LoadIni(ini, std::move(bytes));
    TSettingsReader reader(ini);
    VisitSettingKeys(settings, textureSwitches, reader);
    VisitSceneOptions(sceneOptions, settings.SceneValues, reader);
    LoadSubtitles(settings.Subtitles);
}

void SaveSettings(const TOptions& settings, const TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions, std::vector<FileWriteFailure>* failures)
{
    // A missing data folder is the user's copy (see DataWritePath), whose folders the write makes.
    // The user's copy is updated from what is read now: their file, else the installed defaults.
    const std::string path = DataWritePath(SettingsFilePath());
    CSimpleIniA ini;
    std::string bytes;
    if (ReadSettingsFile(DataReadPath(SettingsFilePath()), bytes) == TReadResult::Unreadable) {
        // Replacing a file we cannot read would throw away everything else in it.
        if (failures)
            failures->push_back({path, "the existing file cannot be read"});
        else
            AddToErrorLog("Unable to save: <" + path + "> (the existing file cannot be read)", false);
    } else {
        LoadIni(ini, std::move(bytes));
        TSettingsWriter writer(ini);
        VisitSettingKeys(settings, textureSwitches, writer);
        VisitSceneOptions(sceneOptions, settings.SceneValues, writer);
        std::string text;
        std::string reason = "the settings could not be prepared for writing";
        if (ini.Save(text) < 0 || !WriteFileAtomically(path, text, reason))
            reportWriteFailure({path, reason}, failures);
    }
    SaveSubtitles(settings.Subtitles, failures);
}

bool LoadDefaultSubtitles(std::vector<std::string>& lines)
{
    return ReadSubtitleFile(DefaultSubtitleFile, lines) == TReadResult::Read;
}

void ResetSettings(TOptions& settings)
{
    settings = TOptions{};
}
