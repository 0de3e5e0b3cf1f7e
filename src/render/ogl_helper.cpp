/*
 * Manages the OpenGL context of a Qt window and the frames drawn with it. Init removes an earlier
 * context, makes one bound to the window or, when a Presenter is set, one with an offscreen
 * surface and framebuffer, and then sets the default drawing state and collects the driver's
 * strings. Each frame begins with Clear or ClearDepthOnly and ends with SwapBuffers, which swaps
 * the window or passes the finished image to Presenter. Begin2D and End2D bracket flat drawing
 * inside a frame. ExtensionsText, filled in Init, must exist before anything that calls
 * HasExtension.
 */
#include "render/ogl_helper.h"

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
#include "render/sample_choice.h"
#include "render/soft_timer.h"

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
// These must agree with the values GLX itself uses; the compiler has no header here to check them
// against.
constexpr int GlxScreen = 0x800C;
constexpr int GlxSwapIntervalValue = 0x20F1;
constexpr int GlxRendererAccelerated = 0x8186;

// The X display and GLX context behind the current Qt context, when it is a GLX one.
struct TGlxTarget {
    // Neither pointer is owned: both belong to Qt's platform layer. Null fields mean that there is
    // no GLX to talk to.
    Display* Dpy = nullptr;
    GLXContext Context = nullptr;
};

// Accepts null and then returns empty fields, so callers can pass Context.get() without testing
// it.
TGlxTarget GlxTargetOf(QOpenGLContext* context)
{
    TGlxTarget target;
    if (!context)
        return target;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    auto* glx = context->nativeInterface<QNativeInterface::QGLXContext>();
    // Both interfaces are required, so a GLX context is not reported without its display.
    if (!x11 || !glx)
        return target;
    target.Dpy = x11->display();
    target.Context = glx->nativeContext();
    return target;
}

// The window system's extension names of the context's screen; null when
// it is not a GLX context or does not say.
const char* WindowSystemExtensions(QOpenGLContext* context)
{
    const TGlxTarget glx = GlxTargetOf(context);
    if (!glx.Dpy || !glx.Context)
        return nullptr;
    auto queryContext = reinterpret_cast<GlxQueryContext>(context->getProcAddress("glXQueryContext"));
    auto queryExtensions =
        reinterpret_cast<GlxQueryExtensionsString>(context->getProcAddress("glXQueryExtensionsString"));
    if (!queryExtensions)
        return nullptr;
    // Stays 0 when glXQueryContext cannot be found, so the names of screen 0 are then asked for.
    int screen = 0;
    if (queryContext)
        queryContext(glx.Dpy, glx.Context, GlxScreen, &screen);
    return queryExtensions(glx.Dpy, screen);
}

// The window system's own word on whether the current context's renderer
// is accelerated, where it offers one.
std::optional<bool> RendererAccelerated(QOpenGLContext* context)
{
    // nullopt means "not known" and is kept apart from false, which means that the window system
    // itself says the renderer is not accelerated.
    const char* names = WindowSystemExtensions(context);
    if (!names || std::string_view(names).find("GLX_MESA_query_renderer") == std::string_view::npos)
        return std::nullopt;
    auto query = reinterpret_cast<GlxQueryCurrentRendererIntegerMESA>(
        context->getProcAddress("glXQueryCurrentRendererIntegerMESA"));
    unsigned int value = 0;
    // value counts only when the query succeeds; a failed one must not be read as "not
    // accelerated", which the initial 0 would suggest.
    if (!query || !query(GlxRendererAccelerated, &value))
        return std::nullopt;
    return value != 0;
}

std::string GLText(GLenum name)
{
    // The null test covers a missing current context and names the driver does not support. Init
    // and GetGLSLVersion treat the resulting empty string as "no answer".
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string(text) : std::string();
}

// The names of a blank-separated list, one per line (no empty lines).
std::string OnePerLine(const std::string& names)
{
    std::istringstream in(names);
    std::string name;
    std::string result;
    while (in >> name) {
        // The separator goes in front of each name but the first, so "A B" gives "A\rB" with
        // nothing trailing, and an empty input gives an empty result.
        if (!result.empty())
            result += '\r';
        result += name;
    }
    return result;
}

} // namespace

// The text passed in is left unchanged; when from does not occur, the result equals it.
std::string ReplaceChar(const std::string& text, char from, char to)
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
// CreateRenderContext compares this format with the one the window last asked for, so another
// sample count leads to a new window surface.
QSurfaceFormat ViewFormat(std::int32_t samples)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // Needed for the matrix stacks, glPushAttrib and the other fixed-function calls in this class,
    // which a core profile lacks.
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
    // Init turns vertical sync off; SetVSync decides afterwards.
    format.setSwapInterval(0);
    return format;
}

// GL_RGB8: a framebuffer without alpha, as the window's visual is, so the
// finished frame reads back as opaque pixels.
constexpr GLenum OpaqueColourFormat = 0x8051;
} // namespace

TOGL_Helper::TOGL_Helper() = default;

TOGL_Helper::~TOGL_Helper()
{
    DeleteContext();
}

bool TOGL_Helper::Ready() const
{
    // Initialised alone would not do: the context can be absent, and the frame methods use Context
    // without a test of their own.
    return Initialised && Context;
}

// Returns true with the new context current and the sample fields set. When it returns false,
// Context has not been replaced, so a caller may try another count.
bool TOGL_Helper::CreateRenderContext(std::int32_t samples)
{
    const QSurfaceFormat format = ViewFormat(samples);

    // The window's visual is chosen when its surface is made, so a surface
    // made with another format is made again.
    if (Window->surfaceType() != QSurface::OpenGLSurface || Window->requestedFormat() != format || !Window->handle()) {
        // Read before the window is destroyed, because destroying it hides it; a window that was
        // hidden stays hidden.
        const bool visible = Window->isVisible();
        if (Window->handle())
            Window->destroy();
        Window->setSurfaceType(QSurface::OpenGLSurface);
        // The format takes effect when the platform window is created, so it is set between
        // destroy and create.
        Window->setFormat(format);
        Window->create();
        if (visible)
            Window->setVisible(true);
    }
    // create reports nothing itself; a missing handle is the sign that it failed.
    if (!Window->handle())
        return false;

    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    // The queries below need a current context, so both steps must succeed before anything is
    // stored.
    if (!context->create() || !context->makeCurrent(Window))
        return false;
    Context = std::move(context);
    GLint sampleBuffers = 0;
    GLint granted = 0;
    GLint stencilBits = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_SAMPLES, &granted);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // All three conditions are needed. A request for 4 that is granted 4 gives Samples 4, while a
    // request for 0 gives 0 even on a visual with samples.
    Multisample = samples > 0 && sampleBuffers > 0 && granted > 1;
    Samples = Multisample ? granted : 0;
    StencilBits = stencilBits;
    return true;
}

void TOGL_Helper::DeleteContext()
{
    if (!Context)
        return;
    if (Framebuffer) {
        // The framebuffer's OpenGL names belong to this context, so it has to be current while
        // they are freed. The offscreen surface serves for that even when the window is gone.
        MakeCurrentForRelease();
        Framebuffer.reset();
    }
    // Only this context is released; if another one is current, it stays so.
    if (QOpenGLContext::currentContext() == Context.get())
        Context->doneCurrent();
    Context.reset();
    // Goes after the context, which may have been current on this surface until a moment ago.
    OwnSurface.reset();
}

bool TOGL_Helper::CreateOffWindowContext(std::int32_t asked)
{
    auto context = std::make_unique<QOpenGLContext>();
    // The context asks for no samples, since the framebuffer that receives the drawing has a
    // sample count of its own.
    context->setFormat(ViewFormat(0));
    if (!context->create())
        return false;
    Context = std::move(context);
    // Needs Context to be stored already, and leaves it current for the renderer query that
    // follows.
    if (!MakeCurrentForRelease())
        return false;
    const SampleChoice choice =
        ChooseSamples(asked, IsSoftwareRenderer(GLText(GL_RENDERER), RendererAccelerated(Context.get())));
    // The framebuffer with samples is tried first and a plain one second, both in the size that
    // Init stored before calling.
    const bool made = (choice.Count > 0 && MakeFramebuffer(Width, Height, choice.Count)) ||
                      MakeFramebuffer(Width, Height, 0);
    // Comes after MakeFramebuffer, which updates Samples with the count obtained.
    SamplesText = DescribeSamples(choice, Samples);
    StencilBits = 0;
    return made;
}

bool TOGL_Helper::MakeFramebuffer(std::int32_t width, std::int32_t height, std::int32_t samples)
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::Depth);
    format.setSamples(samples);
    format.setInternalTextureFormat(OpaqueColourFormat);
    // Sizes below 1 are raised to 1, so a window that has no size yet still gets a framebuffer.
    auto framebuffer =
        std::make_unique<QOpenGLFramebufferObject>(std::max(width, 1), std::max(height, 1), format);
    // On failure the new object is dropped and Framebuffer, Samples and Multisample stay as they
    // were.
    if (!framebuffer->isValid() || !framebuffer->bind())
        return false;
    Framebuffer = std::move(framebuffer);
    // The framebuffer's own format tells what was granted, which can differ from the request; 1 is
    // treated as no multisampling.
    Samples = Framebuffer->format().samples() > 1 ? Framebuffer->format().samples() : 0;
    Multisample = Samples > 0;
    return true;
}

bool TOGL_Helper::CreateContextWithSamples(std::int32_t asked)
{
    // This result is used as it stands only for an explicit count; the automatic case replaces it
    // once a renderer is known.
    SampleChoice choice = ChooseSamples(asked, false);
    if (asked == AutomaticSamples) {
        // The renderer is known only from a context: a plain one first, made
        // again with samples only where the renderer can afford them.
        if (!CreateRenderContext(0))
            return false;
        choice =
            ChooseSamples(asked, IsSoftwareRenderer(GLText(GL_RENDERER), RendererAccelerated(Context.get())));
        // The plain context already fits a choice of no samples, so it is kept and nothing is made
        // twice.
        if (choice.Count == 0) {
            SamplesText = DescribeSamples(choice, Samples);
            return true;
        }
        // Deleted before the window's surface is rebuilt, so that no context is still current on
        // the surface being destroyed.
        DeleteContext();
    }
    // A choice of 8 that cannot be met falls straight back to 0; the counts between are not tried.
    const bool made = (choice.Count > 0 && CreateRenderContext(choice.Count)) || CreateRenderContext(0);
    SamplesText = DescribeSamples(choice, Samples);
    return made;
}

void TOGL_Helper::Init(QWindow* dc, std::int32_t width, std::int32_t height, std::int32_t samples)
{
    // Stays false until a context exists, so an Init that throws leaves the frame methods without
    // effect.
    Initialised = false;
    Window = dc;
    // Stored ahead of context creation because CreateOffWindowContext sizes its framebuffer from
    // them.
    Width = width;
    Height = height;
    // A context of an earlier Init goes first.
    DeleteContext();
    Multisample = false;
    Samples = 0;
    StencilBits = 0;
    // The window is required even with a Presenter, although the context is then not bound to it.
    if (!dc || !(Presenter ? CreateOffWindowContext(samples) : CreateContextWithSamples(samples))) {
        AddToErrorLog("OpenGL Not Initialized", true);
        throw std::runtime_error("TOGL_Helper.Init: no OpenGL rendering context for the window");
    }

    glEnable(GL_TEXTURE_2D);
    glClearColor(ClearColour[0] / 255.0f, ClearColour[1] / 255.0f, ClearColour[2] / 255.0f,
                 ClearColour[3] / 255.0f);
    glShadeModel(GL_SMOOTH);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Lets a fragment of equal depth pass, so a second pass over the same surface is not rejected.
    glDepthFunc(GL_LEQUAL);
    // Sets the factors for ordinary transparency but leaves blending off; code that wants it
    // enables GL_BLEND.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1.0f, 1.0f, 1.0f);

    // Resize, Clear and SwapBuffers test Ready, so the flag has to be set before them.
    Initialised = true;
    Resize(width, height);
    Clear();
    // Shows one frame in the clear colour during set-up. With a Presenter this means that it is
    // called once before Init returns.
    SwapBuffers();
    // Allows tightly packed texture rows: 5 RGB pixels take 15 bytes, which the default alignment
    // of 4 would stretch to 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    VersionText = GLText(GL_VERSION);
    if (VersionText.empty()) {
        VersionText = "Unknown";
        AddToErrorLog("OpenGL Not Initialized", true);
        return;
    }
    // Only the part before the first blank is parsed: "3.3.0 Compatibility Profile" becomes
    // "3.3.0" and gives 3000 + 300 + 0 = 3300.
    GLVersion = VersionToInt(VersionText.substr(0, VersionText.find(' ')));
    VendorText = GLText(GL_VENDOR);
    RendererText = GLText(GL_RENDERER);
    // Filled before the shading-language version and swap control, which both look names up in it.
    ExtensionsText = GetOGLExtensions();
    GLSLVersionText = GetGLSLVersion();
    // Swap control is looked up in the extension list, so it is set only now.
    SetVSync(false);
    if (ErrorLog)
        ErrorLog->CopyGLInfo(VersionText, VendorText, RendererText, ExtensionsText, GLSLVersionText, Samples,
                             SamplesText);
}

bool TOGL_Helper::MakeCurrent()
{
    // Off the window, drawing needs the framebuffer bound as well as the context current, so both
    // have to succeed.
    if (Presenter) {
        if (!Framebuffer || !MakeCurrentForRelease())
            return false;
        return Framebuffer->bind();
    }
    return Context && Window && Context->makeCurrent(Window);
}

bool TOGL_Helper::MakeCurrentForRelease()
{
    if (!Context)
        return false;
    // Created once, in the context's format so that the two match, and kept until DeleteContext.
    if (!OwnSurface) {
        OwnSurface = std::make_unique<QOffscreenSurface>();
        OwnSurface->setFormat(Context->format());
        OwnSurface->create();
    }
    return OwnSurface->isValid() && Context->makeCurrent(OwnSurface.get());
}

std::string TOGL_Helper::GetOGLExtensions()
{
    std::string names = GLText(GL_EXTENSIONS);
    // Without GLX there are no window-system names to add, so only OpenGL's own are returned.
    if (!GlxTargetOf(Context.get()).Context)
        return OnePerLine(names);
    if (const char* windowSystem = WindowSystemExtensions(Context.get())) {
        names += ' ';
        // The blank added before this keeps two names from running together; OnePerLine removes
        // any surplus.
        names += windowSystem;
    } else if (Context->getProcAddress("glXQueryExtensionsString")) {
        // Reached when the entry point exists but gave no names. The two calls take up to two
        // recorded errors; the log shows the first in decimal and the second in hexadecimal.
        const GLenum first = glGetError();
        const GLenum second = glGetError();
        // Eight hexadecimal digits and the closing zero.
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(second));
        AddToErrorLog("GetOGLExtensions - " + std::to_string(first) + " " + hex, false);
    }
    return OnePerLine(names);
}

std::string TOGL_Helper::GetGLSLVersion()
{
    const std::string version = GLText(GL_SHADING_LANGUAGE_VERSION);
    // An OpenGL error or an empty answer leads to the extension list: "1.00" when the
    // shading-language extension is there, "0.0" when it is not.
    if (glGetError() != GL_NO_ERROR || version.empty())
        return HasExtension("GL_ARB_shading_language_100") ? "1.00" : "0.0";
    return version;
}

bool TOGL_Helper::HasExtension(const std::string& name) const
{
    std::size_t start = 0;
    // For the list "A\rBC", of size 4, start takes the values 0 and 2 and then 5, which ends the
    // loop. An empty list gives one comparison with an empty name.
    while (start <= ExtensionsText.size()) {
        std::size_t end = ExtensionsText.find('\r', start);
        if (end == std::string::npos)
            end = ExtensionsText.size();
        // The length is part of the comparison, so a name that merely begins with the one sought
        // does not match.
        if (ExtensionsText.compare(start, end - start, name) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::int32_t TOGL_Helper::VersionToInt(const std::string& text)
{
    static const std::int32_t weights[4] = {1000, 100, 10, 1};
    std::int32_t result = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        std::size_t end = text.find('.', start);
        const std::string component =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Checked before std::stoi, which would accept leading blanks and signs and stop at
        // trailing letters. The limit of 6 digits keeps the weighted sum inside 32 bits.
        if (component.empty() || component.size() > 6 ||
            component.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("'" + component + "' is not a valid integer value");
        result += std::stoi(component) * weights[part];
        // A text with fewer than four components ends here, and the missing ones count as 0.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

void TOGL_Helper::Resize(std::int32_t width, std::int32_t height)
{
    if (!Ready())
        return;
    // A minimised window can report no height; Resize(800, 0) continues with an aspect ratio of
    // 800 instead of dividing by zero.
    if (height == 0)
        height = 1;
    // Remade only on a real change of size, with the same clamp on the width as in
    // MakeFramebuffer, so that a width of 0 does not cause a new one each time.
    if (Framebuffer && Framebuffer->size() != QSize(std::max(width, 1), height))
        MakeFramebuffer(width, height, Samples);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FieldOfView, static_cast<double>(width) / static_cast<double>(height), NearPlane,
                   FarPlane);
    // Modelview is left selected because StartFrame resets whichever matrix is current.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Begin2D uses the stored size when it is given none.
    Width = width;
    Height = height;
}

void TOGL_Helper::Clear()
{
    StartFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TOGL_Helper::ClearDepthOnly()
{
    StartFrame(GL_DEPTH_BUFFER_BIT);
}

void TOGL_Helper::StartFrame(std::uint32_t buffers)
{
    if (!Ready())
        return;
    // The clock moves once for each frame started, so calling both Clear and ClearDepthOnly in one
    // frame would advance it twice.
    if (FrameClock)
        FrameClock->Update();
    // A stencil the visual came with is cleared in the same call: a depth
    // clear that had to keep it would read every pixel as well as write it.
    glClear(buffers | (StencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0));
    glLoadIdentity();
}

void TOGL_Helper::SwapBuffers()
{
    if (!Ready())
        return;
    if (Presenter) {
        if (!Framebuffer)
            return;
        // The image is taken before any later drawing can alter the framebuffer, and Presenter
        // runs inside this call.
        Presenter(Framebuffer->toImage());
        // Reading back a multisampled frame goes through a framebuffer of its own.
        Framebuffer->bind();
        return;
    }
    if (Window)
        Context->swapBuffers(Window);
}

void TOGL_Helper::Begin2D(std::int32_t width, std::int32_t height)
{
    if (!Ready())
        return;
    // After Resize(800, 600), Begin2D(0, 0) spans x from 0 to 800 and y from 0 to 600, one unit
    // per pixel.
    if (width < 1)
        width = Width;
    if (height < 1)
        height = Height;
    // Precedes the push, so the saved attributes hold a disabled depth test; End2D therefore
    // enables it by hand.
    glDisable(GL_DEPTH_TEST);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    // Matrices are not among the pushed attributes, so each stack gets its own push, and End2D
    // must pop both.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void TOGL_Helper::End2D()
{
    if (!Ready())
        return;
    // Each pop acts on the selected stack, so the mode is chosen before it.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    // Comes after the pop, which would otherwise leave the test off. Depth testing is on after
    // End2D whatever it was before Begin2D.
    glEnable(GL_DEPTH_TEST);
}

bool TOGL_Helper::SwapControlOffered() const
{
    return Ready() && (HasExtension("GLX_EXT_swap_control") || HasExtension("GLX_MESA_swap_control"));
}

void TOGL_Helper::SetVSync(bool enabled)
{
    // A view drawing off its window never swaps: nothing to pace.
    if (!Ready() || !Window || Presenter)
        return;
    const TGlxTarget glx = GlxTargetOf(Context.get());
    if (!glx.Dpy)
        return;
    const unsigned long drawable = static_cast<unsigned long>(Window->winId());
    const int interval = enabled ? 1 : 0;
    // Tried first because it names the drawable explicitly; the MESA variant is used only when
    // this one is not listed.
    if (HasExtension("GLX_EXT_swap_control")) {
        auto swapInterval = reinterpret_cast<GlxSwapIntervalEXT>(Context->getProcAddress("glXSwapIntervalEXT"));
        auto queryDrawable = reinterpret_cast<GlxQueryDrawable>(Context->getProcAddress("glXQueryDrawable"));
        // Without both entry points nothing is changed, since the result could not be read back.
        if (!swapInterval || !queryDrawable)
            return;
        swapInterval(glx.Dpy, drawable, interval);
        unsigned int value = 0;
        queryDrawable(glx.Dpy, drawable, GlxSwapIntervalValue, &value);
        // VSync holds the interval the window system reports, not the one requested.
        VSync = value == 1;
    } else if (HasExtension("GLX_MESA_swap_control")) {
        auto swapInterval = reinterpret_cast<GlxSwapIntervalMESA>(Context->getProcAddress("glXSwapIntervalMESA"));
        auto getInterval =
            reinterpret_cast<GlxGetSwapIntervalMESA>(Context->getProcAddress("glXGetSwapIntervalMESA"));
        if (!swapInterval || !getInterval)
            return;
        // Takes no drawable, so it affects the current context, which has to be this one.
        swapInterval(static_cast<unsigned int>(interval));
        VSync = getInterval() == 1;
    }
}

void TOGL_Helper::SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    // An unchanged colour costs no OpenGL call.
    if (ClearColour[0] == r && ClearColour[1] == g && ClearColour[2] == b && ClearColour[3] == a)
        return;
    ClearColour = {r, g, b, a};
    // glClearColor needs a context; before Init the stored colour waits until Init applies it.
    if (Ready())
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// Gives the three colour parts without alpha: 255 becomes 1.0 and 51 becomes 0.2.
TVector3f TOGL_Helper::GetClearColour() const
{
    return TVector3f{ClearColour[0] / 255.0f, ClearColour[1] / 255.0f, ClearColour[2] / 255.0f};
}
