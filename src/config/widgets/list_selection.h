#pragma once

class QListWidget;

namespace lumbra::inline config {

// A screen reader chooses a row by selecting it, which does not make it the
// current row that the list's handlers follow. After this, whichever row gets
// selected also becomes current, so a screen reader's choice acts as a click
// or an arrow key does.
void makeSelectedRowCurrent(QListWidget* list);

} // namespace lumbra::inline config
