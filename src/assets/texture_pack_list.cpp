#include "assets/texture_pack_list.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "assets/zip_file_system.h"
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

namespace fs = std::filesystem;

namespace
{

enum class TPackKind { Zip, ZipOrFolder };

// The names of a folder's packs, sorted ignoring case (capitals first where
// that ties), so that the list, and which of two names differing in case
// matches the setting, does not depend on the order the file system keeps.
std::vector<std::string> PackNames(const std::string& folder, TPackKind kind)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        const bool zip = it->is_regular_file(typeError) && SameTextAscii(ExtractFileExt(name), ".zip");
        const bool unpacked = kind == TPackKind::ZipOrFolder && it->is_directory(typeError);
        if (zip || unpacked)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = LowerCaseAscii(a);
        const std::string lowerB = LowerCaseAscii(b);
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    return names;
}

// What a row shows of a description: at most its first two lines, without
// blanks around them; fallback when nothing is left.
std::string ShortCaption(const std::string& description, const std::string& fallback)
{
    const QString text = QString::fromStdString(description).trimmed();
    QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
    if (lines.size() > 2)
        lines = lines.mid(0, 2);
    const std::string caption = lines.join('\n').trimmed().toStdString();
    return caption.empty() ? fallback : caption;
}

void AppendComponentText(const QJsonValue& value, QString& text)
{
    if (value.isString()) {
        text += value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue& part : value.toArray())
            AppendComponentText(part, text);
    } else if (value.isObject()) {
        const QJsonObject component = value.toObject();
        AppendComponentText(component.value("text"), text);
        AppendComponentText(component.value("extra"), text);
    }
}

} // namespace

void TTexturePackList::Clear()
{
    Zips.Clear();
    Captions.clear();
    Icons.clear();
}

void TTexturePackList::Build(const std::string& gameFolder, const std::string& gameVersion)
{
    Clear();
    Zips.mountedGame = TMountedGame{};
    const GameLayout layout = ReadGameLayout(gameFolder, gameVersion);
    // A missing jar of the old layout mounts as an archive that finds nothing.
    const bool jarRead = Zips.AddArchiveKeepingPlace(layout.jarPath());
    Zips.mountedGame = MountedGameOf(layout, jarRead);
    Captions.push_back(ShortCaption(TextFromBytes(ReadPackText(0, "Default")), "Default"));
    LoadPackIcon(0);
    if (layout.packsMayBeFolders())
        AddResourcePacks(layout.packFolder());
    else
        AddTexturePacks(layout.packFolder());
}

void TTexturePackList::AddTexturePacks(const std::string& folder)
{
    for (const std::string& name : PackNames(folder, TPackKind::Zip))
        AddPack(WithTrailingSlash(folder) + name, false);
}

void TTexturePackList::AddResourcePacks(const std::string& folder)
{
    for (const std::string& name : PackNames(folder, TPackKind::ZipOrFolder))
        AddPack(WithTrailingSlash(folder) + name, true);
}

void TTexturePackList::AddPack(const std::string& path, bool modern)
{
    // A pack that cannot be opened is reported by the mount and keeps its row.
    Zips.AddArchiveKeepingPlace(path);
    const std::int32_t k = Zips.Count() - 1;
    Zips.SetDisabled(k, true);
    TMCZip zip;
    Zips.GetItem(k, zip);
    const bool hasPackText = zip.Archive && zip.Archive->FindEntry("pack.txt") >= 0;
    // Today's packs describe themselves in "pack.mcmeta"; "pack.txt" still wins.
    // A pack without words or picture is an ordinary one: its file name and
    // our icon stand in, and nothing is reported.
    const std::string description = modern && !hasPackText ? MetaDescription(k) : std::string();
    const std::string fileName = ExtractFileName(path);
    Captions.push_back(
        ShortCaption(description.empty() ? TextFromBytes(ReadPackText(k, fileName)) : description, fileName));
    LoadPackIcon(k);
}

std::string TTexturePackList::MetaDescription(std::int32_t index) const
{
    std::string meta;
    if (Zips.Find("pack.mcmeta", index).ArchiveIndex != index ||
        !Zips.ReadFile("pack.mcmeta", meta, index, MaxPackDescriptionSize))
        return {};
    const std::optional<std::string> description = parsePackMeta(meta);
    if (!description) {
        TMCZip zip;
        Zips.GetItem(index, zip);
        AddToErrorLog("Damaged pack description, not a JSON object: <" + zip.FileName + ":pack.mcmeta>",
                      false);
        return {};
    }
    return *description;
}

std::string TTexturePackList::ReadPackText(std::int32_t index, const std::string& defaultText) const
{
    std::string stream;
    if (!Zips.ReadFile("pack.txt", stream, index, MaxPackDescriptionSize) || stream.empty())
        return defaultText;
    return stream.substr(0, stream.find('\0'));
}

void TTexturePackList::LoadPackIcon(std::int32_t index)
{
    const TZipFileLocation where = Zips.Find("pack.png", index);
    std::string stream;
    if (!Zips.ReadFile("pack.png", stream, index, MaxPackIconFileSize)) {
        // Found in the pack but not read (reported there): our icon. Found nowhere: a clear one.
        if (where.ArchiveIndex >= 0)
            LoadPackIcon(-2);
        else
            AddPackIcon(nullptr);
        return;
    }
    if (stream.empty()) {
        if (index < 0)
            AddPackIcon(nullptr);
        else
            LoadPackIcon(-2);
        return;
    }
    bool tooLarge = false;
    if (AddPackIcon(&stream, &tooLarge))
        return;
    // A picture too big for an icon is no fault of the pack; one that is no picture is.
    if (!tooLarge) {
        TMCZip zip;
        Zips.GetItem(where.ArchiveIndex, zip);
        const std::string source = where.ArchiveIndex >= 0 ? zip.FileName + ":pack.png"
                                                           : WithTrailingSlash(Zips.GetFolder()) + "pack.png";
        AddToErrorLog("Unable to read: <" + source + ">", false);
    }
    // Our own icon stands in; when that is the one that failed, a clear one.
    if (where.ArchiveIndex >= 0)
        LoadPackIcon(-2);
    else
        AddPackIcon(nullptr);
}

bool TTexturePackList::AddPackIcon(const std::string* stream, bool* tooLarge)
{
    if (!stream || stream->empty()) {
        QImage clear(PackIconSize, PackIconSize, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        Icons.push_back(clear);
        return true;
    }
    // The header is judged first: a picture beyond an icon's size is never decoded.
    const PictureBounds iconBounds{MaxPackIconSide, std::uint64_t(MaxPackIconSide) * MaxPackIconSide};
    TBitmapPtr picture(DecodeImage(*stream, tooLarge, iconBounds));
    if (!picture)
        return false;
    if (FreeImage_GetWidth(picture.get()) != PackIconSize ||
        FreeImage_GetHeight(picture.get()) != PackIconSize)
        picture.reset(ResizePNG(picture.get(), PackIconSize, PackIconSize));
    // BitmapToQImage gives every picture its alpha channel (opaque where it had none).
    QImage icon = BitmapToQImage(picture.get());
    if (icon.isNull())
        return false;
    Icons.push_back(icon);
    return true;
}

std::string TTexturePackList::PackFileName(std::int32_t row) const
{
    if (row < 0 || row >= Zips.Count())
        return {};
    TMCZip zip;
    Zips.GetItem(row, zip);
    return ExtractFileName(zip.FileName);
}

std::int32_t TTexturePackList::FindPack(const std::string& name) const
{
    if (name.empty())
        return 0;
    // "Pack.zip" and "pack.zip" are two packs here: the exact name wins, and
    // letter case is ignored only when no pack has it.
    for (std::int32_t k = 1; k < Zips.Count(); ++k)
        if (PackFileName(k) == name)
            return k;
    for (std::int32_t k = 1; k < Zips.Count(); ++k)
        if (SameTextIgnoringCase(PackFileName(k), name))
            return k;
    return 0;
}

void TTexturePackList::EnableOnly(std::int32_t row)
{
    for (std::int32_t k = 1; k < Zips.Count(); ++k)
        Zips.SetDisabled(k, k != row);
}

std::string PackMetaDescription(const std::string& json)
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
    AppendComponentText(pack.toObject().value("description"), text);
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

FIBITMAP* ResizePNG(FIBITMAP* picture, int width, int height)
{
    if (!picture || width <= 0 || height <= 0)
        return nullptr;
    // 32 bits first: the rescale keeps alpha only there, and a palette
    // picture's transparent colour becomes real transparency.
    TBitmapPtr converted(FreeImage_ConvertTo32Bits(picture));
    if (!converted)
        return nullptr;
    TBitmapPtr scaled(FreeImage_Rescale(converted.get(), width, height, FILTER_LANCZOS3));
    if (!scaled)
        return nullptr;
    if (FreeImage_GetBPP(scaled.get()) != 32)
        return FreeImage_ConvertTo32Bits(scaled.get());
    return scaled.release();
}
