/*
 * Support code for tests: temporary folders and environment variables undone when their objects
 * go, small file reads and writes, bytes from hex text, and a display check. The two classes do
 * their work in the constructor and undo it in the destructor, so nested objects unwind in reverse
 * order. Environment changes act on the whole process.
 */
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace lumbra {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    // mkdtemp puts the name it chose over the six X's in place, so pattern holds the real folder
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "lumbra-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Folder = pattern + "/";
}

TempDir::~TempDir()
{
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(Folder, ec);
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : Name(name)
{
    // The old value is copied before the change below, since setenv may invalidate getenv's
    // pointer.
    if (const char* old = std::getenv(name.c_str())) {
        HadValue = true;
        OldValue = old;
    }
    setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::ScopedEnv(const std::string& name) : Name(name)
{
    if (const char* old = std::getenv(name.c_str())) {
        HadValue = true;
        OldValue = old;
    }
    unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv()
{
    // HadValue tells a variable that was set but empty from one that was absent.
    if (HadValue)
        setenv(Name.c_str(), OldValue.c_str(), 1);
    else
        unsetenv(Name.c_str());
}

void WriteTestFile(const std::string& path, const std::string& bytes)
{
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadTestFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

bool TestFileExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string HexBytes(const std::string& hex)
{
    std::string bytes;
    std::string digits;
    for (char c : hex) {
        if (c == ' ')
            continue;
        // Digits pair up across blanks, so "0 3" also gives the one byte 3.
        digits += c;
        if (digits.size() == 2) {
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return bytes;
}

std::string BuildDir() { return LUMBRA_BUILD_DIR; }

bool HaveDisplay()
{
    // A DISPLAY that is set but empty counts as none; no connection is tried.
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace lumbra
