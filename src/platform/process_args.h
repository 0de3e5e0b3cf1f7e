#pragma once
#include <string>
#include <vector>

namespace lumbra::inline platform {

// The command-line arguments after the program name, kept once by the entry
// so that any part (the error log's "Params") can read them.
void setProcessArguments(int argc, char** argv);
void setProcessArguments(std::vector<std::string> arguments);
const std::vector<std::string>& processArguments();

} // namespace lumbra::inline platform
