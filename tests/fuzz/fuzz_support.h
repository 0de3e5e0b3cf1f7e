#pragma once
// Shared by the fuzz harnesses: a private folder for parsers that read their
// input from a file, made once per process and removed when it ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lumbra {

class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumbra-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        Folder = pattern + "/";
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
    const std::string& Path() const { return Folder; }
    // Writes the input to Path() + name (folders made) and gives the full path.
    std::string Write(const std::string& name, const std::uint8_t* data, std::size_t size) const
    {
        std::string path = Folder + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

private:
    std::string Folder;
};

inline const ScratchFolder& FuzzFolder()
{
    static const ScratchFolder folder;
    return folder;
}

inline std::string FuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The version description harness reads several files from one input; they
// are split at this line.
inline constexpr char VersionSeparator[] = "\n--next version--\n";

inline std::vector<std::string> SplitVersionParts(const std::string& input)
{
    std::vector<std::string> parts;
    const std::string separator = VersionSeparator;
    std::size_t from = 0;
    for (std::size_t at; (at = input.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(input.substr(from, at - from));
    parts.push_back(input.substr(from));
    return parts;
}

} // namespace lumbra
