#pragma once

namespace lumbra::inline platform {

// Gives memory that the program has freed back to the system. The heap keeps
// freed blocks for reuse; after a large teardown (the dialog's preview closing
// frees its pictures, blocks and creatures) they would stay counted against
// the process for as long as the dialog stays open.
void releaseFreedMemory();

} // namespace lumbra::inline platform
