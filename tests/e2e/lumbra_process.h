#pragma once
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumbra {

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
    // What it has written to its standard error so far.
    std::string OutputSoFar() const;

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
    // Starts another program (a host of the saver, or what a host needs) with
    // the same environment, in a process group of its own so that all it
    // starts can be ended together. A name without a folder is looked for in PATH.
    std::unique_ptr<LumbraChild> StartHost(const std::vector<std::string>& command) const;
    // The environment of the runs: the test's own, with the sandbox's
    // folders, Env and Unset applied.
    std::map<std::string, std::string> Environment() const;

    // Replaces the settings file with these lines.
    void WriteSettings(const std::string& text) const;
    // Ids of processes still running with this sandbox's app folder or home.
    std::vector<pid_t> ProcessesLeft() const;

private:
    std::unique_ptr<LumbraChild> Spawn(std::vector<std::string> command, bool ownGroup) const;

    std::string RootDir;
    mutable int Starts = 0;
};

// The path of a program found in PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// Files in a folder, sorted by name.
std::vector<std::string> ListFiles(const std::string& folder);

} // namespace lumbra
