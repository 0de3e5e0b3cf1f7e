#pragma once
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// Runs the built executable with a prepared environment and collects what
// it leaves behind. Every test gets its own HOME, XDG folders and app
// folder, so runs never share the instance lock or the error logs.
struct LumbraRun {
    int ExitCode = -1; // -1 when it had to be killed
    bool TimedOut = false;
    std::string Stderr;
    std::string Stdout;
};

// A running lumbra process started by LumbraSandbox::Start. It is killed
// (by its own id) when the object goes and it still runs.
class LumbraChild
{
public:
    LumbraChild(pid_t pid, std::string stderrPath, std::string stdoutPath);
    ~LumbraChild();
    LumbraChild(const LumbraChild&) = delete;
    LumbraChild& operator=(const LumbraChild&) = delete;

    pid_t Pid() const { return ProcessId; }
    // True while the process has not ended.
    bool Running();
    // Waits at most timeoutSeconds for the end; kills it after that.
    LumbraRun Wait(double timeoutSeconds);

private:
    pid_t ProcessId;
    std::string StderrPath;
    std::string StdoutPath;
    bool Ended = false;
    int Status = 0;
};

class LumbraSandbox
{
public:
    LumbraSandbox();
    ~LumbraSandbox();
    LumbraSandbox(const LumbraSandbox&) = delete;
    LumbraSandbox& operator=(const LumbraSandbox&) = delete;

    // The sandbox's folders (each ending with "/").
    const std::string& Root() const { return RootDir; }
    std::string Home() const { return RootDir + "home/"; }
    std::string AppDir() const { return RootDir + "app/"; }
    std::string RuntimeDir() const { return RootDir + "runtime/"; }
    std::string DataDir() const { return AppDir() + "Lumbra_Data/"; }
    std::string ErrorLogDir() const { return Home() + ".local/state/lumbra/errorlogs/"; }

    // The program to run; empty: the built executable.
    std::string Executable;
    // Extra or replaced environment variables for the next runs.
    std::map<std::string, std::string> Env;
    // Environment variables removed for the next runs.
    std::vector<std::string> Unset;

    // Runs lumbra with the arguments and waits at most timeoutSeconds.
    LumbraRun Run(const std::vector<std::string>& arguments, double timeoutSeconds = 30) const;
    // Starts lumbra with the arguments and returns at once.
    std::unique_ptr<LumbraChild> Start(const std::vector<std::string>& arguments) const;

    // Replaces the settings file with these lines.
    void WriteSettings(const std::string& text) const;
    // Ids of processes still running with this sandbox's app folder.
    std::vector<pid_t> ProcessesLeft() const;

private:
    std::string RootDir;
    mutable int Starts = 0;
};

// Files in a folder, sorted by name.
std::vector<std::string> ListFiles(const std::string& folder);
