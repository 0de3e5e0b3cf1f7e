#pragma once
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace lumbra::inline settings {

// How an option is stored in the settings file and what it holds in memory.
// The unsigned widths wrap a wider stored number as a field of that width did
// (260 read into a byte is 4), so old files read the same.
enum class OptionKind {
    Byte,    // 0 to 255
    Word,    // 0 to 65535
    Integer, // 32-bit signed
    Boolean, // written 1 or 0
    Decimal, // written with the user's decimal separator
};

// One option of a scene: a row of the scene's table. The settings file reads
// and writes it under section/key; the dialog makes its field from the rest.
struct SceneOption {
    const char* section = "";
    const char* key = "";
    OptionKind kind = OptionKind::Integer;
    double defaultValue = 0;
    // The range the dialog accepts; the file keeps what it is given.
    double minimum = 0;
    double maximum = 0;
    // The field's label and accessible name; a live option's gains "*".
    const char* caption = "";
    const char* toolTip = "";
    // True when a running preview follows a change at once.
    bool live = false;
};

// The values of every scene's options, by key. An option never read or set
// is 0, as every other setting is before the file is read.
class SceneOptionValues
{
public:
    double value(const SceneOption& option) const;
    void set(const SceneOption& option, double value);

    bool operator==(const SceneOptionValues&) const = default;

private:
    std::map<std::string, double, std::less<>> m_values;
};

// A read value as the option's kind holds it: wrapped to its width, a boolean as 0 or 1.
double storedOptionValue(OptionKind kind, double value);

} // namespace lumbra::inline settings
