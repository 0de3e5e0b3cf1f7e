#pragma once
#include <QStringList>
#include <vector>

namespace lumbra::inline config {

// The mode names as the dialog lists them: "Random", then the name of every
// scene that can be shown, in mode order ("[Removed]" is left out).
QStringList listedModeNames();

// The row of rows whose text is mode's name (ignoring case); 0 for a mode
// beyond the scene table or a name not listed.
int modeToTypeIndex(int mode, const QStringList& rows);
// The mode whose name is the text of row (ignoring case); 0 for a row
// outside the list or a text that names no mode.
int typeIndexToMode(int row, const QStringList& rows);

// The kinds of page the mode page control holds.
enum class ModePageKind {
    RandomScreens,
    RotatingCube,
    Logo,
    LogoAdvanced,
    RemovedMode,
    Creature,
    // Made from the table of options of the row's scene.
    SceneOptions,
};

// One page of the mode page control: the mode it belongs to, its tab's text
// and what it shows.
struct ModePageRow {
    int mode;
    const char* caption;
    ModePageKind kind;
};

// The mode pages in tab order: the pages made by hand, then a page of options
// for every scene that has options and no page of its own. A mode shows the
// rows that name it.
std::vector<ModePageRow> modePageRows();
// The tabs shown for mode, in tab order; none for a mode without pages.
std::vector<int> pagesOfMode(int mode);

} // namespace lumbra::inline config
