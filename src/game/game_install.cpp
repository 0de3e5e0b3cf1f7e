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

namespace fs = std::filesystem;

namespace
{

// Launcher files are a few kilobytes; anything far bigger is not one of them.
constexpr std::uint64_t MaxDescriptionSize = 16 * 1024 * 1024;

enum class TJsonRead { Missing, Damaged, Read };

TJsonRead ReadJsonObject(const std::string& path, QJsonObject& object)
{
    if (!FileExists(path))
        return TJsonRead::Missing;
    std::string bytes;
    // Every look at the folder reads these files again: a damaged one is told once.
    if (ReadWholeFile(path, bytes, MaxDescriptionSize) != TWholeFileRead::Read) {
        addToErrorLogOnce("Unable to read: <" + path + ">");
        return TJsonRead::Damaged;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const std::string reason =
            error.error != QJsonParseError::NoError ? error.errorString().toStdString() : "not a JSON object";
        addToErrorLogOnce("Unable to read: <" + path + "> " + reason);
        return TJsonRead::Damaged;
    }
    object = document.object();
    return TJsonRead::Read;
}

std::string Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

struct TDescribedVersion {
    TGameVersion Version;
    std::string Parent; // "inheritsFrom"
};

// Version folders are named by their id; one that would climb out of
// "versions/" or hides is no version.
bool IsVersionId(const std::string& id)
{
    return !id.empty() && id.front() != '.' && id.find('/') == std::string::npos;
}

QDateTime ParseTime(const std::string& text)
{
    return QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
}

bool Newer(const TGameVersion& a, const TGameVersion& b)
{
    const QDateTime ta = ParseTime(a.ReleaseTime), tb = ParseTime(b.ReleaseTime);
    if (ta.isValid() != tb.isValid())
        return ta.isValid();
    if (ta != tb)
        return ta > tb;
    return a.Id > b.Id; // the same time: a stable choice
}

const TGameVersion* Named(const std::vector<TGameVersion>& versions, const std::string& id)
{
    if (id.empty())
        return nullptr;
    for (const TGameVersion& version : versions)
        if (version.Id == id)
            return &version;
    return nullptr;
}

} // namespace

bool HasInstalledVersion(const std::string& gameFolder)
{
    if (gameFolder.empty())
        return false;
    std::error_code ec;
    const std::string versions = WithTrailingSlash(gameFolder) + "versions/";
    fs::directory_iterator it(versions, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string id = it->path().filename().string();
        if (IsVersionId(id) && FileExists(versions + id + "/" + id + ".jar"))
            return true;
    }
    return false;
}

std::vector<TGameVersion> ListGameVersions(const std::string& gameFolder)
{
    std::map<std::string, TDescribedVersion> described;
    if (gameFolder.empty())
        return {};
    const std::string versions = WithTrailingSlash(gameFolder) + "versions/";
    std::error_code ec;
    fs::directory_iterator it(versions, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string id = it->path().filename().string();
        std::error_code typeError;
        if (!IsVersionId(id) || !fs::is_directory(it->path(), typeError))
            continue;
        const std::string folder = versions + id + "/";
        TDescribedVersion entry;
        entry.Version.Id = id;
        if (FileExists(folder + id + ".jar"))
            entry.Version.Jar = folder + id + ".jar";
        QJsonObject json;
        switch (ReadJsonObject(folder + id + ".json", json)) {
        case TJsonRead::Damaged: // the jar still serves, as when there is no description
        case TJsonRead::Missing:
            break;
        case TJsonRead::Read: {
            entry.Version.Type = Text(json, "type");
            entry.Version.ReleaseTime = Text(json, "releaseTime");
            // Versions before the "assetIndex" object named their index in "assets".
            const QJsonObject index = json.value(QLatin1String("assetIndex")).toObject();
            entry.Version.AssetIndexId =
                index.contains(QLatin1String("id")) ? Text(index, "id") : Text(json, "assets");
            entry.Parent = Text(json, "inheritsFrom");
            break;
        }
        }
        described.emplace(id, std::move(entry));
    }

    std::vector<TGameVersion> installed;
    for (auto& [id, entry] : described) {
        TGameVersion version = entry.Version;
        // Follows the parents up to the first jar; a loop of parents ends
        // once every version has been seen.
        std::string parent = entry.Parent;
        for (std::size_t hops = 0; !parent.empty() && hops < described.size(); ++hops) {
            auto found = described.find(parent);
            if (found == described.end())
                break;
            const TGameVersion& from = found->second.Version;
            if (version.Jar.empty())
                version.Jar = from.Jar;
            if (version.AssetIndexId.empty())
                version.AssetIndexId = from.AssetIndexId;
            if (!version.Jar.empty() && !version.AssetIndexId.empty())
                break;
            parent = found->second.Parent;
        }
        if (!version.Jar.empty())
            installed.push_back(std::move(version));
    }
    return installed;
}

bool ChooseGameVersion(const std::vector<TGameVersion>& versions, const std::string& wanted,
                       const std::string& launcherVersion, TGameVersion& chosen)
{
    for (const std::string& id : {wanted, launcherVersion})
        if (const TGameVersion* version = Named(versions, id)) {
            chosen = *version;
            return true;
        }
    const TGameVersion* best = nullptr;
    for (const TGameVersion& version : versions)
        if (version.Type == "release" && (!best || Newer(version, *best)))
            best = &version;
    if (!best)
        for (const TGameVersion& version : versions)
            if (!best || Newer(version, *best))
                best = &version;
    if (!best)
        return false;
    chosen = *best;
    return true;
}

std::string LauncherLastVersion(const std::string& gameFolder)
{
    QJsonObject json;
    if (gameFolder.empty() ||
        ReadJsonObject(WithTrailingSlash(gameFolder) + "launcher_profiles.json", json) != TJsonRead::Read)
        return {};
    const QJsonObject profiles = json.value(QLatin1String("profiles")).toObject();
    const QString selected = json.value(QLatin1String("selectedProfile")).toString();
    if (!selected.isEmpty() && profiles.contains(selected)) {
        const std::string id = Text(profiles.value(selected).toObject(), "lastVersionId");
        if (!id.empty())
            return id;
    }
    std::string newestId;
    QDateTime newest;
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        const QJsonObject profile = it.value().toObject();
        const std::string id = Text(profile, "lastVersionId");
        const QDateTime used = ParseTime(Text(profile, "lastUsed"));
        if (!id.empty() && (newestId.empty() || (used.isValid() && (!newest.isValid() || used > newest)))) {
            newestId = id;
            newest = used;
        }
    }
    if (!newestId.empty())
        return newestId;
    return Text(json, "lastVersionId");
}

bool FindGameVersion(const std::string& gameFolder, const std::string& wanted, TGameVersion& chosen)
{
    const std::vector<TGameVersion> versions = ListGameVersions(gameFolder);
    if (versions.empty())
        return false;
    return ChooseGameVersion(versions, wanted, LauncherLastVersion(gameFolder), chosen);
}
