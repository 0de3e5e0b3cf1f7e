#pragma once
#include <string>

namespace lumbra::inline platform {

// True when LUMBRA_UNATTENDED is "1": nobody is there to read a message box
// or look at an opened file (tests, CI).
bool isUnattended();

// A modal message box with one OK button and no owner. Unattended, it is
// written as one line to standard error instead: "caption: text", or the
// text alone when it already begins with "caption:".
void showMessageBox(const std::string& caption, const std::string& text);
// True while a message box of showMessageBox is the top modal window: its
// event loop runs the program's timers, and nothing may be drawn meanwhile.
bool isMessageBoxOpen();

// Opens a file or address with the application the desktop associates with
// it. Does nothing when unattended.
void openWithApplication(const std::string& path);

} // namespace lumbra::inline platform
