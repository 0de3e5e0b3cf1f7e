#include "game/game_install.h"

#include "diag/error_log.h"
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
    std::string parent; // "inheritsFrom"
};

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
        if (isVersionId(id) && fileExists(versions + id + "/" + id + ".jar"))
            return true;
    }
    return false;
}

std::vector<GameVersion> listGameVersions(const std::string& gameFolder)
{
    std::map<std::string, VersionDescription> described;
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
        if (fileExists(folder + id + ".jar"))
            entry.version.jar = folder + id + ".jar";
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
            break;
        }
        }
        described.emplace(id, std::move(entry));
    }

    std::vector<GameVersion> installed;
    for (auto& [id, entry] : described) {
        GameVersion version = entry.version;
        // Follows the parents up to the first jar; a loop of parents ends
        // once every version has been seen.
        std::string parent = entry.parent;
        for (std::size_t hops = 0; !parent.empty() && hops < described.size(); ++hops) {
            auto found = described.find(parent);
            if (found == described.end())
                break;
            const GameVersion& from = found->second.version;
            if (version.jar.empty())
                version.jar = from.jar;
            if (version.assetIndexId.empty())
                version.assetIndexId = from.assetIndexId;
            if (!version.jar.empty() && !version.assetIndexId.empty())
                break;
            parent = found->second.parent;
        }
        if (!version.jar.empty())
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
    const GameVersion* best = nullptr;
    for (const GameVersion& version : versions)
        if (version.type == "release" && (!best || newer(version, *best)))
            best = &version;
    if (!best)
        for (const GameVersion& version : versions)
            if (!best || newer(version, *best))
                best = &version;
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
        const std::string id = text(profiles.value(selected).toObject(), "lastVersionId");
        if (!id.empty())
            return id;
    }
    std::string newestId;
    QDateTime newest;
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        const QJsonObject profile = it.value().toObject();
        const std::string id = text(profile, "lastVersionId");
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
