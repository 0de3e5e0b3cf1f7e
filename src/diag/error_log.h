#pragma once
#include <fstream>
#include <string>
#include <vector>

// The error log: collects problem reports and writes them, with a report on
// the machine, to a new dated file when the run ends, or at once when a
// report is fatal.
class TSOFT_ErrorLog {
public:
    // Empty arguments take the defaults: the application title, the
    // executable's folder + "Logs/ErrorLogs/", and "Unknown" for the version.
    TSOFT_ErrorLog(const std::string& appName, const std::string& logFolder, const std::string& filePrefix,
                   const std::string& version);
    // Writes what is still collected.
    virtual ~TSOFT_ErrorLog();
    TSOFT_ErrorLog(const TSOFT_ErrorLog&) = delete;
    TSOFT_ErrorLog& operator=(const TSOFT_ErrorLog&) = delete;

    // Collects a message ("Unknown Error" when empty). A fatal one writes the
    // log at once and ends the process.
    void AddError(const std::string& message, bool fatal);
    // An exception nobody handled: its message, fatal.
    void HandleException(const std::string& message);
    // The OpenGL driver's strings for the report; extensions separated by "\r".
    void CopyGLInfo(const std::string& version, const std::string& vendor, const std::string& renderer,
                    const std::string& extensions, const std::string& glslVersion);
    bool HasErrors() const { return !Errors.empty(); }
    void ClearErrors() { Errors.clear(); }
    const std::vector<std::string>& GetErrors() const { return Errors; }
    // Writes the collected messages to a new file, opens it and tells the user.
    void WriteLog();

    virtual void WriteSystemReport();
    virtual std::string GetParams();

    // The path WriteLog wrote last (empty before); tests and the fatal path use it.
    const std::string& LastLogFile() const { return LastFile; }

protected:
    void WriteBlankLine();
    void WriteHeading(const std::string& title);
    void WriteField(const std::string& name, const std::string& value);
    void WriteField(const std::string& name, long long value);
    void WriteExtensions();

    std::ofstream LogFile;
    std::string LogFolder;
    std::string FilePrefix;
    std::string AppName;
    std::string AppVersion;
    std::string CPUName, CPUVendor, CPUClock;
    std::string GLVersion, GLVendor, GLRenderer, GLExtensions, GLSLVersion;
    std::vector<std::string> Errors;

private:
    std::string LastFile;
};

// The one error log of the process; null before it is made, after it is
// freed and in the host's preview mode.
extern TSOFT_ErrorLog* ErrorLog;

// The one way every part reports a problem; dropped when there is no log.
void AddToErrorLog(const std::string& message, bool fatal = false);

// The file name for the next log: folder + "yy_mm_dd_" + prefix + "ErrorLog_" + PadNumber(n) + ".txt"
// with the first n that does not exist yet. Creates the folder.
std::string NextLogFileName(const std::string& folder, const std::string& prefix);
std::string PadNumber(int n);
