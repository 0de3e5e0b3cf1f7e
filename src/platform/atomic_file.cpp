#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lumbra::inline platform {

bool writeFileAtomically(const std::string& path, const std::string& contents)
{
    std::string reason;
    return writeFileAtomically(path, contents, reason);
}

bool writeFileAtomically(const std::string& path, const std::string& contents, std::string& reason)
{
    // The first error is the one worth telling; cleaning up may set errno again.
    int error = 0;
    const auto fail = [&error] {
        if (error == 0)
            error = errno != 0 ? errno : EIO;
        return false;
    };
    std::string temporary = path + ".tmp-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        fail();
        reason = std::generic_category().message(error);
        return false;
    }
    const char* data = contents.data();
    size_t left = contents.size();
    bool ok = true;
    while (ok && left > 0) {
        errno = 0;
        ssize_t written = write(fd, data, left);
        if (written <= 0) {
            // A write of nothing with no error set still means the disk took no more.
            if (written == 0 && errno == 0)
                errno = ENOSPC;
            ok = fail();
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // mkstemp makes the file private; a settings file is as readable as any other.
    if (ok && (fchmod(fd, 0644) != 0 || fsync(fd) != 0))
        ok = fail();
    if (close(fd) != 0 && ok)
        ok = fail();
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0)
        ok = fail();
    if (!ok) {
        std::remove(temporary.c_str());
        reason = std::generic_category().message(error);
    }
    return ok;
}

} // namespace lumbra::inline platform
