/*
 * Keeps one process-wide copy of the command-line arguments. Both setters replace the whole list,
 * and readers get a reference to it, so a later set changes what they see, without locking.
 */
#include "platform/process_args.h"

namespace lumbra::inline platform {

namespace {
std::vector<std::string>& storedArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}
} // namespace

void setProcessArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    setProcessArguments(std::move(arguments));
}

void setProcessArguments(std::vector<std::string> arguments) { storedArguments() = std::move(arguments); }

const std::vector<std::string>& processArguments() { return storedArguments(); }

} // namespace lumbra::inline platform
