#pragma once
#include <cstdint>
#include <optional>

namespace lumbra::inline engine { class AppContext; }
namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline host {

class LumbraApplication;
struct HackOptions;

// The run modes of the entry, each with the process's services in context.
// Each returns when its mode has ended.

// Show mode: the full-screen saver window until it is dismissed.
void runShowMode(LumbraApplication& application, AppContext& context);
// Show mode as a native Wayland client: every output covered, through the
// compositor's layer shell (else full-screen toplevels), until dismissed or
// ended by a signal. With output, only that output is covered, without
// music, and its input is reported to the process that started it.
void runWaylandShowMode(LumbraApplication& application, AppContext& context, std::optional<std::uint32_t> output);
// Configuration mode: the settings dialog until it is closed.
void runConfigMode(LumbraApplication& application, AppContext& context);
// Preview mode: draws into a child of the host's window while it is visible.
// Without a usable host window it ends at once. It runs without an error log
// and without the application's exception handler.
void runPreviewMode(LumbraApplication& application, AppContext& context, std::int64_t hostWindow);

// Hack mode, as an XScreenSaver-style host runs the saver: draws into the
// host's window (or the root window), filling it and following its size,
// until a termination signal or the window's end. Input is the host's.
void runHackMode(LumbraApplication& application, AppContext& context, const HackOptions& options);
// The options that override settings for this run only (nothing is saved).
void applyHackOptions(Settings& settings, const HackOptions& options);

} // namespace lumbra::inline host
