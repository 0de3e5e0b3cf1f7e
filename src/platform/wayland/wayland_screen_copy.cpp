/*
 * Takes one output's picture from the compositor and returns it as a QImage. copyWaylandOutput()
 * requests a frame, hooks a listener to a Copy on its stack and makes round trips until that Copy
 * is ready or failed. The listener's callbacks move the Copy along: an offer fixes the layout,
 * startCopy() makes the shared memory and asks for the pixels, and the answer sets a flag.
 * picture() may run only after ready, and its result owns its pixels, because the Copy unmaps the
 * shared memory when it ends.
 */
#include "platform/wayland/wayland_screen_copy.h"

#include "platform/wayland/wayland_display.h"

#include <wayland-client.h>
#include <wlr-screencopy-unstable-v1-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace lumbra::inline platform {

namespace {

// The picture's rows as the compositor offers them in shared memory, and how Qt reads each layout.
std::optional<QImage::Format> imageFormat(std::uint32_t shmFormat)
{
    switch (shmFormat) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888: // the desktop is opaque, whatever its alpha says
        return QImage::Format_RGB32;
    // These words lie in memory as the bytes R, G, B, X, since wl_shm formats are little-endian,
    // and that is the byte order RGBX8888 reads.
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
        return QImage::Format_RGBX8888;
    default:
        return std::nullopt;
    }
}

// One copy from offer to result. The compositor offers one or more buffer
// layouts (version 3 ends the list with buffer_done, earlier versions offer
// one), we give it a shared-memory buffer of the first layout we read, and it
// says ready or failed.
struct Copy {
    explicit Copy(WaylandDisplay& display) : display(display) {}
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    WaylandDisplay& display;
    zwlr_screencopy_frame_v1* frame = nullptr;
    std::optional<std::uint32_t> format;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t stride = 0;
    std::uint32_t flags = 0;
    // -1 here and MAP_FAILED below mean "not obtained", so the destructor can run after a failure
    // at any step and release just what exists.
    int memory = -1;
    void* pixels = MAP_FAILED;
    std::size_t size = 0;
    wl_buffer* buffer = nullptr;
    bool copying = false;
    bool ready = false;
    bool failed = false;
    std::string problem;

    ~Copy()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pixels != MAP_FAILED)
            munmap(pixels, size);
        if (memory >= 0)
            close(memory);
        if (frame)
            zwlr_screencopy_frame_v1_destroy(frame);
    }

    void offered(std::uint32_t shmFormat, std::uint32_t offeredWidth, std::uint32_t offeredHeight,
                 std::uint32_t offeredStride)
    {
        // The first layout that imageFormat() knows is kept. With an unknown layout, then
        // XRGB8888, then ABGR8888 on offer, the copy uses XRGB8888.
        if (format || !imageFormat(shmFormat))
            return;
        format = shmFormat;
        width = offeredWidth;
        height = offeredHeight;
        stride = offeredStride;
    }

    void startCopy()
    {
        // An earlier-version frame comes here from its offer and a later one from buffer_done; the
        // flag keeps a repeated call from making a second buffer over the first.
        if (copying)
            return;
        copying = true;
        // Each layout we read has four bytes a pixel, so a row 1920 pixels wide needs a stride of
        // at least 7680. A shorter stride would let rows be read past their end.
        if (!format || width == 0 || height == 0 || stride < width * 4) {
            fail("the compositor offered no picture layout we read");
            return;
        }
        size = static_cast<std::size_t>(stride) * height;
        memory = memfd_create("lumbra-screen-copy", MFD_CLOEXEC);
        // A new memfd is zero bytes long; it must get its length before it is mapped, or touching
        // the pages would raise SIGBUS.
        if (memory < 0 || ftruncate(memory, static_cast<off_t>(size)) < 0) {
            fail("no shared memory for the copy");
            return;
        }
        pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
        if (pixels == MAP_FAILED) {
            fail("no shared memory for the copy");
            return;
        }
        wl_shm_pool* pool = wl_shm_create_pool(display.shm(), memory, static_cast<std::int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(width),
                                           static_cast<std::int32_t>(height), static_cast<std::int32_t>(stride),
                                           *format);
        // The buffer keeps the pool's memory alive on the compositor's side, so the pool itself is
        // not needed after this.
        wl_shm_pool_destroy(pool);
        zwlr_screencopy_frame_v1_copy(frame, buffer);
    }

    void fail(const char* why)
    {
        // The first reason is kept, as later failures tend to follow from it.
        failed = true;
        if (problem.empty())
            problem = why;
    }

    QImage picture() const
    {
        // The view only borrows the mapping; copy() gives the picture memory that outlives this
        // Copy.
        QImage view(static_cast<const uchar*>(pixels), static_cast<int>(width), static_cast<int>(height),
                    static_cast<qsizetype>(stride), *imageFormat(*format));
        QImage copied = view.copy();
        // With this flag the rows came bottom first, so they are turned over to put the top row at
        // index 0.
        if (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT)
            copied = copied.mirrored(false, true);
        return copied.convertToFormat(QImage::Format_RGB32);
    }
};

Copy& copyOf(void* data) { return *static_cast<Copy*>(data); }

// The data pointer in each callback is the Copy given to add_listener, which must therefore stay
// at one address while the frame lives.
const zwlr_screencopy_frame_v1_listener kFrameListener = {
    .buffer = [](void* data, zwlr_screencopy_frame_v1* frame, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t stride) {
        copyOf(data).offered(format, width, height, stride);
        // Before version 3 the one offer is the whole list.
        if (zwlr_screencopy_frame_v1_get_version(frame) < 3)
            copyOf(data).startCopy();
    },
    .flags = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) { copyOf(data).flags = flags; },
    .ready = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
        copyOf(data).ready = true;
    },
    .failed = [](void* data, zwlr_screencopy_frame_v1*) { copyOf(data).fail("the compositor refused the copy"); },
    .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .buffer_done = [](void* data, zwlr_screencopy_frame_v1*) { copyOf(data).startCopy(); },
};

// Round trips enough for the offer, the copy and its answer; a compositor that never answers is left.
constexpr int kMostRoundTrips = 20;

} // namespace

QImage copyWaylandOutput(WaylandDisplay& display, std::uint32_t outputName, std::string& problem)
{
    const WaylandOutput* output = display.output(outputName);
    if (!display.screencopy() || !display.shm()) {
        problem = "Unable to capture the desktop: the Wayland compositor offers no screen copy";
        return {};
    }
    if (!output) {
        problem = "Unable to capture the desktop: the output has gone";
        return {};
    }
    Copy copy(display);
    // The 0 asks for the picture without the mouse pointer drawn into it.
    copy.frame = zwlr_screencopy_manager_v1_capture_output(display.screencopy(), 0, output->output);
    zwlr_screencopy_frame_v1_add_listener(copy.frame, &kFrameListener, &copy);
    // The callbacks set ready or failed during a round trip. A broken connection also sets failed,
    // which ends the loop at once instead of using up the remaining trips.
    for (int trip = 0; trip < kMostRoundTrips && !copy.ready && !copy.failed; ++trip)
        if (!display.roundtrip())
            copy.fail("the Wayland connection broke");
    if (!copy.ready) {
        problem = "Unable to capture the desktop: " +
                  (copy.problem.empty() ? std::string("the compositor did not answer") : copy.problem);
        return {};
    }
    return copy.picture();
}

} // namespace lumbra::inline platform
