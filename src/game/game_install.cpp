#include "game/game_install.h"

#include "diag/error_log.h"
#include "game/picture_jar.h"
#include "platform/app_paths.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <filesystem>
#include <map>

namespace lumbra::inline game {

namespace fs = std::filesystem;

namespace
{

// Launcher files are a few kilobytes; anything far bigger is not one of them.
constexpr std::uint64_t kMaxDescriptionSize = 16 * 1024 * 1024;

enum class JsonReadStatus { Missing, Damaged, Read };

JsonReadStatus readJsonObject(const std::string& path, QJsonObject& object)
{
    if (!fileExists(path))
        return JsonReadStatus::Missing;
    std::string bytes;
    // Every look at the folder reads these files again: a damaged one is told once.
    if (readWholeFile(path, bytes, kMaxDescriptionSize) != WholeFileStatus::Read) {
        addToErrorLogOnce("Unable to read: <" + path + ">");
        return JsonReadStatus::Damaged;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const std::string reason =
            error.error != QJsonParseError::NoError ? error.errorString().toStdString() : "not a JSON object";
        addToErrorLogOnce("Unable to read: <" + path + "> " + reason);
        return JsonReadStatus::Damaged;
    }
    object = document.object();
    return JsonReadStatus::Read;
}

std::string text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

struct VersionDescription {
    GameVersion version;
    std::string parent;  // "inheritsFrom"
    std::string ownJar;  // versions/<jar>/<jar>.jar, <jar> being "jar" or the id
    bool loader = false; // inherits, or borrows another version's jar
};

using Descriptions = std::map<std::string, VersionDescription>;

// Version folders are named by their id; one that would climb out of
// "versions/" or hides is no version.
bool isVersionId(const std::string& id)
{
    return !id.empty() && id.front() != '.' && id.find('/') == std::string::npos;
}

QDateTime parseTime(const std::string& text)
{
    return QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
}

bool newer(const GameVersion& a, const GameVersion& b)
{
    const QDateTime ta = parseTime(a.releaseTime), tb = parseTime(b.releaseTime);
    if (ta.isValid() != tb.isValid())
        return ta.isValid();
    if (ta != tb)
        return ta > tb;
    return a.id > b.id; // the same time: a stable choice
}

// The chain of versions from id up its "inheritsFrom" parents, id first; it
// ends before a parent that is not installed. Empty, with a report, when the
// chain loops or runs too deep.
std::vector<const VersionDescription*> inheritanceChain(const Descriptions& described, const std::string& id)
{
    std::vector<const VersionDescription*> chain;
    std::string next = id;
    while (!next.empty()) {
        const auto found = described.find(next);
        if (found == described.end())
            break;
        for (const VersionDescription* seen : chain)
            if (seen->version.id == next) {
                addToErrorLogOnce("Unable to use game version " + id + ": its \"inheritsFrom\" chain loops at " +
                                  next);
                return {};
            }
        if (chain.size() > static_cast<std::size_t>(kMaxInheritDepth)) {
            addToErrorLogOnce("Unable to use game version " + id + ": it inherits through more than " +
                              std::to_string(kMaxInheritDepth) + " versions");
            return {};
        }
        chain.push_back(&found->second);
        next = found->second.parent;
    }
    return chain;
}

// The version as the saver uses it, with its pictures' jar and its asset
// index taken along its chain; false (reported) when no jar serves.
bool resolveVersion(const Descriptions& described, const VersionDescription& entry, GameVersion& resolved)
{
    const std::vector<const VersionDescription*> chain = inheritanceChain(described, entry.version.id);
    if (chain.empty())
        return false;
    resolved = entry.version;
    std::vector<std::string> jars;
    for (const VersionDescription* step : chain) {
        if (resolved.assetIndexId.empty())
            resolved.assetIndexId = step->version.assetIndexId;
        if (jarState(step->ownJar) == JarState::Present &&
            std::find(jars.begin(), jars.end(), step->ownJar) == jars.end())
            jars.push_back(step->ownJar);
    }
    if (entry.loader) {
        // Where the chain breaks off, the missing parent is still the version it runs on.
        const VersionDescription& root = *chain.back();
        resolved.runsOn = entry.parent.empty() ? fs::path(entry.ownJar).stem().string()
                          : root.parent.empty() ? root.version.id
                                                : root.parent;
    }
    if (jars.empty()) {
        const std::string why = entry.parent.empty()
                                    ? "its jar is missing or empty"
                                    : "no version it inherits from (" + entry.parent + ") has a jar";
        addToErrorLogOnce("Unable to use game version " + entry.version.id + ": " + why);
        return false;
    }
    // A lone jar needs no look inside: opening it when mounted tells what is wrong with it.
    resolved.jar = jars.front();
    if (jars.size() > 1)
        for (const std::string& jar : jars)
            if (isPictureJar(jar)) {
                resolved.jar = jar;
                break;
            }
    return true;
}

// The version a launcher profile plays: its "lastVersionId"; the launcher's
// own "latest-release" and "latest-snapshot" profiles may leave it out.
std::string profileVersion(const QJsonObject& profile)
{
    const std::string id = text(profile, "lastVersionId");
    if (!id.empty())
        return id;
    const std::string type = text(profile, "type");
    return type == "latest-release" || type == "latest-snapshot" ? type : std::string();
}

const GameVersion* named(const std::vector<GameVersion>& versions, const std::string& id)
{
    if (id.empty())
        return nullptr;
    for (const GameVersion& version : versions)
        if (version.id == id)
            return &version;
    return nullptr;
}

} // namespace

bool hasInstalledVersion(const std::string& gameFolder)
{
    if (gameFolder.empty())
        return false;
    std::error_code ec;
    const std::string versions = withTrailingSlash(gameFolder) + "versions/";
    fs::directory_iterator it(versions, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string id = it->path().filename().string();
        // A loader's empty placeholder is no game.
        if (isVersionId(id) && jarState(versions + id + "/" + id + ".jar") == JarState::Present)
            return true;
    }
    return false;
}

std::vector<GameVersion> listGameVersions(const std::string& gameFolder)
{
    Descriptions described;
    if (gameFolder.empty())
        return {};
    const std::string versions = withTrailingSlash(gameFolder) + "versions/";
    std::error_code ec;
    fs::directory_iterator it(versions, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string id = it->path().filename().string();
        std::error_code typeError;
        if (!isVersionId(id) || !fs::is_directory(it->path(), typeError))
            continue;
        const std::string folder = versions + id + "/";
        VersionDescription entry;
        entry.version.id = id;
        entry.ownJar = folder + id + ".jar";
        QJsonObject json;
        switch (readJsonObject(folder + id + ".json", json)) {
        case JsonReadStatus::Damaged: // the jar still serves, as when there is no description
        case JsonReadStatus::Missing:
            break;
        case JsonReadStatus::Read: {
            entry.version.type = text(json, "type");
            entry.version.releaseTime = text(json, "releaseTime");
            // Versions before the "assetIndex" object named their index in "assets".
            const QJsonObject index = json.value(QLatin1String("assetIndex")).toObject();
            entry.version.assetIndexId =
                index.contains(QLatin1String("id")) ? text(index, "id") : text(json, "assets");
            entry.parent = text(json, "inheritsFrom");
            // Older loaders borrow another version's jar by naming it; the
            // name becomes a path, so only a plain version name counts.
            const std::string jar = text(json, "jar");
            if (isVersionId(jar) && jar != id)
                entry.ownJar = versions + jar + "/" + jar + ".jar";
            entry.loader = !entry.parent.empty() || (isVersionId(jar) && jar != id);
            break;
        }
        }
        described.emplace(id, std::move(entry));
    }

    std::vector<GameVersion> installed;
    for (const auto& [id, entry] : described) {
        GameVersion version;
        if (resolveVersion(described, entry, version))
            installed.push_back(std::move(version));
    }
    return installed;
}

bool chooseGameVersion(const std::vector<GameVersion>& versions, const std::string& wanted,
                       const std::string& launcherVersion, GameVersion& chosen)
{
    for (const std::string& id : {wanted, launcherVersion})
        if (const GameVersion* version = named(versions, id)) {
            chosen = *version;
            return true;
        }
    // A loader's installer writes its install time as "releaseTime": among
    // the newest, only the game's own versions count.
    auto newest = [&versions](auto accepts) {
        const GameVersion* best = nullptr;
        for (const GameVersion& version : versions)
            if (accepts(version) && (!best || newer(version, *best)))
                best = &version;
        return best;
    };
    const GameVersion* best = nullptr;
    if (launcherVersion != "latest-snapshot")
        best = newest([](const GameVersion& v) { return v.runsOn.empty() && v.type == "release"; });
    if (!best)
        best = newest([](const GameVersion& v) { return v.runsOn.empty(); });
    if (!best)
        best = newest([](const GameVersion&) { return true; });
    if (!best)
        return false;
    chosen = *best;
    return true;
}

std::string launcherLastVersion(const std::string& gameFolder)
{
    QJsonObject json;
    if (gameFolder.empty() ||
        readJsonObject(withTrailingSlash(gameFolder) + "launcher_profiles.json", json) != JsonReadStatus::Read)
        return {};
    const QJsonObject profiles = json.value(QLatin1String("profiles")).toObject();
    const QString selected = json.value(QLatin1String("selectedProfile")).toString();
    if (!selected.isEmpty() && profiles.contains(selected)) {
        const std::string id = profileVersion(profiles.value(selected).toObject());
        if (!id.empty())
            return id;
    }
    std::string newestId;
    QDateTime newest;
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        const QJsonObject profile = it.value().toObject();
        const std::string id = profileVersion(profile);
        const QDateTime used = parseTime(text(profile, "lastUsed"));
        if (!id.empty() && (newestId.empty() || (used.isValid() && (!newest.isValid() || used > newest)))) {
            newestId = id;
            newest = used;
        }
    }
    if (!newestId.empty())
        return newestId;
    return text(json, "lastVersionId");
}

bool findGameVersion(const std::string& gameFolder, const std::string& wanted, GameVersion& chosen)
{
    const std::vector<GameVersion> versions = listGameVersions(gameFolder);
    if (versions.empty())
        return false;
    return chooseGameVersion(versions, wanted, launcherLastVersion(gameFolder), chosen);
}

} // namespace lumbra::inline game
