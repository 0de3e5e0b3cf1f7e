#include "diag/error_log.h"

#include "platform/app_paths.h"
#include "platform/process_args.h"
#include "platform/user_notice.h"

#include "lumbra_web_address.h"

#include <QCoreApplication>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>

TSOFT_ErrorLog* ErrorLog = nullptr;

namespace
{
struct LogFileName {
    std::string date; // "yy_mm_dd"
    std::uint64_t counter;
    auto operator<=>(const LogFileName&) const = default;
};

std::string ApplicationTitle()
{
    std::string title = QCoreApplication::applicationName().toStdString();
    return title.empty() ? std::string("Lumbra Screensaver") : title;
}

// The date ("yy_mm_dd") and counter of a log file's name; nothing for any
// other name.
std::optional<LogFileName> parseLogFileName(const std::string& name, const std::string& prefix)
{
    const std::string infix = "_" + prefix + "ErrorLog_";
    const std::size_t counterAt = 8 + infix.size();
    if (name.size() < counterAt + 5 || name.compare(8, infix.size(), infix) != 0 ||
        name.compare(name.size() - 4, 4, ".txt") != 0)
        return std::nullopt;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::string date = name.substr(0, 8);
    for (std::size_t i = 0; i < date.size(); ++i)
        if (i % 3 == 2 ? date[i] != '_' : !isDigit(date[i]))
            return std::nullopt;
    const char* digits = name.data() + counterAt;
    const char* digitsEnd = name.data() + name.size() - 4;
    if (!std::all_of(digits, digitsEnd, isDigit))
        return std::nullopt;
    LogFileName parsed{date, 0};
    // A counter too long to count is newer than any other.
    if (std::from_chars(digits, digitsEnd, parsed.counter).ec != std::errc())
        parsed.counter = std::numeric_limits<std::uint64_t>::max();
    return parsed;
}

// Creates path only when nothing exists there yet; false otherwise.
bool WriteNewFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}
} // namespace

TSOFT_ErrorLog::TSOFT_ErrorLog(const std::string& appName, const std::string& logFolder,
                               const std::string& filePrefix, const std::string& version)
    : LogFolder(WithTrailingSlash(logFolder.empty() ? ExecutableFolder() + "Logs/ErrorLogs/" : logFolder)),
      FilePrefix(filePrefix), AppName(appName.empty() ? ApplicationTitle() : appName),
      AppVersion(version.empty() ? std::string("Unknown") : version), GLVersion("Unknown"),
      GLVendor("Unknown"), GLRenderer("Unknown"), GLExtensions("Unknown"), GLSLVersion("Unknown"),
      webAddress(LumbraWebAddress)
{
}

TSOFT_ErrorLog::~TSOFT_ErrorLog()
{
    try {
        WriteLog();
    } catch (...) {
        // Nothing may leave a destructor; what could be written has been.
    }
}

void TSOFT_ErrorLog::AddError(const std::string& message, bool fatal)
{
    Errors.push_back(message.empty() ? std::string("Unknown Error") : message);
    if (fatal) {
        Fatal = true;
        throw TFatalError{Errors.back()};
    }
}

void TSOFT_ErrorLog::HandleException(const std::string& message)
{
    AddError(message, false);
    Fatal = true;
}

void TSOFT_ErrorLog::CopyGLInfo(const std::string& version, const std::string& vendor,
                                const std::string& renderer, const std::string& extensions,
                                const std::string& glslVersion, std::int32_t samples,
                                const std::string& samplesText)
{
    GLSamples = samples;
    GLSamplesText = samplesText;
    GLVersion = version;
    GLVendor = vendor;
    GLRenderer = renderer;
    GLExtensions = extensions;
    GLSLVersion = glslVersion;
}

void TSOFT_ErrorLog::WriteLog(bool tellUser)
{
    if (Errors.empty() || Writing)
        return;
    Writing = true;
    LogFile.str("");
    LogFile.clear();

    WriteHeading("General Info");
    WriteField("Application", AppName);
    WriteField("Version", AppVersion);
    WriteBlankLine();
    for (const auto& error : Errors)
        WriteField("ErrorText", error);
    WriteBlankLine();
    WriteField("Params", GetParams());
    WriteField("ParamCount", static_cast<long long>(ProcessArguments().size()));
    WriteBlankLine();
    try {
        WriteSystemReport();
    } catch (const std::exception& e) {
        WriteField("System Report", std::string("Error Obtaining Information: ") + e.what());
    } catch (...) {
        WriteField("System Report", "Error Obtaining Information");
    }

    const std::string text = LogFile.str();
    std::string path;
    // A name is free when chosen; another process may still take it first.
    for (int attempt = 0; attempt < 10 && path.empty(); ++attempt) {
        std::string candidate = NextLogFileName(LogFolder, FilePrefix);
        if (candidate.empty())
            break;
        if (WriteNewFile(candidate, text))
            path = candidate;
    }
    if (!path.empty()) {
        LastFile = path;
        removeOldLogFiles();
        if (tellUser)
            OpenWithApplication(path);
    } else {
        // The report must not be lost because its folder is unusable.
        std::fprintf(stderr, "The error log could not be written to %s; it follows.\n%s", LogFolder.c_str(),
                     text.c_str());
        std::fflush(stderr);
    }
    if (tellUser)
        ShowMessageBox("Error", noticeText(path));
    Errors.clear();
    Writing = false;
}

std::string TSOFT_ErrorLog::noticeText(const std::string& path) const
{
    // The path on a line of its own, so that it can be copied whole.
    std::string text = "Error: " + Errors.back() + "\r\n\r\n";
    if (!path.empty())
        text += "The error log was written to\r\n" + path;
    else
        text += "The error log could not be written to " + LogFolder + "; it went to standard error.";
    if (!webAddress.empty())
        text += "\r\n\r\nPlease send it to " + webAddress;
    return text;
}

void TSOFT_ErrorLog::removeOldLogFiles() const
{
    // Only this log's own files count, oldest first by the date and counter
    // of their names.
    std::vector<std::pair<LogFileName, std::filesystem::path>> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(LogFolder, ec), end; !ec && it != end; it.increment(ec))
        if (const auto name = parseLogFileName(it->path().filename().string(), FilePrefix))
            files.emplace_back(*name, it->path());
    if (files.size() <= KeptLogFiles)
        return;
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i + KeptLogFiles < files.size(); ++i)
        std::filesystem::remove(files[i].second, ec);
}

std::string TSOFT_ErrorLog::GetParams()
{
    std::string params;
    for (const auto& argument : ProcessArguments()) {
        if (!params.empty())
            params += ' ';
        for (char c : argument)
            params += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return params;
}

void TSOFT_ErrorLog::WriteBlankLine()
{
    LogFile << "\r\n";
}

void TSOFT_ErrorLog::WriteHeading(const std::string& title)
{
    LogFile << title << "\r\n" << std::string(title.size(), '-') << "\r\n";
}

void TSOFT_ErrorLog::WriteField(const std::string& name, const std::string& value)
{
    std::string padded = name;
    if (padded.size() < 22)
        padded.append(22 - padded.size(), ' ');
    LogFile << padded << " : " << value << "\r\n";
}

void TSOFT_ErrorLog::WriteField(const std::string& name, long long value)
{
    WriteField(name, std::to_string(value));
}

void TSOFT_ErrorLog::WriteExtensions()
{
    std::size_t start = 0;
    while (start <= GLExtensions.size()) {
        std::size_t end = GLExtensions.find('\r', start);
        if (end == std::string::npos)
            end = GLExtensions.size();
        std::string piece = GLExtensions.substr(start, end - start);
        // Blanks and control characters around a name are not part of it.
        std::size_t first = 0;
        while (first < piece.size() && static_cast<unsigned char>(piece[first]) <= ' ')
            ++first;
        std::size_t last = piece.size();
        while (last > first && static_cast<unsigned char>(piece[last - 1]) <= ' ')
            --last;
        if (last > first)
            LogFile << piece.substr(first, last - first) << "\r\n";
        start = end + 1;
    }
}

void AddToErrorLog(const std::string& message, bool fatal)
{
    if (ErrorLog)
        ErrorLog->AddError(message, fatal);
}

void addToErrorLogOnce(const std::string& message)
{
    if (!ErrorLog)
        return;
    const std::vector<std::string>& collected = ErrorLog->GetErrors();
    if (std::find(collected.begin(), collected.end(), message) == collected.end())
        ErrorLog->AddError(message, false);
}

std::string PadNumber(int n)
{
    std::string digits = std::to_string(n);
    if (n >= 0 && digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

std::string NextLogFileName(const std::string& folder, const std::string& prefix)
{
    const std::string dir = WithTrailingSlash(folder);
    if (!ForceFolders(dir))
        return {};
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    char date[40];
    std::snprintf(date, sizeof date, "%02d_%02d_%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday);
    // Counting goes on after today's highest number, never back into a gap
    // that pruning left, so that names stay in the order the logs were written.
    std::uint64_t first = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = parseLogFileName(it->path().filename().string(), prefix);
        if (name && name->date == date && name->counter < std::numeric_limits<int>::max())
            first = std::max<std::uint64_t>(first, name->counter + 1);
    }
    for (int n = static_cast<int>(first); n >= 0; ++n) {
        std::string name = dir + date + "_" + prefix + "ErrorLog_" + PadNumber(n) + ".txt";
        if (!std::filesystem::exists(name, ec) && !ec)
            return name;
        if (ec)
            return {};
    }
    return {};
}
