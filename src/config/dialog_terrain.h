#pragma once
#include <QImage>

namespace lumbra::inline assets { class ArchiveStack; }

namespace lumbra::inline config {

// The dialog's copy of the terrain picture that the block icons and the
// block editor cut their tiles from: read on first use, and read again
// after a release (a new texture pack).
class DialogTerrain
{
public:
    // The picture comes from archives (null: the data folder's); they outlive this.
    explicit DialogTerrain(const ArchiveStack* archives) : m_archives(archives) {}
    // The game's terrain at 256 x 256; null when none is found.
    const QImage& picture();
    void release();

private:
    const ArchiveStack* m_archives;
    QImage m_picture;
    bool m_loaded = false;
};

} // namespace lumbra::inline config
