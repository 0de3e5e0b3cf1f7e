#pragma once
#include <functional>
#include <optional>
#include <string>

namespace lumbra {

// Runs work in a forked child that cannot read or write what its user does
// not own: as "nobody" when this process is root (as CI runs), as this user
// otherwise. Returns what work returned, or nothing when the child could not
// drop its privileges or ended without an answer. Root reads and writes any
// file, so a test of a refusal runs its code under test here.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& work);

// Makes path and everything beneath it belong to the user RunUnprivileged
// runs as, so that the child can use the test's own folders; nothing when
// this process is not root. False when a change failed.
bool GiveToUnprivilegedUser(const std::string& path);

} // namespace lumbra
