#pragma once
#include "platform/machine_facts.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// A fatal report on its way to the entry, which writes the log, frees what the
// process made and ends with status 1. Deliberately not a std::exception, so
// that handlers of ordinary errors let it through.
struct TFatalError {
    std::string Message;
};

// The error log: collects problem reports and writes them, with a report on
// the machine, to a new dated file when the run ends, or at once when a
// report is fatal.
class TSOFT_ErrorLog
{
public:
    // Empty arguments take the defaults: the application title, the
    // executable's folder + "Logs/ErrorLogs/", and "Unknown" for the version.
    TSOFT_ErrorLog(const std::string& appName, const std::string& logFolder, const std::string& filePrefix,
                   const std::string& version);
    // Writes what is still collected.
    virtual ~TSOFT_ErrorLog();
    TSOFT_ErrorLog(const TSOFT_ErrorLog&) = delete;
    TSOFT_ErrorLog& operator=(const TSOFT_ErrorLog&) = delete;

    // Collects a message ("Unknown Error" when empty). A fatal one then
    // throws TFatalError, which unwinds to the entry.
    void AddError(const std::string& message, bool fatal);
    // An exception nobody handled: collects its message and marks the run as
    // failed; the caller (the application's event dispatch) ends the run.
    void HandleException(const std::string& message);
    // True once a fatal report or an unhandled exception was collected.
    bool FatalRaised() const { return Fatal; }
    // The OpenGL driver's strings for the report; extensions separated by "\r";
    // samples per pixel of the view, 0 without multisampling, and samplesText
    // the line that says how many and why (the bare count when empty).
    void CopyGLInfo(const std::string& version, const std::string& vendor, const std::string& renderer,
                    const std::string& extensions, const std::string& glslVersion, std::int32_t samples = 0,
                    const std::string& samplesText = {});
    bool HasErrors() const { return !Errors.empty(); }
    void ClearErrors() { Errors.clear(); }
    const std::vector<std::string>& GetErrors() const { return Errors; }
    // Writes the collected messages to a new file, opens it and tells the user
    // (tellUser false: only writes it, for a start that has nowhere to show
    // anything). When no file can be made the log goes to standard error instead.
    void WriteLog(bool tellUser = true);

    virtual void WriteSystemReport();
    // The command-line arguments, upper-cased, joined by single blanks.
    virtual std::string GetParams();

    // The address the message box asks users to send the log to; empty (the
    // default of a build without one): the box names none.
    void setWebAddress(const std::string& address) { webAddress = address; }

    // The path WriteLog wrote last (empty before); tests and the fatal path use it.
    const std::string& LastLogFile() const { return LastFile; }
    const std::string& GetLogFolder() const { return LogFolder; }

protected:
    // The facts the system report states; tests give fixed ones.
    virtual TMachineFacts MachineFacts();
    // The processor's clock in MHz, measured over half a second with the
    // cycle counter; tests replace it so a log does not take a second.
    virtual std::uint32_t MeasureCPUSpeed();

    void WriteBlankLine();
    void WriteHeading(const std::string& title);
    void WriteField(const std::string& name, const std::string& value);
    void WriteField(const std::string& name, long long value);
    void WriteExtensions();

    // The text of the log being written; it goes to the file in one piece.
    std::ostringstream LogFile;
    std::string LogFolder;
    std::string FilePrefix;
    std::string AppName;
    std::string AppVersion;
    std::string CPUName, CPUVendor, CPUClock;
    std::string GLVersion, GLVendor, GLRenderer, GLExtensions, GLSLVersion;
    std::int32_t GLSamples = 0;
    std::string GLSamplesText;
    std::vector<std::string> Errors;

private:
    // The message box's text for the last message and the file written (empty: none could be).
    std::string noticeText(const std::string& path) const;
    // Removes the oldest of this log's files in LogFolder so that KeptLogFiles remain.
    void removeOldLogFiles() const;

    std::string webAddress;
    std::string LastFile;
    bool Writing = false;
    bool Fatal = false;
};

// The sink every report goes to: the log the entry keeps open for the run
// (a test's own log while it runs); null before it is opened, after it is
// closed and in the host's preview mode. It stays process-wide because
// reports come from any thread, and before and after the context exists.
extern TSOFT_ErrorLog* ErrorLog;

// The one way every part reports a problem; dropped when there is no log.
// A fatal report throws TFatalError (see above).
void AddToErrorLog(const std::string& message, bool fatal = false);
// A problem that the same work meets each time it runs (a damaged file read
// at every look at a folder): collected only when the log does not hold the
// same message yet, so that the log tells it once.
void addToErrorLogOnce(const std::string& message);

// How many of its log files a folder keeps: a report at every start must not
// fill the disk over the months.
inline constexpr std::size_t KeptLogFiles = 50;

// The file name for the next log: folder + "yy_mm_dd_" + prefix + "ErrorLog_" + PadNumber(n) + ".txt"
// (today's local date) with the first n above today's highest that does not exist yet (from 0 on a
// new day). Creates the folder and its parents; empty when the folder cannot be made.
std::string NextLogFileName(const std::string& folder, const std::string& prefix);
// n with leading zeros up to four digits; longer numbers in full.
std::string PadNumber(int n);
