/*
 * Runs a callable in a forked child that has given up root, and brings its string back through a
 * pipe. The parent reads to the end of the pipe, then collects the child, whose exit status
 * decides whether the string counts. Folders the child must use have to be handed over before the
 * run.
 */
#include "support/unprivileged_run.h"

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumbra {

namespace
{
const passwd* UnprivilegedUser()
{
    // Null when the system has no such user; the result is shared storage that a later lookup may
    // overwrite.
    return getpwnam("nobody");
}

// Drops to the unprivileged user for good; false when that failed or could be undone.
bool DropPrivileges()
{
    if (geteuid() != 0)
        return true;
    const passwd* user = UnprivilegedUser();
    if (!user || user->pw_uid == 0)
        return false;
    // The user goes last: without root the groups could no longer be changed.
    if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)
        return false;
    // Getting root back has to fail, which shows that the saved user id is gone too.
    return geteuid() != 0 && setuid(0) != 0;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may take only part of the bytes, so the rest is offered again.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

std::optional<std::string> RunUnprivileged(const std::function<std::string()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(fds[0]);
        int status = 1;
        if (DropPrivileges()) {
            try {
                status = WriteAll(fds[1], work()) ? 0 : 1;
            } catch (...) {
                // Nothing may unwind past here, or the child would go on running the parent's
                // tests.
                status = 1;
            }
        }
        // The child leaves without the parent's exit handlers and test results.
        _exit(status);
    }
    // With this end still open in the parent, read would never report the end.
    close(fds[1]);
    std::string answer;
    char buffer[4096];
    // Reading comes before waitpid: a child with more than a pipeful to write would otherwise
    // block for good.
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

bool GiveToUnprivilegedUser(const std::string& path)
{
    if (geteuid() != 0)
        return true;
    const passwd* user = UnprivilegedUser();
    if (!user)
        return false;
    const uid_t uid = user->pw_uid;
    const gid_t gid = user->pw_gid;
    // lchown changes a symbolic link itself, not its target.
    bool ok = lchown(path.c_str(), uid, gid) == 0;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        for (std::filesystem::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            ok = lchown(it->path().c_str(), uid, gid) == 0 && ok;
    return ok && !ec;
}

} // namespace lumbra
