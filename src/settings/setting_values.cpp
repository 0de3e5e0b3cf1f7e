/*
 * Converts between the text of a setting and its number. The parsers trim the text, accept it only
 * as a whole and otherwise return the caller's fallback, so trailing characters reject the value.
 * Floats use the separator the caller passes, which userDecimalSeparator can supply, while the
 * conversion itself works with "." whatever the locale.
 */
#include "settings/setting_values.h"

#include <charconv>
#include <cmath>
#include <locale>

namespace lumbra::inline settings {

namespace
{
std::string trim(const std::string& text)
{
    const char* blanks = " \t";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::int32_t parseSettingInteger(const std::string& raw, std::int32_t fallback)
{
    const std::string text = trim(raw);
    // A bare "0x" is too short for this branch and fails as a decimal at the "x"; so does a signed
    // form such as "-0x10".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t value = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            int digit = hexDigit(text[i]);
            if (digit < 0)
                return fallback;
            value = value * 16 + static_cast<unsigned>(digit);
            // Checked after each digit, so value cannot overflow its 64 bits however long the text
            // is.
            if (value > 0xFFFFFFFFull)
                return fallback;
        }
        // Keeps the 32-bit pattern, so 0xFFFFFFFF gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return fallback;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return fallback;
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through because the sign is applied later: "-2147483648" is valid, while
        // the same digits without the minus are refused by the check after the negation.
        if (value > 2147483648LL)
            return fallback;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return fallback;
    return static_cast<std::int32_t>(value);
}

std::string formatSettingFloat(double value, const std::string& separator)
{
    char buffer[64];
    // At most 15 significant digits, which writes 0.1 as "0.1" and fits the buffer with room to
    // spare.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    // Exponents are written "1E20" and "1E-5", without "+" or leading zeros.
    auto e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        std::string sign;
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            if (exponent[0] == '-')
                sign = "-";
            exponent.erase(0, 1);
        }
        // to_chars writes at least two exponent digits, so 1e-05 arrives here as "05" and ends as
        // "1E-5".
        auto nonZero = exponent.find_first_not_of('0');
        exponent = nonZero == std::string::npos ? "0" : exponent.substr(nonZero);
        text = mantissa + "E" + sign + exponent;
    }
    auto point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

double parseSettingFloat(const std::string& raw, const std::string& separator, double fallback)
{
    std::string text = trim(raw);
    if (text.empty() || separator.empty())
        return fallback;
    // A "." is only a decimal point where the user's notation uses one.
    if (separator != "." && text.find('.') != std::string::npos)
        return fallback;
    auto at = text.find(separator);
    if (at != std::string::npos) {
        // Built anew rather than replaced in place: GCC 12 at -O3 mistakes the in-place form for an overlap.
        text = text.substr(0, at) + "." + text.substr(at + separator.size());
        // Only the first separator was turned into a point; a second one, as in "1,2,3", makes the
        // text invalid.
        if (separator != "." && text.find(separator) != std::string::npos)
            return fallback;
    }
    std::size_t start = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        start = 1;
    }
    // from_chars takes a minus sign itself, so without this check "+-5" would be read as -5.
    if (start == text.size() || text[start] == '+' || text[start] == '-')
        return fallback;
    double value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    // The end pointer rejects trailing text such as "1.5x", and isfinite rejects "inf" and "nan",
    // which from_chars accepts.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        return fallback;
    return negative ? -value : value;
}

std::string userDecimalSeparator()
{
    try {
        // Takes only the numeric category from the user's environment. The constructor throws when
        // that names a locale the system does not have, and "." is then used.
        std::locale user(std::locale::classic(), "", std::locale::numeric);
        return std::string(1, std::use_facet<std::numpunct<char>>(user).decimal_point());
    } catch (const std::exception&) {
        return ".";
    }
}

} // namespace lumbra::inline settings
