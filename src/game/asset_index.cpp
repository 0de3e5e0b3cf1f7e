/*
 * Reads one of the game's asset indexes, a JSON file, and lists the songs whose files are present,
 * sorted by name. The stored files are named by hash, so a song's name can come only from the
 * index. Each entry passes through songName, then isHash, then a check that its file exists. A
 * missing index gives an empty list silently, while one that cannot be read or parsed is also
 * reported; a single bad entry costs only itself.
 */
#include "game/asset_index.h"

#include "diag/error_log.h"
#include "platform/app_paths.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace lumbra::inline game {

namespace
{

// Indexes list every sound and language file of a version: a few megabytes.
constexpr std::uint64_t kMaxIndexSize = 64 * 1024 * 1024;

// Exactly 40 lower-case hexadecimal digits. The hash becomes part of a path, so this also keeps
// slashes and dots out of it.
bool isHash(const std::string& hash)
{
    return hash.size() == 40 && std::all_of(hash.begin(), hash.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare stops at the end of a shorter text, which then simply does not match.
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWithOgg(const std::string& name)
{
    // The size test comes first so that the subtraction cannot wrap below zero; a bare ".ogg" is
    // refused.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
}

// The name as the music lists show it, or empty for anything but a song.
std::string songName(const std::string& indexName)
{
    std::string name = indexName;
    // At most one prefix is removed: "minecraft/sounds/music/a.ogg" becomes "music/a.ogg", which
    // is a song, while "minecraft/sounds/step/a.ogg" becomes "step/a.ogg" and is refused below.
    for (const char* prefix : {"minecraft/sounds/", "sounds/"})
        if (startsWith(name, prefix)) {
            name = name.substr(std::string(prefix).size());
            break;
        }
    if (!endsWithOgg(name))
        return {};
    for (const char* folder : {"music/", "newmusic/", "records/"})
        if (startsWith(name, folder))
            return name;
    return {};
}

} // namespace

std::vector<IndexedSong> readIndexedSongs(const std::string& gameFolder, const std::string& indexId)
{
    std::vector<IndexedSong> songs;
    // The id must be a plain file name; a slash would lead out of the indexes folder.
    if (gameFolder.empty() || indexId.empty() || indexId.find('/') != std::string::npos)
        return songs;
    const std::string assets = withTrailingSlash(gameFolder) + "assets/";
    const std::string path = assets + "indexes/" + indexId + ".json";
    if (!fileExists(path))
        return songs;
    std::string bytes;
    switch (readWholeFile(path, bytes, kMaxIndexSize)) {
    case WholeFileStatus::Read:
        break;
    case WholeFileStatus::TooLarge:
        reportProblem(
            "Unable to read: <" + path + "> (larger than " + std::to_string(kMaxIndexSize) + " bytes)", false);
        return songs;
    default:
        reportProblem("Unable to read: <" + path + "> (the file cannot be read)", false);
        return songs;
    }
    QJsonParseError error{};
    // fromRawData does not copy, so bytes must stay alive and unchanged while the parser runs.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        reportProblem("Unable to read: <" + path + "> " + error.errorString().toStdString(), false);
        return songs;
    }
    const QJsonValue objects = document.object().value(QLatin1String("objects"));
    if (!objects.isObject()) {
        reportProblem("Unable to read: <" + path + "> (no \"objects\" list of files)", false);
        return songs;
    }
    // Indexes marked "virtual" or "map_to_resources" were also copied elsewhere
    // by old launchers; the objects themselves are the same, so they are read
    // from the store alike.
    const QJsonObject all = objects.toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const std::string name = songName(it.key().toStdString());
        if (name.empty())
            continue;
        // Qt's conversions give empty values for a wrong type or a missing key, so a malformed
        // entry ends up as an empty hash and fails the next test.
        const std::string hash = it.value().toObject().value(QLatin1String("hash")).toString().toStdString();
        if (!isHash(hash)) {
            reportProblem("Unable to read: <" + path + "> (" + it.key().toStdString() + " has no hash)",
                          false);
            continue;
        }
        // Objects are stored in folders named by the first two digits: a hash beginning "bd" lies
        // in objects/bd/.
        const std::string object = assets + "objects/" + hash.substr(0, 2) + "/" + hash;
        if (fileExists(object))
            songs.push_back({name, object});
    }
    // The index is walked in the order of its full keys, which can differ from the order once
    // prefixes are removed.
    std::sort(songs.begin(), songs.end(),
              [](const IndexedSong& a, const IndexedSong& b) { return a.name < b.name; });
    return songs;
}

} // namespace lumbra::inline game
