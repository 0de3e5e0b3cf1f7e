#include "assets/texture_pack_list.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "assets/zip_file_system.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "settings/game_install.h"
#include "settings/text_encoding.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    MountedGame = TMountedGame{};
    const std::string folder = WithTrailingSlash(gameFolder);
    TGameVersion version;
    const bool modern = UsesVersionLayout(folder, gameVersion, version);
    // A missing jar of the old layout mounts as an archive that finds nothing.
    const bool jarRead = Zips.AddArchiveKeepingPlace(modern ? version.Jar : folder + "bin/minecraft.jar");
    if (modern && jarRead) {
        MountedGame.Modern = true;
        MountedGame.Version = version;
    }
    Captions.push_back(TextFromBytes(ReadPackText(0, "Default")));
    LoadPackIcon(0);
    if (modern)
        AddResourcePacks(folder + "resourcepacks/");
    else
        AddTexturePacks(folder + "texturepacks/");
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
    const bool readable = Zips.AddArchiveKeepingPlace(path);
    const std::int32_t k = Zips.Count() - 1;
    Zips.SetDisabled(k, true);
    TMCZip zip;
    Zips.GetItem(k, zip);
    const bool hasPackText = zip.Archive && zip.Archive->FindEntry("pack.txt") >= 0;
    // Today's packs describe themselves in "pack.mcmeta"; "pack.txt" still wins.
    const std::string description = modern && !hasPackText ? MetaDescription(k) : std::string();
    if (readable) {
        // A pack that cannot be opened is reported already; one that opens
        // but lacks its description or picture is reported here, since the
        // player will wonder why its row looks plain.
        if (!hasPackText && description.empty())
            AddToErrorLog("Texture pack has no " + std::string(modern ? "description" : "pack.txt") + ": <" +
                              path + ">",
                          false);
        if (zip.Archive->FindEntry("pack.png") < 0)
            AddToErrorLog("Texture pack has no pack.png: <" + path + ">", false);
    }
    Captions.push_back(description.empty() ? TextFromBytes(ReadPackText(k, ExtractFileName(path)))
                                           : description);
    LoadPackIcon(k);
}

std::string TTexturePackList::MetaDescription(std::int32_t index) const
{
    std::string meta;
    if (Zips.Find("pack.mcmeta", index).ArchiveIndex != index || !Zips.ReadFile("pack.mcmeta", meta, index))
        return {};
    return PackMetaDescription(meta);
}

std::string TTexturePackList::ReadPackText(std::int32_t index, const std::string& defaultText) const
{
    std::string stream;
    if (!Zips.ReadFile("pack.txt", stream, index) || stream.empty())
        return defaultText;
    return stream.substr(0, stream.find('\0'));
}

void TTexturePackList::LoadPackIcon(std::int32_t index)
{
    std::string stream;
    if (!Zips.ReadFile("pack.png", stream, index)) {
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
    if (AddPackIcon(&stream))
        return;
    const TZipFileLocation where = Zips.Find("pack.png", index);
    TMCZip zip;
    Zips.GetItem(where.ArchiveIndex, zip);
    const std::string source = where.ArchiveIndex >= 0 ? zip.FileName + ":pack.png"
                                                       : WithTrailingSlash(Zips.GetFolder()) + "pack.png";
    AddToErrorLog("Unable to read: <" + source + ">", false);
    // Our own icon stands in; when that is the one that failed, a clear one.
    if (where.ArchiveIndex >= 0)
        LoadPackIcon(-2);
    else
        AddPackIcon(nullptr);
}

bool TTexturePackList::AddPackIcon(const std::string* stream)
{
    if (!stream || stream->empty()) {
        QImage clear(PackIconSize, PackIconSize, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        Icons.push_back(clear);
        return true;
    }
    TBitmapPtr picture(DecodeImage(*stream));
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
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (!document.isObject())
        return {};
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
