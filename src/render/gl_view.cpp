/*
 * Gives a view its OpenGL context and runs its frames. initialise drops an earlier context, then
 * makes one on a Qt window, on the window system's own target or, with a presenter, on an
 * offscreen surface with a framebuffer; it sets the default state and reads the driver's strings.
 * A frame then runs from clear or clearDepthOnly through the drawing to swapBuffers, which
 * delivers it to the chosen target. The extension list gathered during set-up is what the
 * swap-control functions search later. Frame operations check ready first and do nothing until
 * set-up has got far enough.
 */
#include "render/gl_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "diag/error_log.h"
#include "platform/native_gl_surface.h"
#include "render/sample_choice.h"
#include "render/frame_clock.h"

namespace lumbra::inline render {

namespace
{

// GLX entry points, looked up through the context so that this folder needs
// no window-system headers. Drawables are X ids.
using GlxQueryExtensionsString = const char* (*)(Display*, int);
using GlxQueryContext = int (*)(Display*, GLXContext, int, int*);
using GlxSwapIntervalEXT = void (*)(Display*, unsigned long, int);
using GlxQueryDrawable = void (*)(Display*, unsigned long, int, unsigned int*);
using GlxSwapIntervalMESA = int (*)(unsigned int);
using GlxGetSwapIntervalMESA = int (*)();
using GlxQueryCurrentRendererIntegerMESA = int (*)(int, unsigned int*);
// Attribute numbers for the calls above, written as literals: a wrong one would still compile and
// show only at run time.
constexpr int kGlxScreen = 0x800C;
constexpr int kGlxSwapIntervalValue = 0x20F1;
constexpr int kGlxRendererAccelerated = 0x8186;

// The X display and GLX context behind the current Qt context, when it is a GLX one.
struct GlxTarget {
    // Borrowed from Qt, not owned. Both stay null off X11 or with a context that is not GLX, so
    // callers test them before use.
    Display* dpy = nullptr;
    GLXContext context = nullptr;
};

GlxTarget glxTargetOf(QOpenGLContext* context)
{
    GlxTarget target;
    if (!context)
        return target;
    // qGuiApp is null while no application object exists, and nativeInterface gives null when the
    // platform or context is of another kind. Either way the empty target goes back.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    auto* glx = context->nativeInterface<QNativeInterface::QGLXContext>();
    if (!x11 || !glx)
        return target;
    target.dpy = x11->display();
    target.context = glx->nativeContext();
    return target;
}

// The window system's extension names of the context's screen; null when
// it is not a GLX context or does not say.
const char* windowSystemExtensions(QOpenGLContext* context)
{
    const GlxTarget glx = glxTargetOf(context);
    if (!glx.dpy || !glx.context)
        return nullptr;
    // glXQueryContext may be missing: the screen then stays 0. Without glXQueryExtensionsString
    // there is nothing to ask, so the answer is null.
    auto queryContext = reinterpret_cast<GlxQueryContext>(context->getProcAddress("glXQueryContext"));
    auto queryExtensions =
        reinterpret_cast<GlxQueryExtensionsString>(context->getProcAddress("glXQueryExtensionsString"));
    if (!queryExtensions)
        return nullptr;
    int screen = 0;
    if (queryContext)
        queryContext(glx.dpy, glx.context, kGlxScreen, &screen);
    return queryExtensions(glx.dpy, screen);
}

// The window system's own word on whether the current context's renderer
// is accelerated, where it offers one.
std::optional<bool> rendererAccelerated(QOpenGLContext* context)
{
    // Three answers are possible: true, false, or nullopt when the context is not GLX, the
    // extension is not listed, the entry point is missing or the query fails.
    const char* names = windowSystemExtensions(context);
    if (!names || std::string_view(names).find("GLX_MESA_query_renderer") == std::string_view::npos)
        return std::nullopt;
    // The extension name is checked before this lookup because a non-null GLX entry point does not
    // prove that the function is supported.
    auto query = reinterpret_cast<GlxQueryCurrentRendererIntegerMESA>(
        context->getProcAddress("glXQueryCurrentRendererIntegerMESA"));
    // The query takes neither display nor context, so it answers for whichever context is current;
    // the one passed in has to be current here.
    unsigned int value = 0;
    if (!query || !query(kGlxRendererAccelerated, &value))
        return std::nullopt;
    return value != 0;
}

std::string glText(GLenum name)
{
    // glGetString gives null without a current context or for a name it does not know. Building a
    // std::string from null is undefined, so null becomes an empty string, which callers test for.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string(text) : std::string();
}

// The names of a blank-separated list, one per line (no empty lines).
std::string onePerLine(const std::string& names)
{
    std::istringstream in(names);
    std::string name;
    std::string result;
    // Extraction skips runs of blanks, so "A  B " becomes "A\rB", with separators between names
    // only. hasExtension splits at the same '\r', so the two must change together.
    while (in >> name) {
        if (!result.empty())
            result += '\r';
        result += name;
    }
    return result;
}

} // namespace

// Replaces one for one in a copy, so the length stays the same. It stands outside the unnamed
// namespaces because the header declares it.
std::string replaceChar(const std::string& text, char from, char to)
{
    std::string result = text;
    for (char& c : result) {
        if (c == from)
            c = to;
    }
    return result;
}

namespace
{
QSurfaceFormat viewFormat(std::int32_t samples)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The fixed-function calls used below, such as glPushAttrib, glShadeModel and the matrix
    // stack, do not exist in a core profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    // No destination alpha: nothing reads it, and X servers (Xvfb among
    // them) offer multisampled visuals only without an alpha channel.
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(24);
    // Nothing draws with a stencil, and a stencil kept beside the depth
    // makes every depth clear a read-modify-write on a software renderer.
    format.setStencilBufferSize(0);
    format.setSamples(samples);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // initialise turns vertical sync off; setVSync decides afterwards.
    format.setSwapInterval(0);
    return format;
}

// GL_RGB8: a framebuffer without alpha, as the window's visual is, so the
// finished frame reads back as opaque pixels.
constexpr GLenum kOpaqueColourFormat = 0x8051;
} // namespace

GlView::GlView() = default;

GlView::~GlView()
{
    deleteContext();
}

// Both halves matter: initialise clears the flag at its start and sets it once a context exists,
// so during context creation, or after it failed, the view counts as not ready.
bool GlView::ready() const
{
    return m_initialised && (m_context || m_nativeContext);
}

// Leaves the new context current on success. On failure no new context is stored, so the caller
// can try again with another sample count.
bool GlView::createRenderContext(std::int32_t samples)
{
    if (m_native) {
        // With a native target m_context stays null and m_nativeContext stands in for it, which is
        // why later code asks for the native case first.
        m_nativeContext = m_native->createContext(samples);
        if (!m_nativeContext)
            return false;
        readGrantedSamples(samples);
        return true;
    }
    const QSurfaceFormat format = viewFormat(samples);

    // The window's visual is chosen when its surface is made, so a surface
    // made with another format is made again.
    if (m_window->surfaceType() != QSurface::OpenGLSurface || m_window->requestedFormat() != format || !m_window->handle()) {
        // Destroying the platform window also hides it, so its visibility is remembered and
        // restored only if it was showing.
        const bool visible = m_window->isVisible();
        if (m_window->handle())
            m_window->destroy();
        m_window->setSurfaceType(QSurface::OpenGLSurface);
        m_window->setFormat(format);
        m_window->create();
        if (visible)
            m_window->setVisible(true);
    }
    if (!m_window->handle())
        return false;

    // Held locally until it is current: when either step fails, the context is deleted on return
    // and m_context stays empty.
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    if (!context->create() || !context->makeCurrent(m_window))
        return false;
    m_context = std::move(context);
    readGrantedSamples(samples);
    return true;
}

// Must run with the new context current, as glGetIntegerv reports on that one.
void GlView::readGrantedSamples(std::int32_t samples)
{
    GLint sampleBuffers = 0;
    GLint granted = 0;
    GLint stencilBits = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_SAMPLES, &granted);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // The request counts as well as the grant. Asked for 4 and granted 4, m_samples is 4; granted
    // 1, it is 0; asked for 0, it is 0 even if the visual brings samples of its own.
    m_multisample = samples > 0 && sampleBuffers > 0 && granted > 1;
    m_samples = m_multisample ? granted : 0;
    m_stencilBits = stencilBits;
}

// Runs before each set-up and from the destructor, so it has to cope with having nothing to
// delete.
void GlView::deleteContext()
{
    if (m_nativeContext) {
        m_native->destroyContext();
        // Clearing the flag keeps a second call from destroying the native context again.
        m_nativeContext = false;
    }
    if (!m_context)
        return;
    if (m_framebuffer) {
        // OpenGL objects are freed in the current context, so the one that owns the framebuffer is
        // made current first, on the view's own surface because the window may be gone.
        makeCurrentForRelease();
        m_framebuffer.reset();
    }
    if (QOpenGLContext::currentContext() == m_context.get())
        m_context->doneCurrent();
    // The context goes before the surface it may last have been current on.
    m_context.reset();
    m_ownSurface.reset();
}

bool GlView::createOffWindowContext(std::int32_t asked)
{
    auto context = std::make_unique<QOpenGLContext>();
    // No samples here: frames are drawn into the framebuffer, which carries its own, and the
    // surface serves only to make the context current.
    context->setFormat(viewFormat(0));
    if (!context->create())
        return false;
    // Stored already at this point because makeCurrentForRelease works on m_context.
    m_context = std::move(context);
    if (!makeCurrentForRelease())
        return false;
    const SampleChoice choice =
        chooseSamples(asked, isSoftwareRenderer(glText(GL_RENDERER), rendererAccelerated(m_context.get())));
    // Uses the size that initialise stored beforehand. With a choice of 4 it tries 4 and then 0,
    // so the result is false only if the plain framebuffer fails too.
    const bool made = (choice.count > 0 && makeFramebuffer(m_width, m_height, choice.count)) ||
                      makeFramebuffer(m_width, m_height, 0);
    // Described after the attempts, when makeFramebuffer has set m_samples to what was really
    // granted.
    m_samplesText = describeSamples(choice, m_samples);
    m_stencilBits = 0;
    return made;
}

// The old framebuffer is replaced only once the new one is valid and bound; on failure
// m_framebuffer and the sample fields keep their values.
bool GlView::makeFramebuffer(std::int32_t width, std::int32_t height, std::int32_t samples)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    format.setSamples(samples);
    format.setInternalTextureFormat(kOpaqueColourFormat);
    auto framebuffer =
        std::make_unique<QOpenGLFramebufferObject>(std::max(width, 1), std::max(height, 1), format);
    if (!framebuffer->isValid() || !framebuffer->bind())
        return false;
    m_framebuffer = std::move(framebuffer);
    // Read back from the framebuffer, not taken from the parameter, as the driver may grant
    // another count. A count of 1 is stored as 0.
    m_samples = m_framebuffer->format().samples() > 1 ? m_framebuffer->format().samples() : 0;
    m_multisample = m_samples > 0;
    return true;
}

bool GlView::createContextWithSamples(std::int32_t asked)
{
    // For an explicit count the renderer is not looked at, hence the false. For the automatic
    // count this first choice is overwritten below.
    SampleChoice choice = chooseSamples(asked, false);
    if (asked == kAutomaticSamples) {
        // The renderer is known only from a context: a plain one first, made
        // again with samples only where the renderer can afford them.
        if (!createRenderContext(0))
            return false;
        choice =
            chooseSamples(asked, isSoftwareRenderer(glText(GL_RENDERER), rendererAccelerated(m_context.get())));
        if (choice.count == 0) {
            m_samplesText = describeSamples(choice, m_samples);
            return true;
        }
        // The plain context is removed before createRenderContext destroys and remakes the
        // window's surface for the new format.
        deleteContext();
    }
    // If the context with samples cannot be made, a plain one is tried before giving up.
    const bool made = (choice.count > 0 && createRenderContext(choice.count)) || createRenderContext(0);
    m_samplesText = describeSamples(choice, m_samples);
    return made;
}

void GlView::initialise(QWindow* dc, std::int32_t width, std::int32_t height, std::int32_t samples)
{
    // Cleared before anything can fail, so after the exception below the frame operations return
    // at once.
    m_initialised = false;
    m_window = dc;
    m_width = width;
    m_height = height;
    // A context of an earlier Init goes first.
    deleteContext();
    m_multisample = false;
    m_samples = 0;
    m_stencilBits = 0;
    // A null window is accepted only with a native target. When a presenter is set, it decides the
    // route, even if a native target is set too.
    if ((!dc && !m_native) || !(m_presenter ? createOffWindowContext(samples) : createContextWithSamples(samples))) {
        reportProblem("OpenGL Not Initialized", true);
        throw std::runtime_error("TOGL_Helper.Init: no OpenGL rendering context for the window");
    }

    glEnable(GL_TEXTURE_2D);
    glClearColor(m_clearColour[0] / 255.0f, m_clearColour[1] / 255.0f, m_clearColour[2] / 255.0f,
                 m_clearColour[3] / 255.0f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // With GL_LEQUAL a fragment at the stored depth still passes, so the same geometry can be
    // drawn over itself in a further pass.
    glDepthFunc(GL_LEQUAL);
    // Only the blend factors are set; blending itself is not enabled here. Once it is, a source
    // alpha of 0.25 gives a quarter new colour and three quarters old.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1.0f, 1.0f, 1.0f);

    // Has to be set before the next three calls, which return at once while ready is false.
    m_initialised = true;
    resize(width, height);
    clear();
    swapBuffers();
    // Texture rows are read without padding. An RGB row 3 pixels wide is 9 bytes; with the default
    // alignment of 4 OpenGL would step 12 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    m_versionText = glText(GL_VERSION);
    // Without a version string the remaining texts, the version number and the swap interval are
    // left as they were.
    if (m_versionText.empty()) {
        m_versionText = "Unknown";
        reportProblem("OpenGL Not Initialized", true);
        return;
    }
    // Cut at the first blank: "4.6.0 Compatibility Profile" gives "4.6.0" and so 4600. Without a
    // blank, find returns npos and the whole text is used.
    m_glVersion = versionNumber(m_versionText.substr(0, m_versionText.find(' ')));
    m_vendorText = glText(GL_VENDOR);
    m_rendererText = glText(GL_RENDERER);
    // Must precede the two steps after it, since getGlslVersion and setVSync search
    // m_extensionsText.
    m_extensionsText = getOglExtensions();
    m_glslVersionText = getGlslVersion();
    // Swap control is looked up in the extension list, so it is set only now.
    setVSync(false);
    if (ErrorLog* log = errorLog.load())
        log->copyGlInfo(m_versionText, m_vendorText, m_rendererText, m_extensionsText, m_glslVersionText, m_samples,
                        m_samplesText);
}

bool GlView::makeCurrent()
{
    // Being current on the offscreen surface is not enough for drawing: the framebuffer has to be
    // bound as well.
    if (m_presenter) {
        if (!m_framebuffer || !makeCurrentForRelease())
            return false;
        return m_framebuffer->bind();
    }
    if (m_nativeContext)
        return m_native->makeCurrent();
    return m_context && m_window && m_context->makeCurrent(m_window);
}

bool GlView::makeCurrentForRelease()
{
    if (m_nativeContext)
        return m_native->makeCurrentWithoutSurface();
    if (!m_context)
        return false;
    // Made on first use in the context's own format, so that the two are compatible, then reused
    // until deleteContext.
    if (!m_ownSurface) {
        m_ownSurface = std::make_unique<QOffscreenSurface>();
        m_ownSurface->setFormat(m_context->format());
        m_ownSurface->create();
    }
    return m_ownSurface->isValid() && m_context->makeCurrent(m_ownSurface.get());
}

std::string GlView::getOglExtensions()
{
    std::string names = glText(GL_EXTENSIONS);
    // Handled first, as m_context is null in this case. The blank keeps the last OpenGL name apart
    // from the first window-system name.
    if (m_nativeContext)
        return onePerLine(names + ' ' + m_native->extensions());
    if (!glxTargetOf(m_context.get()).context)
        return onePerLine(names);
    if (const char* windowSystem = windowSystemExtensions(m_context.get())) {
        names += ' ';
        names += windowSystem;
    } else if (m_context->getProcAddress("glXQueryExtensionsString")) {
        // Each glGetError call returns one recorded error and clears it. With 1280 pending and
        // nothing after it, the report ends in "1280 00000000".
        const GLenum first = glGetError();
        const GLenum second = glGetError();
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(second));
        reportProblem("GetOGLExtensions - " + std::to_string(first) + " " + hex, false);
    }
    return onePerLine(names);
}

std::string GlView::getGlslVersion()
{
    const std::string version = glText(GL_SHADING_LANGUAGE_VERSION);
    // The fallback searches the extension list, so m_extensionsText must already be filled.
    if (glGetError() != GL_NO_ERROR || version.empty())
        return hasExtension("GL_ARB_shading_language_100") ? "1.00" : "0.0";
    return version;
}

// Compares whole names, so "GLX_EXT_swap_control" is not found in a list that holds only
// "GLX_EXT_swap_control_tear".
bool GlView::hasExtension(const std::string& name) const
{
    std::size_t start = 0;
    while (start <= m_extensionsText.size()) {
        std::size_t end = m_extensionsText.find('\r', start);
        if (end == std::string::npos)
            end = m_extensionsText.size();
        if (m_extensionsText.compare(start, end - start, name) == 0)
            return true;
        // After the last name end is the list's size, so start becomes size + 1 and the loop ends.
        start = end + 1;
    }
    return false;
}

std::int32_t GlView::versionNumber(const std::string& text)
{
    static const std::int32_t kWeights[4] = {1000, 100, 10, 1};
    std::int32_t result = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        std::size_t end = text.find('.', start);
        const std::string component =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Six digits at most keep the sum within 32 bits: 999999 in all four places gives
        // 1110998889. An empty component, as after the dot in "4.", throws.
        if (component.empty() || component.size() > 6 ||
            component.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("'" + component + "' is not a valid integer value");
        result += std::stoi(component) * kWeights[part];
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

void GlView::resize(std::int32_t width, std::int32_t height)
{
    if (!ready())
        return;
    // Keeps the aspect ratio below from dividing by zero.
    if (height == 0)
        height = 1;
    // The width is clamped just as makeFramebuffer clamps it; otherwise a width of 0 would never
    // match the stored size of 1 and each call would make a new framebuffer.
    if (m_framebuffer && m_framebuffer->size() != QSize(std::max(width, 1), height))
        makeFramebuffer(width, height, m_samples);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, static_cast<double>(width) / static_cast<double>(height), nearPlane,
                   farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Kept after the height correction; begin2d falls back on these values.
    m_width = width;
    m_height = height;
}

void GlView::clear()
{
    startFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlView::clearDepthOnly()
{
    startFrame(GL_DEPTH_BUFFER_BIT);
}

void GlView::startFrame(std::uint32_t buffers)
{
    if (!ready())
        return;
    if (m_frameClock)
        m_frameClock->tick();
    // A stencil the visual came with is cleared in the same call: a depth
    // clear that had to keep it would read every pixel as well as write it.
    glClear(buffers | (m_stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0));
    // Acts on the current matrix mode, which resize and end2d leave at modelview. Drawing code
    // that switches modes has to switch back before the next frame.
    glLoadIdentity();
}

void GlView::swapBuffers()
{
    if (!ready())
        return;
    if (m_presenter) {
        if (!m_framebuffer)
            return;
        m_presenter(m_framebuffer->toImage());
        // Reading back a multisampled frame goes through a framebuffer of its own.
        m_framebuffer->bind();
        return;
    }
    if (m_nativeContext)
        m_native->swapBuffers();
    else if (m_window)
        m_context->swapBuffers(m_window);
}

void GlView::begin2d(std::int32_t width, std::int32_t height)
{
    if (!ready())
        return;
    if (width < 1)
        width = m_width;
    if (height < 1)
        height = m_height;
    // Switched off before the attributes are pushed, so the saved state has the test off; end2d
    // turns it on again itself after popping.
    glDisable(GL_DEPTH_TEST);
    // Attributes do not include the matrices, so projection and modelview are pushed separately.
    // Each begin2d needs one end2d to keep the three stacks level.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void GlView::end2d()
{
    if (!ready())
        return;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    // Popping the attributes brings back the matrix mode from before begin2d, so modelview is
    // selected explicitly.
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
}

bool GlView::swapControlOffered() const
{
    // A target of the window system's own paces its frames itself.
    if (m_nativeContext)
        return ready();
    return ready() && (hasExtension("GLX_EXT_swap_control") || hasExtension("GLX_MESA_swap_control"));
}

void GlView::setVSync(bool enabled)
{
    // A view drawing off its window never swaps: nothing to pace.
    // A target of the window system's own (no Qt window) paces its frames itself: VSync keeps its value.
    if (!ready() || !m_window || m_presenter)
        return;
    const GlxTarget glx = glxTargetOf(m_context.get());
    if (!glx.dpy)
        return;
    // On X11 winId is the window's X id, the drawable that the EXT calls expect.
    const unsigned long drawable = static_cast<unsigned long>(m_window->winId());
    const int interval = enabled ? 1 : 0;
    if (hasExtension("GLX_EXT_swap_control")) {
        auto swapInterval = reinterpret_cast<GlxSwapIntervalEXT>(m_context->getProcAddress("glXSwapIntervalEXT"));
        auto queryDrawable = reinterpret_cast<GlxQueryDrawable>(m_context->getProcAddress("glXQueryDrawable"));
        if (!swapInterval || !queryDrawable)
            return;
        swapInterval(glx.dpy, drawable, interval);
        unsigned int value = 0;
        queryDrawable(glx.dpy, drawable, kGlxSwapIntervalValue, &value);
        // Records what the window system reports after the change, so a refused request shows in
        // m_vSync.
        m_vSync = value == 1;
    } else if (hasExtension("GLX_MESA_swap_control")) {
        auto swapInterval = reinterpret_cast<GlxSwapIntervalMESA>(m_context->getProcAddress("glXSwapIntervalMESA"));
        auto getInterval =
            reinterpret_cast<GlxGetSwapIntervalMESA>(m_context->getProcAddress("glXGetSwapIntervalMESA"));
        if (!swapInterval || !getInterval)
            return;
        // This variant takes no drawable and acts on the current context, so the view's context
        // has to be current.
        swapInterval(static_cast<unsigned int>(interval));
        m_vSync = getInterval() == 1;
    }
}

void GlView::setClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    if (m_clearColour[0] == r && m_clearColour[1] == g && m_clearColour[2] == b && m_clearColour[3] == a)
        return;
    // Before set-up the colour is only stored, and initialise passes it to OpenGL.
    m_clearColour = {r, g, b, a};
    if (ready())
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// Alpha is left out; a component of 51 becomes 0.2.
Vector3f GlView::clearColourVector() const
{
    return Vector3f{m_clearColour[0] / 255.0f, m_clearColour[1] / 255.0f, m_clearColour[2] / 255.0f};
}

} // namespace lumbra::inline render
