#include "assets/texture_pack_list.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "assets/archive_stack.h"
#include "diag/error_log.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "settings/text_encoding.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <filesystem>

namespace lumbra::inline assets {

namespace fs = std::filesystem;

namespace
{

enum class PackKind { Zip, ZipOrFolder };

// The names of a folder's packs, sorted ignoring case (capitals first where
// that ties), so that the list, and which of two names differing in case
// matches the setting, does not depend on the order the file system keeps.
std::vector<std::string> packNames(const std::string& folder, PackKind kind)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        const bool zip = it->is_regular_file(typeError) && sameTextAscii(fileExtension(name), ".zip");
        const bool unpacked = kind == PackKind::ZipOrFolder && it->is_directory(typeError);
        if (zip || unpacked)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = lowerCaseAscii(a);
        const std::string lowerB = lowerCaseAscii(b);
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    return names;
}

// What a row shows of a description: at most its first two lines, without
// blanks around them; fallback when nothing is left.
std::string shortCaption(const std::string& description, const std::string& fallback)
{
    const QString text = QString::fromStdString(description).trimmed();
    QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
    if (lines.size() > 2)
        lines = lines.mid(0, 2);
    const std::string caption = lines.join('\n').trimmed().toStdString();
    return caption.empty() ? fallback : caption;
}

void appendComponentText(const QJsonValue& value, QString& text)
{
    if (value.isString()) {
        text += value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue& part : value.toArray())
            appendComponentText(part, text);
    } else if (value.isObject()) {
        const QJsonObject component = value.toObject();
        appendComponentText(component.value("text"), text);
        appendComponentText(component.value("extra"), text);
    }
}

} // namespace

void TexturePackList::clear()
{
    m_zips.clear();
    m_captions.clear();
    m_icons.clear();
}

void TexturePackList::build(const std::string& gameFolder, const std::string& gameVersion)
{
    clear();
    m_zips.mountedGame = MountedGame{};
    const GameLayout layout = readGameLayout(gameFolder, gameVersion);
    // A missing jar of the old layout mounts as an archive that finds nothing.
    const bool jarRead = m_zips.mountKeepingPlace(layout.jarPath());
    m_zips.mountedGame = mountedGameOf(layout, jarRead);
    m_captions.push_back(shortCaption(textFromBytes(readPackText(0, "Default")), "Default"));
    loadPackIcon(0);
    if (layout.packsMayBeFolders())
        addResourcePacks(layout.packFolder());
    else
        addTexturePacks(layout.packFolder());
}

void TexturePackList::addTexturePacks(const std::string& folder)
{
    for (const std::string& name : packNames(folder, PackKind::Zip))
        addPack(withTrailingSlash(folder) + name, false);
}

void TexturePackList::addResourcePacks(const std::string& folder)
{
    for (const std::string& name : packNames(folder, PackKind::ZipOrFolder))
        addPack(withTrailingSlash(folder) + name, true);
}

void TexturePackList::addPack(const std::string& path, bool modern)
{
    // A pack that cannot be opened is reported by the mount and keeps its row.
    m_zips.mountKeepingPlace(path);
    const std::int32_t k = m_zips.count() - 1;
    m_zips.setDisabled(k, true);
    const MountedArchive zip = m_zips.mounted(k);
    const bool hasPackText = zip.archive && zip.archive->findEntry("pack.txt") >= 0;
    // Today's packs describe themselves in "pack.mcmeta"; "pack.txt" still wins.
    // A pack without words or picture is an ordinary one: its file name and
    // our icon stand in, and nothing is reported.
    const std::string description = modern && !hasPackText ? metaDescription(k) : std::string();
    const std::string packFile = fileName(path);
    m_captions.push_back(
        shortCaption(description.empty() ? textFromBytes(readPackText(k, packFile)) : description, packFile));
    loadPackIcon(k);
}

std::string TexturePackList::metaDescription(std::int32_t index) const
{
    std::string meta;
    if (m_zips.find("pack.mcmeta", index).archiveIndex != index ||
        !m_zips.readFile("pack.mcmeta", meta, index, kMaxPackDescriptionSize))
        return {};
    const std::optional<std::string> description = parsePackMeta(meta);
    if (!description) {
        const MountedArchive zip = m_zips.mounted(index);
        reportProblem("Damaged pack description, not a JSON object: <" + zip.fileName + ":pack.mcmeta>",
                      false);
        return {};
    }
    return *description;
}

std::string TexturePackList::readPackText(std::int32_t index, const std::string& defaultText) const
{
    std::string stream;
    if (!m_zips.readFile("pack.txt", stream, index, kMaxPackDescriptionSize) || stream.empty())
        return defaultText;
    return stream.substr(0, stream.find('\0'));
}

void TexturePackList::loadPackIcon(std::int32_t index)
{
    const EntryLocation where = m_zips.find("pack.png", index);
    std::string stream;
    if (!m_zips.readFile("pack.png", stream, index, kMaxPackIconFileSize)) {
        // Found in the pack but not read (reported there): our icon. Found nowhere: a clear one.
        if (where.archiveIndex >= 0)
            loadPackIcon(-2);
        else
            addPackIcon(nullptr);
        return;
    }
    if (stream.empty()) {
        if (index < 0)
            addPackIcon(nullptr);
        else
            loadPackIcon(-2);
        return;
    }
    bool tooLarge = false;
    if (addPackIcon(&stream, &tooLarge))
        return;
    // A picture too big for an icon is no fault of the pack; one that is no picture is.
    if (!tooLarge) {
        const MountedArchive zip = m_zips.mounted(where.archiveIndex);
        const std::string source = where.archiveIndex >= 0 ? zip.fileName + ":pack.png"
                                                           : withTrailingSlash(m_zips.folder()) + "pack.png";
        reportProblem("Unable to read: <" + source + ">", false);
    }
    // Our own icon stands in; when that is the one that failed, a clear one.
    if (where.archiveIndex >= 0)
        loadPackIcon(-2);
    else
        addPackIcon(nullptr);
}

bool TexturePackList::addPackIcon(const std::string* stream, bool* tooLarge)
{
    if (!stream || stream->empty()) {
        QImage clear(kPackIconSize, kPackIconSize, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        m_icons.push_back(clear);
        return true;
    }
    // The header is judged first: a picture beyond an icon's size is never decoded.
    const PictureBounds iconBounds{kMaxPackIconSide, std::uint64_t(kMaxPackIconSide) * kMaxPackIconSide};
    const QImage picture = decodeImage(*stream, tooLarge, iconBounds);
    if (picture.isNull())
        return false;
    // Every icon has its alpha channel (opaque where the picture had none).
    const QImage icon = picture.width() != kPackIconSize || picture.height() != kPackIconSize
                            ? resizePng(picture, kPackIconSize, kPackIconSize)
                            : picture.convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull())
        return false;
    m_icons.push_back(icon);
    return true;
}

std::string TexturePackList::packFileName(std::int32_t row) const
{
    if (row < 0 || row >= m_zips.count())
        return {};
    const MountedArchive zip = m_zips.mounted(row);
    return fileName(zip.fileName);
}

std::int32_t TexturePackList::findPack(const std::string& name) const
{
    if (name.empty())
        return 0;
    // "Pack.zip" and "pack.zip" are two packs here: the exact name wins, and
    // letter case is ignored only when no pack has it.
    for (std::int32_t k = 1; k < m_zips.count(); ++k)
        if (packFileName(k) == name)
            return k;
    for (std::int32_t k = 1; k < m_zips.count(); ++k)
        if (sameTextIgnoringCase(packFileName(k), name))
            return k;
    return 0;
}

void TexturePackList::enableOnly(std::int32_t row)
{
    for (std::int32_t k = 1; k < m_zips.count(); ++k)
        m_zips.setDisabled(k, k != row);
}

std::string packMetaDescription(const std::string& json)
{
    return parsePackMeta(json).value_or(std::string());
}

std::optional<std::string> parsePackMeta(const std::string& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue pack = document.object().value("pack");
    if (!pack.isObject())
        return {};
    QString text;
    appendComponentText(pack.toObject().value("description"), text);
    // "§" and the character after it choose a colour or style in the game.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(0x00A7)) {
            ++i;
            continue;
        }
        plain += text[i];
    }
    return plain.trimmed().toStdString();
}

QImage resizePng(const QImage& picture, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return {};
    // ARGB32 first: the scale keeps alpha only there.
    const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32)
                              .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.convertToFormat(QImage::Format_ARGB32);
}

} // namespace lumbra::inline assets
