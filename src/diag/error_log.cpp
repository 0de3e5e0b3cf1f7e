/*
 * Gathers error messages in a mutex-guarded list and writes them, with program and system details,
 * to a numbered text file. reportProblem and addToErrorLogOnce pass messages to the log that
 * errorLog points to. writeLog copies the list, composes the report in m_logFile, creates a file
 * under a name from nextLogFileName, prunes old files and finally removes what it wrote from the
 * list. The destructor calls it for messages still waiting.
 */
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

namespace lumbra::inline diag {

// While this is null the two reporting functions do nothing, so even a fatal report returns to its
// caller. The constructor and destructor of ErrorLog leave it alone, so it has to be cleared
// before its log is destroyed.
std::atomic<ErrorLog*> errorLog = nullptr;

namespace
{
// The defaulted comparison goes by date first and then by counter; the two-digit date parts make
// text order match calendar order within a century.
struct LogFileName {
    std::string date; // "yy_mm_dd"
    std::uint64_t counter;
    auto operator<=>(const LogFileName&) const = default;
};

std::string applicationTitle()
{
    std::string title = QCoreApplication::applicationName().toStdString();
    return title.empty() ? std::string("Lumbra Screensaver") : title;
}

// The date ("yy_mm_dd") and counter of a log file's name; nothing for any
// other name.
std::optional<LogFileName> parseLogFileName(const std::string& name, const std::string& prefix)
{
    const std::string infix = "_" + prefix + "ErrorLog_";
    // With the prefix "App" the infix is 13 characters long, so in yy_mm_dd_AppErrorLog_0007.txt
    // the counter starts at 21.
    const std::size_t counterAt = 8 + infix.size();
    // The length check asks for at least one character before ".txt" and also keeps the compare
    // calls within the name.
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
bool writeNewFile(const std::string& path, const std::string& text)
{
    // The x mode makes fopen fail on an existing file, which keeps two processes from taking the
    // same name; b keeps the "\r\n" line ends as they are.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first in the expression so that it runs even after a short write, and its
    // result counts because buffered data may fail only then.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}
} // namespace

ErrorLog::ErrorLog(const std::string& appName, const std::string& logFolder,
                               const std::string& filePrefix, const std::string& version)
    : m_logFolder(withTrailingSlash(logFolder.empty() ? executableFolder() + "Logs/ErrorLogs/" : logFolder)),
      m_filePrefix(filePrefix), m_appName(appName.empty() ? applicationTitle() : appName),
      m_appVersion(version.empty() ? std::string("Unknown") : version), m_glVersion("Unknown"),
      m_glVendor("Unknown"), m_glRenderer("Unknown"), m_glExtensions("Unknown"), m_glslVersion("Unknown"),
      m_webAddress(LumbraWebAddress)
{
}

ErrorLog::~ErrorLog()
{
    try {
        writeLog();
    } catch (...) {
        // Nothing may leave a destructor; what could be written has been.
    }
}

// Stores the message before throwing, so it can still reach a log when a caller catches the
// FatalError. The lock covers only the list and is released before the throw.
void ErrorLog::add(const std::string& message, bool fatal)
{
    std::string text = message.empty() ? std::string("Unknown Error") : message;
    {
        const std::lock_guard lock(m_errorsMutex);
        m_errors.push_back(text);
    }
    if (fatal) {
        m_fatal = true;
        throw FatalError{std::move(text)};
    }
}

// Compares only with messages still in the list; once writeLog or clearErrors has removed one, the
// same text can be added again.
bool ErrorLog::addOnce(const std::string& message)
{
    // Looking and adding under one lock, so that two threads meeting the same
    // problem at once still tell it once.
    const std::lock_guard lock(m_errorsMutex);
    if (std::find(m_errors.begin(), m_errors.end(), message) != m_errors.end())
        return false;
    m_errors.push_back(message.empty() ? std::string("Unknown Error") : message);
    return true;
}

bool ErrorLog::hasErrors() const
{
    const std::lock_guard lock(m_errorsMutex);
    return !m_errors.empty();
}

void ErrorLog::clearErrors()
{
    const std::lock_guard lock(m_errorsMutex);
    m_errors.clear();
}

std::vector<std::string> ErrorLog::errors() const
{
    const std::lock_guard lock(m_errorsMutex);
    return m_errors;
}

// Records a failure that was already caught, so it marks the run fatal without the throw that add
// would make.
void ErrorLog::handleException(const std::string& message)
{
    add(message, false);
    m_fatal = true;
}

// Takes no lock, so it must not overlap a read of these values, such as writeExtensions, on
// another thread.
void ErrorLog::copyGlInfo(const std::string& version, const std::string& vendor,
                                const std::string& renderer, const std::string& extensions,
                                const std::string& glslVersion, std::int32_t samples,
                                const std::string& samplesText)
{
    m_glSamples = samples;
    m_glSamplesText = samplesText;
    m_glVersion = version;
    m_glVendor = vendor;
    m_glRenderer = renderer;
    m_glExtensions = extensions;
    m_glslVersion = glslVersion;
}

void ErrorLog::writeLog(bool tellUser)
{
    // What was collected so far is written; reports that come in meanwhile
    // stay for the next log.
    const std::vector<std::string> written = errors();
    // The exchange lets one writer in at a time: a second call finds true and returns, and
    // messages the first did not copy stay in the list. It is tested last, so an empty list leaves
    // the flag alone.
    if (written.empty() || m_writing.exchange(true))
        return;
    m_logFile.str("");
    m_logFile.clear();

    writeHeading("General Info");
    writeField("Application", m_appName);
    writeField("Version", m_appVersion);
    writeBlankLine();
    for (const auto& error : written)
        writeField("ErrorText", error);
    writeBlankLine();
    writeField("Params", commandLineText());
    writeField("ParamCount", static_cast<long long>(processArguments().size()));
    writeBlankLine();
    try {
        writeSystemReport();
    } catch (const std::exception& e) {
        writeField("System Report", std::string("Error Obtaining Information: ") + e.what());
    } catch (...) {
        writeField("System Report", "Error Obtaining Information");
    }

    const std::string text = m_logFile.str();
    std::string path;
    // A name is free when chosen; another process may still take it first.
    for (int attempt = 0; attempt < 10 && path.empty(); ++attempt) {
        std::string candidate = nextLogFileName(m_logFolder, m_filePrefix);
        if (candidate.empty())
            break;
        if (writeNewFile(candidate, text))
            path = candidate;
    }
    if (!path.empty()) {
        m_lastFile = path;
        // Pruned after the new file exists, so that it counts among the kept ones.
        removeOldLogFiles();
        if (tellUser)
            openWithApplication(path);
    } else {
        // The report must not be lost because its folder is unusable.
        std::fprintf(stderr, "The error log could not be written to %s; it follows.\n%s", m_logFolder.c_str(),
                     text.c_str());
        std::fflush(stderr);
    }
    if (tellUser)
        showMessageBox("Error", noticeText(written, path));
    {
        const std::lock_guard lock(m_errorsMutex);
        // New messages are appended, so those written are at the front: with 3 written and 2 added
        // since, the first 3 of 5 go. The smaller size is used because clearErrors may have
        // emptied the list meanwhile.
        const auto writtenCount = static_cast<std::ptrdiff_t>(std::min(written.size(), m_errors.size()));
        m_errors.erase(m_errors.begin(), m_errors.begin() + writtenCount);
    }
    m_writing = false;
}

std::string ErrorLog::noticeText(const std::vector<std::string>& written, const std::string& path) const
{
    // The first problem is most often the cause of the others, so it leads;
    // the last (a fatal one ends the run) follows when there are several.
    std::string text = "Error: " + written.front() + "\r\n\r\n";
    if (written.size() > 1)
        text += "This was the first of " + std::to_string(written.size()) +
                " problems; the last was: " + written.back() + "\r\n\r\n";
    // The path on a line of its own, so that it can be copied whole.
    if (!path.empty())
        text += "The error log was written to\r\n" + path;
    else
        text += "The error log could not be written to " + m_logFolder + "; it went to standard error.";
    if (!m_webAddress.empty())
        text += "\r\n\r\nPlease send it to " + m_webAddress;
    return text;
}

void ErrorLog::removeOldLogFiles() const
{
    // Only this log's own files count, oldest first by the date and counter
    // of their names.
    std::vector<std::pair<LogFileName, std::filesystem::path>> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_logFolder, ec), end; !ec && it != end; it.increment(ec))
        if (const auto name = parseLogFileName(it->path().filename().string(), m_filePrefix))
            files.emplace_back(*name, it->path());
    if (files.size() <= kKeptLogFiles)
        return;
    // Counters compare as numbers, so 10000 comes after 9999, which sorting the names as text
    // would not give.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Adding on the left avoids an unsigned underflow. With two files more than kKeptLogFiles, i
    // takes 0 and 1 and the two oldest go.
    for (std::size_t i = 0; i + kKeptLogFiles < files.size(); ++i)
        std::filesystem::remove(files[i].second, ec);
}

// Joins the arguments with single blanks and raises only a to z, so the bytes of other characters
// stay as they are.
std::string ErrorLog::commandLineText()
{
    std::string params;
    for (const auto& argument : processArguments()) {
        if (!params.empty())
            params += ' ';
        for (char c : argument)
            params += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return params;
}

void ErrorLog::writeBlankLine()
{
    m_logFile << "\r\n";
}

void ErrorLog::writeHeading(const std::string& title)
{
    m_logFile << title << "\r\n" << std::string(title.size(), '-') << "\r\n";
}

void ErrorLog::writeField(const std::string& name, const std::string& value)
{
    std::string padded = name;
    if (padded.size() < 22)
        padded.append(22 - padded.size(), ' ');
    m_logFile << padded << " : " << value << "\r\n";
}

void ErrorLog::writeField(const std::string& name, long long value)
{
    writeField(name, std::to_string(value));
}

// Splits at '\r'; a '\n' after it lands at the start of the next piece and is trimmed, so "A\r\nB"
// gives the lines A and B. Pieces with nothing left are skipped.
void ErrorLog::writeExtensions()
{
    std::size_t start = 0;
    while (start <= m_glExtensions.size()) {
        std::size_t end = m_glExtensions.find('\r', start);
        if (end == std::string::npos)
            end = m_glExtensions.size();
        std::string piece = m_glExtensions.substr(start, end - start);
        // Blanks and control characters around a name are not part of it.
        std::size_t first = 0;
        // The cast matters where char is signed, as bytes above 127 would be negative and be
        // trimmed like blanks.
        while (first < piece.size() && static_cast<unsigned char>(piece[first]) <= ' ')
            ++first;
        std::size_t last = piece.size();
        while (last > first && static_cast<unsigned char>(piece[last - 1]) <= ' ')
            --last;
        if (last > first)
            m_logFile << piece.substr(first, last - first) << "\r\n";
        start = end + 1;
    }
}

void reportProblem(const std::string& message, bool fatal)
{
    if (ErrorLog* log = errorLog.load())
        log->add(message, fatal);
}

void addToErrorLogOnce(const std::string& message)
{
    if (ErrorLog* log = errorLog.load())
        log->addOnce(message);
}

// 7 becomes "0007", while 12345 and negative numbers keep their plain form.
std::string padNumber(int n)
{
    std::string digits = std::to_string(n);
    if (n >= 0 && digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

// Returns a path that was free when checked, without creating the file, or an empty string when
// the folder cannot be made or a name cannot be checked. writeLog therefore still has to create
// the file exclusively.
std::string nextLogFileName(const std::string& folder, const std::string& prefix)
{
    const std::string dir = withTrailingSlash(folder);
    if (!makeFolders(dir))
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
        // Counters from the int limit up are passed over, so counter + 1 still fits the int used
        // below. With 0000 and 0003 present for today, counting starts at 4.
        if (name && name->date == date && name->counter < std::numeric_limits<int>::max())
            first = std::max<std::uint64_t>(first, name->counter + 1);
    }
    for (int n = static_cast<int>(first); n >= 0; ++n) {
        std::string name = dir + date + "_" + prefix + "ErrorLog_" + padNumber(n) + ".txt";
        if (!std::filesystem::exists(name, ec) && !ec)
            return name;
        if (ec)
            return {};
    }
    return {};
}

} // namespace lumbra::inline diag
