#pragma once
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumbra::inline assets {

class ArchiveStack;

// Side of a pack's icon in the list.
constexpr int kPackIconSize = 64;
// The list is built on the dialog's thread, so what it reads of each pack is
// bounded: descriptions ("pack.txt", "pack.mcmeta") of a line or two, and
// icons whose picture is no bigger than MaxPackIconSide on each side (others
// are never decoded; our icon stands in).
constexpr std::uint64_t kMaxPackDescriptionSize = 64 * 1024;
constexpr std::uint64_t kMaxPackIconFileSize = 8 * 1024 * 1024;
constexpr unsigned kMaxPackIconSide = 1024;

// The texture packs of a game folder as the settings dialog lists them, with
// their captions and icons. Row r stands for archive r of the archive file
// system: row 0 is the game's own archive, rows 1 and up the packs, mounted
// in the order listed and disabled until one is chosen.
class TexturePackList
{
public:
    explicit TexturePackList(ArchiveStack& zips) : m_zips(zips) {}

    // Unmounts every archive and forgets every row and icon.
    void clear();
    // Clear, then the game folder's archive as row 0 and every pack of the
    // folder after it. The old layout lists "texturepacks/*.zip"; today's
    // (see readGameLayout; gameVersion is the GameVersion setting) lists
    // the chosen version's jar and every zip and unpacked folder of
    // "resourcepacks/".
    void build(const std::string& gameFolder, const std::string& gameVersion);
    // Mounts and lists every "*.zip" file of folder, sorted by name ignoring case.
    void addTexturePacks(const std::string& folder);
    // Mounts and lists every zip and every folder of folder, sorted by name ignoring case.
    void addResourcePacks(const std::string& folder);

    // The bytes of "pack.txt" (archive index, else the data folder's) up to
    // the first zero byte; defaultText when there is none, it is empty, or it
    // is larger than MaxPackDescriptionSize (reported).
    std::string readPackText(std::int32_t index, const std::string& defaultText) const;
    // Adds the icon of archive index: its "pack.png", else the data folder's,
    // else a clear one. A "pack.png" that is no picture is reported and
    // replaced by the data folder's, as one too big for an icon is (without a
    // report). Index below -1: the data folder's alone.
    void loadPackIcon(std::int32_t index);
    // Adds the picture in stream as an icon of PackIconSize with alpha; a
    // clear icon when stream is null or empty. False, adding nothing, when
    // the bytes are no picture or one bigger than MaxPackIconSide, which sets
    // *tooLarge when given.
    bool addPackIcon(const std::string* stream, bool* tooLarge = nullptr);

    std::int32_t count() const { return static_cast<std::int32_t>(m_captions.size()); }
    // Captions as UTF-8, one per row: the first two lines of the pack's
    // description, or its file name.
    const std::vector<std::string>& rowCaptions() const { return m_captions; }
    // Icon k belongs to row k.
    const std::vector<QImage>& packIcons() const { return m_icons; }
    // The file (or folder) name, without its folder, of row's archive; empty
    // for a row that does not exist.
    std::string packFileName(std::int32_t row) const;
    // The pack row whose file name is name, else the first whose file name
    // equals name ignoring letter case; 0 (the game's own look) when none
    // does or name is empty.
    std::int32_t findPack(const std::string& name) const;
    // Enables the pack of row and disables every other pack; the game's
    // archive (row 0) is never disabled. A row of 0 or below (or none)
    // leaves every pack disabled.
    void enableOnly(std::int32_t row);

private:
    // Mounts path as the next archive (a place holder when it cannot be
    // read) and gives it a disabled row.
    void addPack(const std::string& path, bool modern);
    // The description in archive index's own "pack.mcmeta"; empty when it has none.
    std::string metaDescription(std::int32_t index) const;

    ArchiveStack& m_zips;
    std::vector<std::string> m_captions;
    std::vector<QImage> m_icons;
};

// The text of a "pack.mcmeta" file's "description": a plain string, or the
// "text" parts of a text component (object or array, with its "extra"
// parts), formatting codes ("§" and one character) removed. Empty when the
// file is no such JSON or has no description.
std::string packMetaDescription(const std::string& json);
// The same, but nothing when the file is no JSON object at all (damaged),
// which a file without a description is not.
std::optional<std::string> parsePackMeta(const std::string& json);

// An ARGB32 copy of picture rescaled smoothly to width x height (a palette
// picture's transparent colour becomes real transparency); null when it
// cannot be made.
QImage resizePng(const QImage& picture, int width, int height);

} // namespace lumbra::inline assets
