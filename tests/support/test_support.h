#pragma once
#include <string>

namespace lumbra {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes. Path() ends with "/".
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return Folder; }
    // Path() + relative.
    std::string operator/(const std::string& relative) const { return Folder + relative; }

private:
    std::string Folder;
};

// Sets an environment variable for the life of the object and restores
// the old value (or its absence) afterwards.
class ScopedEnv {
public:
    ScopedEnv(const std::string& name, const std::string& value);
    // Unsets the variable for the life of the object.
    explicit ScopedEnv(const std::string& name);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string Name;
    bool HadValue = false;
    std::string OldValue;
};

// Writes bytes to a file, creating its folders.
void WriteTestFile(const std::string& path, const std::string& bytes);
// The whole file, or empty when it cannot be read.
std::string ReadTestFile(const std::string& path);
bool TestFileExists(const std::string& path);

// Bytes from a hex text such as "03 00 61"; blanks are ignored.
std::string HexBytes(const std::string& hex);

// The build folder (with the executable "lumbra" and "Lumbra_Data/").
std::string BuildDir();
// True when an X display is reachable (tests that need one skip otherwise).
bool HaveDisplay();

} // namespace lumbra
