#pragma once
#include <map>
#include <string>
#include <vector>

// Runs the built executable with a prepared environment and collects what
// it leaves behind. Every test gets its own HOME, XDG folders and app
// folder, so runs never share the instance lock or the error logs.
struct LumbraRun {
    int ExitCode = -1;     // -1 when it had to be killed
    bool TimedOut = false;
    std::string Stderr;
};

class LumbraSandbox {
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
    std::string ErrorLogDir() const { return Home() + ".local/share/sslumbra/errorlogs/"; }

    // Extra or replaced environment variables for the next runs.
    std::map<std::string, std::string> Env;

    // Runs lumbra with the arguments and waits at most timeoutSeconds.
    LumbraRun Run(const std::vector<std::string>& arguments, double timeoutSeconds = 30) const;

private:
    std::string RootDir;
};

// Files in a folder, sorted by name.
std::vector<std::string> ListFiles(const std::string& folder);
