#pragma once
#include "platform/machine_facts.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace lumbra::inline diag {

// A fatal report on its way to the entry, which writes the log, frees what the
// process made and ends with status 1. Deliberately not a std::exception, so
// that handlers of ordinary errors let it through.
struct FatalError {
    std::string message;
};

// The error log: collects problem reports and writes them, with a report on
// the machine, to a new dated file when the run ends, or at once when a
// report is fatal. Reports may come from any thread at once (the music
// thread, the scene processes' readers); writing the log and the GL facts
// belong to the main thread.
class ErrorLog
{
public:
    // Empty arguments take the defaults: the application title, the
    // executable's folder + "Logs/ErrorLogs/", and "Unknown" for the version.
    ErrorLog(const std::string& appName, const std::string& logFolder, const std::string& filePrefix,
                   const std::string& version);
    // Writes what is still collected.
    virtual ~ErrorLog();
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    // Collects a message ("Unknown Error" when empty). A fatal one then
    // throws FatalError, which unwinds to the entry.
    void add(const std::string& message, bool fatal);
    // Collects a message only when the log does not hold it yet; false when it did.
    bool addOnce(const std::string& message);
    // An exception nobody handled: collects its message and marks the run as
    // failed; the caller (the application's event dispatch) ends the run.
    void handleException(const std::string& message);
    // True once a fatal report or an unhandled exception was collected.
    bool fatalRaised() const { return m_fatal; }
    // The OpenGL driver's strings for the report; extensions separated by "\r";
    // samples per pixel of the view, 0 without multisampling, and samplesText
    // the line that says how many and why (the bare count when empty).
    void copyGlInfo(const std::string& version, const std::string& vendor, const std::string& renderer,
                    const std::string& extensions, const std::string& glslVersion, std::int32_t samples = 0,
                    const std::string& samplesText = {});
    bool hasErrors() const;
    void clearErrors();
    // A copy, as another thread may report while the caller looks.
    std::vector<std::string> errors() const;
    // Writes the collected messages to a new file, opens it and tells the user
    // (tellUser false: only writes it, for a start that has nowhere to show
    // anything). When no file can be made the log goes to standard error instead.
    void writeLog(bool tellUser = true);

    virtual void writeSystemReport();
    // The command-line arguments, upper-cased, joined by single blanks.
    virtual std::string commandLineText();

    // The address the message box asks users to send the log to; empty (the
    // default of a build without one): the box names none.
    void setWebAddress(const std::string& address) { m_webAddress = address; }

    // The path writeLog wrote last (empty before); tests and the fatal path use it.
    const std::string& lastLogFile() const { return m_lastFile; }
    const std::string& logFolder() const { return m_logFolder; }

protected:
    // The facts the system report states; tests give fixed ones.
    virtual MachineFacts machineFacts();
    // The processor's clock in MHz, measured over half a second with the
    // cycle counter; tests replace it so a log does not take a second.
    virtual std::uint32_t measureCpuSpeed();

    void writeBlankLine();
    void writeHeading(const std::string& title);
    void writeField(const std::string& name, const std::string& value);
    void writeField(const std::string& name, long long value);
    void writeExtensions();

    // The text of the log being written; it goes to the file in one piece.
    std::ostringstream m_logFile;
    std::string m_logFolder;
    std::string m_filePrefix;
    std::string m_appName;
    std::string m_appVersion;
    std::string m_cpuName, m_cpuVendor, m_cpuClock;
    std::string m_glVersion, m_glVendor, m_glRenderer, m_glExtensions, m_glslVersion;
    std::int32_t m_glSamples = 0;
    std::string m_glSamplesText;

private:
    // The message box's text: the first of the messages written (with how many there
    // were and the last, when there are several) and the file written (empty: none could be).
    std::string noticeText(const std::vector<std::string>& written, const std::string& path) const;
    // Removes the oldest of this log's files in logFolder() so that kKeptLogFiles remain.
    void removeOldLogFiles() const;

    std::string m_webAddress;
    std::string m_lastFile;
    // Guards the collected messages, which any thread adds to.
    mutable std::mutex m_errorsMutex;
    std::vector<std::string> m_errors;
    std::atomic<bool> m_writing = false;
    std::atomic<bool> m_fatal = false;
};

// The sink every report goes to: the log the entry keeps open for the run
// (a test's own log while it runs); null before it is opened, after it is
// closed and in the host's preview mode. It stays process-wide because
// reports come from any thread, and before and after the context exists;
// whoever closes the log clears the sink first.
extern std::atomic<ErrorLog*> errorLog;

// The one way every part reports a problem; dropped when there is no log.
// A fatal report throws FatalError (see above).
void reportProblem(const std::string& message, bool fatal = false);
// A problem that the same work meets each time it runs (a damaged file read
// at every look at a folder): collected only when the log does not hold the
// same message yet, so that the log tells it once.
void addToErrorLogOnce(const std::string& message);

// How many of its log files a folder keeps: a report at every start must not
// fill the disk over the months.
inline constexpr std::size_t kKeptLogFiles = 50;

// The file name for the next log: folder + "yy_mm_dd_" + prefix + "ErrorLog_" + padNumber(n) + ".txt"
// (today's local date) with the first n above today's highest that does not exist yet (from 0 on a
// new day). Creates the folder and its parents; empty when the folder cannot be made.
std::string nextLogFileName(const std::string& folder, const std::string& prefix);
// n with leading zeros up to four digits; longer numbers in full.
std::string padNumber(int n);

} // namespace lumbra::inline diag
