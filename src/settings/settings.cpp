/*
 * Loads and saves the settings record, the texture switches and the scenes' option values through
 * an INI document, and the subtitle lines through a text file of their own. One key table,
 * visitSettingKeys, serves both directions: SettingsReader fills the fields it visits and
 * SettingsWriter puts them back. Loading runs from the file's bytes through loadIni to the reader.
 * Saving first loads the file as it stands, overwrites the known keys in that document and then
 * replaces the file whole. Subtitles are handled last, whatever became of the settings file.
 */
#include "settings/settings.h"

#include "diag/error_log.h"
#include "diag/write_failures.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "settings/setting_values.h"
#include "settings/text_encoding.h"

#include <SimpleIni.h>

namespace lumbra::inline settings {

namespace
{
// Longest string value read from the file, as the profile functions allowed.
constexpr std::size_t kMaxStringValue = 2047;

// Saving writes the first of these alone; the second is read when the first does not exist, or on
// request by loadDefaultSubtitles.
const char* const kSubtitleFile = "Subtitles.txt";
const char* const kDefaultSubtitleFile = "SubtitlesDef.txt";

// Every key of the settings file in the order it is read and written. The
// visitor sees each key once with its section, field and default (const fields when writing).
template <typename Options, typename Switches, typename Visitor>
void visitSettingKeys(Options& o, Switches& t, Visitor& v)
{
    // The last argument is what a missing key gives on loading, and it differs in places from the
    // member initialisers of Settings: stretchBg starts as false there but loads as true from an
    // empty file.
    v.integer("Main", "Mode", o.mode, 0);
    v.boolean("Main", "Quality", o.quality, false);
    v.boolean("Main", "IgnoreMouseMovement", o.ignoreMouseMovement, false);
    v.integer("Main", "BgColour", o.bgColour, 0);
    // This default is computed on each visit, when saving too, although the writer ignores it.
    v.string("Main", "MinecraftDir", o.minecraftDir, defaultGameFolder());
    v.string("Main", "GameVersion", o.gameVersion, "");
    v.boolean("Main", "StretchBg", o.stretchBg, true);
    v.boolean("Main", "EnableBackground", o.enableBackground, true);
    v.integer("Main", "Mode1BlockType", o.mode1BlockType, 2);
    v.integer("Main", "Mode2BlockType", o.mode2BlockType, 1);
    v.integer("Modes", "Angles[0]", o.angles[0], 0);
    v.integer("Modes", "Angles[1]", o.angles[1], 60);
    v.boolean("Modes", "MipMaps[0]", o.mipMaps[0], true);
    v.boolean("Modes", "MipMaps[1]", o.mipMaps[1], true);
    v.boolean("Modes", "MipMaps[2]", o.mipMaps[2], true);
    // The loop below runs to the field's size and indexes this table with it, so both arrays must
    // keep the same length.
    static const std::array<std::uint16_t, 6> kRandomDurationDefaults = {60, 60, 60, 60, 60, 60};
    for (std::size_t i = 0; i < o.randomDuration.size(); ++i)
        v.integer("Modes", "RandomDuration[" + std::to_string(i) + "]", o.randomDuration[i],
                  kRandomDurationDefaults[i]);
    v.integer("General", "ScrRandomDuration", o.scrRandomDuration, 0);
    v.decimal("Modes", "Scale[0]", o.scale[0], 1.0);
    v.decimal("Modes", "Scale[1]", o.scale[1], 1.0);
    v.integer("Mode1", "FallChance", o.fallChance, 5);
    v.integer("Mode1", "FallSpread", o.fallSpread, 100);
    v.integer("Mode1", "FallSpeed", o.fallSpeed, 700);
    v.integer("Mode1", "STColours[0]", o.stColours[0], 65535);
    v.integer("Mode1", "STColours[1]", o.stColours[1], 16191);
    v.boolean("Mode1", "STEnabled", o.stEnabled, true);
    v.integer("Mode1", "STDuration", o.stDuration, 10);
    v.boolean("Modes", "MenuBackground[0]", o.menuBackground[0], false);
    v.boolean("Modes", "MenuBackground[1]", o.menuBackground[1], true);
    v.boolean("General", "DesktopBackground", o.desktopBackground, false);
    v.boolean("General", "CloseOnFullScreen", o.closeOnFullScreen, true);
    v.boolean("General", "SoundEffects", o.soundEffects, true);
    v.boolean("General", "Music", o.music, true);
    v.integer("General", "MusicVolume", o.musicVolume, 100);
    v.string("General", "TexturePack", o.texturePack, "");
    // These two keys go through t, the texture switches, and not into the settings record.
    v.boolean("General", "OptimisedTextures", t.optimisedTextures, false);
    v.boolean("General", "SafeMipmaps", t.safeMipmaps, true);
    v.string("Modes", "MobName", o.mobName, "");
    v.boolean("General", "UseCustomSteveSkin", o.useCustomSteveSkin, false);
    v.string("General", "CustomSteveSkin", o.customSteveSkin, "");
    v.integer("General", "Samples", o.samples, -1);
}

// The scenes' options come after the keys above; a key keeps its place in a file that has it.
template <typename Values, typename Visitor>
void visitSceneOptions(std::span<const SceneOption> options, Values& values, Visitor& v)
{
    for (const SceneOption& option : options)
        v.option(option, values);
}

// Assigns each visited field either the value from the document or the default, so nothing the
// field held before remains. A null from GetValue means the key is absent; a key with nothing
// after its equals sign arrives as empty text. The document is held by reference and must outlive
// the reader.
class SettingsReader
{
public:
    explicit SettingsReader(const CSimpleIniA& ini) : m_ini(ini), m_separator(userDecimalSeparator()) {}

    // The text is parsed at 32 bits whatever the width of T, so unreadable text gives def, and
    // narrowing comes last.
    template <typename T>
    void integer(const char* section, const std::string& key, T& field, std::int32_t def)
    {
        const char* text = m_ini.GetValue(section, key.c_str(), nullptr);
        // Wider values wrap into the field, as the field's width allows (260 for an 8-bit field is 4).
        field = static_cast<T>(text ? parseSettingInteger(text, def) : def);
    }
    // Any number other than 0 is true, so "2" and "-1" both switch the field on. A word such as
    // "yes" is no number and gives def, which goes to the parser as 1 or 0.
    void boolean(const char* section, const std::string& key, bool& field, bool def)
    {
        const char* text = m_ini.GetValue(section, key.c_str(), nullptr);
        field = text ? parseSettingInteger(text, def ? 1 : 0) != 0 : def;
    }
    void decimal(const char* section, const std::string& key, double& field, double def)
    {
        const char* text = m_ini.GetValue(section, key.c_str(), nullptr);
        field = text ? parseSettingFloat(text, m_separator, def) : def;
    }
    // The default stands in for an absent key only; a key that is present but empty gives an empty
    // string.
    void string(const char* section, const std::string& key, std::string& field, const std::string& def)
    {
        const char* text = m_ini.GetValue(section, key.c_str(), nullptr);
        if (!text) {
            field = def;
            return;
        }
        std::string raw(text);
        // Valid UTF-8 is cut between characters. Other bytes are cut first and converted
        // afterwards, so there the limit counts the raw bytes and not the resulting text.
        field = isValidUtf8(raw) ? truncateUtf8(raw, kMaxStringValue)
                                 : textFromBytes(raw.substr(0, std::min(raw.size(), kMaxStringValue)));
    }
    void option(const SceneOption& option, SceneOptionValues& values)
    {
        const char* text = m_ini.GetValue(option.section, option.key, nullptr);
        // An absent key keeps the default as it is. With text present, kinds other than Decimal
        // take the integer path, where a default serving as the fallback loses its fraction.
        double value = option.defaultValue;
        if (text && option.kind == OptionKind::Decimal)
            value = parseSettingFloat(text, m_separator, option.defaultValue);
        else if (text)
            value = parseSettingInteger(text, static_cast<std::int32_t>(option.defaultValue));
        values.set(option, value);
    }

private:
    const CSimpleIniA& m_ini;
    std::string m_separator;
};

// Has the same method signatures as SettingsReader, so the key table can drive either. The
// defaults go unused: a field equal to its default is written as well, and a later change of that
// default does not alter what a saved file loads.
class SettingsWriter
{
public:
    explicit SettingsWriter(CSimpleIniA& ini) : m_ini(ini), m_separator(userDecimalSeparator()) {}

    template <typename T>
    void integer(const char* section, const std::string& key, const T& field, std::int32_t)
    {
        // One wide signed type covers the field types in use: an 8-bit 100 gives "100" and a
        // 32-bit -1 gives "-1", which the reader parses back.
        put(section, key, std::to_string(static_cast<long long>(field)));
    }
    void boolean(const char* section, const std::string& key, bool field, bool)
    {
        put(section, key, field ? "1" : "0");
    }
    void decimal(const char* section, const std::string& key, double field, double)
    {
        put(section, key, formatSettingFloat(field, m_separator));
    }
    void string(const char* section, const std::string& key, const std::string& field, const std::string&)
    {
        // A line break inside a value would end the line and could forge other keys.
        std::string value = field;
        // Each break character becomes one blank, so a CR LF pair leaves two and the length stays
        // the same.
        for (char& c : value)
            if (c == '\r' || c == '\n')
                c = ' ';
        put(section, key, value);
    }
    void option(const SceneOption& option, const SceneOptionValues& values)
    {
        const double value = values.value(option);
        switch (option.kind) {
        case OptionKind::Decimal:
            put(option.section, option.key, formatSettingFloat(value, m_separator));
            break;
        case OptionKind::Boolean:
            put(option.section, option.key, value != 0 ? "1" : "0");
            break;
        // Whole numbers lose any fraction towards zero, so 2.9 is written as "2".
        default:
            put(option.section, option.key, std::to_string(static_cast<long long>(value)));
        }
    }

private:
    void put(const char* section, const std::string& key, const std::string& value)
    {
        // SetValue replaces the value of a key the document already has and adds the section and
        // key otherwise, which is why saving over a loaded document keeps what it does not know.
        m_ini.SetValue(section, key.c_str(), value.c_str());
    }
    CSimpleIniA& m_ini;
    std::string m_separator;
};

// Missing is an ordinary state that passes without a report. Unreadable means that a file is there
// but its contents are unknown, so it is reported and keeps saveSettings from replacing that file.
enum class SettingsReadStatus { Missing, Unreadable, Read };

SettingsReadStatus readSettingsFile(const std::string& path, std::string& bytes)
{
    // Cleared first, so a missing file leaves empty bytes, which loadIni turns into an empty
    // document.
    bytes.clear();
    if (!fileExists(path))
        return SettingsReadStatus::Missing;
    return readWholeFile(path, bytes) == WholeFileStatus::Read ? SettingsReadStatus::Read : SettingsReadStatus::Unreadable;
}

std::string withoutByteOrderMark(std::string bytes)
{
    // With position 0, rfind tests the start of the text alone and does not search the rest.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    return bytes;
}

void loadIni(CSimpleIniA& ini, std::string bytes)
{
    // Values stay as raw bytes, because SettingsReader::string decides on the encoding of each
    // one. With multiple keys off, a repeated key keeps its last value. With spaces off, a later
    // Save writes "Mode=0" and not "Mode = 0".
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    bytes = withoutByteOrderMark(std::move(bytes));
    // The parser stops at a NUL byte; a blank keeps the rest of a damaged file.
    for (char& c : bytes)
        if (c == '\0')
            c = ' ';
    ini.LoadData(bytes.data(), bytes.size());
}

// One subtitle file of the data folder into lines; an unreadable one is reported.
SettingsReadStatus readSubtitleFile(const char* name, std::vector<std::string>& subtitles)
{
    // The list is assigned only after a successful read, so the other outcomes leave the caller's
    // lines alone. A file that exists but is empty counts as read and empties the list.
    const std::string path = dataReadPath(dataFolder() + name);
    std::string bytes;
    const SettingsReadStatus result = readSettingsFile(path, bytes);
    if (result == SettingsReadStatus::Unreadable)
        reportProblem("Unable to load: <" + path + ">", false);
    else if (result == SettingsReadStatus::Read)
        subtitles = splitLines(textFromBytes(withoutByteOrderMark(std::move(bytes))));
    return result;
}

void loadSubtitles(std::vector<std::string>& subtitles)
{
    // Only a missing file leads on to the next name. An unreadable "Subtitles.txt" ends the
    // search, so the default lines do not take the place of the user's own.
    for (const char* name : {kSubtitleFile, kDefaultSubtitleFile})
        if (readSubtitleFile(name, subtitles) != SettingsReadStatus::Missing)
            return;
}

void saveSubtitles(const std::vector<std::string>& subtitles, std::vector<FileWriteFailure>* failures)
{
    // The last line gets a break too, and splitLines takes that back to the same list: "a" and "b"
    // become "a\r\nb\r\n", which reads as two lines. An empty list writes an empty file, which
    // later loads as no lines and hides the defaults.
    std::string text;
    for (const auto& line : subtitles)
        text += line + "\r\n";
    const std::string path = dataWritePath(dataFolder() + kSubtitleFile);
    std::string reason;
    if (!writeFileAtomically(path, text, reason))
        reportWriteFailure({path, reason}, failures);
}
} // namespace

std::string dataFolder()
{
    // File names are appended to this directly, so it has to end with a separator.
    return installedDataFolder();
}

std::string settingsFilePath()
{
    return dataFolder() + "SSConfig.cfg";
}

void loadSettings(Settings& settings, TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions)
{
    CSimpleIniA ini;
    std::string bytes;
    const std::string path = dataReadPath(settingsFilePath());
    // Loading goes on after the report, so the fields are assigned whether or not the file could
    // be read.
    if (readSettingsFile(path, bytes) == SettingsReadStatus::Unreadable)
        reportProblem("Unable to load: <" + path + ">", false);
    loadIni(ini, std::move(bytes));
    SettingsReader reader(ini);
    visitSettingKeys(settings, textureSwitches, reader);
    visitSceneOptions(sceneOptions, settings.sceneValues, reader);
    loadSubtitles(settings.subtitles);
}

void saveSettings(const Settings& settings, const TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions, std::vector<FileWriteFailure>* failures)
{
    // A missing data folder is the user's copy (see dataWritePath), whose folders the write makes.
    // The user's copy is updated from what is read now: their file, else the installed defaults.
    const std::string path = dataWritePath(settingsFilePath());
    CSimpleIniA ini;
    std::string bytes;
    // A missing file does not stop the save: its empty bytes give an empty document, and the
    // writer fills in all the keys.
    if (readSettingsFile(dataReadPath(settingsFilePath()), bytes) == SettingsReadStatus::Unreadable) {
        // Replacing a file we cannot read would throw away everything else in it.
        if (failures)
            failures->push_back({path, "the existing file cannot be read"});
        else
            reportProblem("Unable to save: <" + path + "> (the existing file cannot be read)", false);
    } else {
        loadIni(ini, std::move(bytes));
        SettingsWriter writer(ini);
        visitSettingKeys(settings, textureSwitches, writer);
        visitSceneOptions(sceneOptions, settings.sceneValues, writer);
        std::string text;
        // This text is reported when Save itself fails, since the write that could supply its own
        // reason is then skipped.
        std::string reason = "the settings could not be prepared for writing";
        if (ini.Save(text) < 0 || !writeFileAtomically(path, text, reason))
            reportWriteFailure({path, reason}, failures);
    }
    // Runs even when the settings file was refused, so one call can add two entries to failures.
    saveSubtitles(settings.subtitles, failures);
}

bool loadDefaultSubtitles(std::vector<std::string>& lines)
{
    // An unreadable file gives false as well, but readSubtitleFile has then reported it, while a
    // missing one passes silently.
    return readSubtitleFile(kDefaultSubtitleFile, lines) == SettingsReadStatus::Read;
}

void resetSettings(Settings& settings)
{
    // These are the member initialisers, not the defaults of the key table: fallSpeed becomes 0
    // here and 700 only after loading a file without that key.
    settings = Settings{};
}

} // namespace lumbra::inline settings
