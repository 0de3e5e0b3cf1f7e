#pragma once
#include <QStringList>
#include <array>
#include <vector>

// The mode names as the dialog lists them: "Random", then the name of every
// scene that can be shown, in mode order ("[Removed]" is left out).
QStringList ListedModeNames();

// The row of rows whose text is mode's name (ignoring case); 0 for a mode
// beyond the scene table or a name not listed.
int ModeToTypeIndex(int mode, const QStringList& rows);
// The mode whose name is the text of row (ignoring case); 0 for a row
// outside the list or a text that names no mode.
int TypeIndexToMode(int row, const QStringList& rows);

// The pages of the mode page control that belong to each mode 0 to 6.
extern const std::array<std::vector<int>, 7> ModePageSets;
// The pages shown for mode: its set, or none for a mode outside 0 to 6.
std::vector<int> PagesOfMode(int mode);
