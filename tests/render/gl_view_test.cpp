/*
 * Checks GlView against a real OpenGL context by reading back pixels and GL state, and checks its
 * behaviour with no context at all. Most drawing tests take a ready view from GLTestWindow, clear
 * it, draw with FillRect2D between begin2d and end2d, and read pixels before any swap. The others
 * build their own windows, to control the order of showing, initialising and destroying. A QWindow
 * needs the GUI application first, and tests that need a display are skipped without one.
 */
#include "render/gl_view.h"

#include "platform/child_window.h"

#include "render/sample_choice.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QImage>
#include <QOpenGLContext>
#include <QWindow>

#include <array>
#include <memory>
#include <stdexcept>

#include "render_test_support.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

// A macro because skipping and asserting return from the function they stand in; inside a helper
// function they would end only the helper and the test would run on.
#define REQUIRE_GL(window)                                                                                   \
    if (!HaveDisplay()) {                                                                                    \
        GTEST_SKIP() << "no X display";                                                                      \
    }                                                                                                        \
    ASSERT_TRUE((window).Ok()) << "no OpenGL context"

using RGB = std::array<std::uint8_t, 3>;

// Fills the pixels from x to x + w - 1 and y to y + h - 1 when one unit is one pixel. Texturing is
// switched off so that the plain colour shows, and afterwards white and texturing are put back, as
// initialise leaves them.
void FillRect2D(float x, float y, float w, float h, float r, float g, float b)
{
    glDisable(GL_TEXTURE_2D);
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
}

TEST(GlViewVersionNumber, ComponentsAreWeightedThousandsToOnes)
{
    // Components weigh 1000, 100, 10 and 1, and a fifth is ignored. A component above 9 carries
    // over: "4.10" is 4 * 1000 + 10 * 100 = 5000.
    const struct {
        const char* Text;
        std::int32_t Expected;
    } cases[] = {
        {"2.1.2", 2120},   {"1.4", 1400},       {"4.6.0", 4600}, {"3", 3000},
        {"1.2.3.4", 1234}, {"1.2.3.4.9", 1234}, {"4.10", 5000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlView::versionNumber(c.Text), c.Expected) << c.Text;
}

TEST(GlViewVersionNumber, ANonNumberRaisesAnError)
{
    // Covers empty text, an empty component, letters before or after digits, and a number too
    // large for 32 bits. "4.6 Mesa" fails too, so a driver's version text must be cut at its first
    // blank before it is passed in.
    for (const char* text : {"", "x.1", "4.6a", "1..2", "4.6 Mesa", "99999999999"})
        EXPECT_THROW(GlView::versionNumber(text), std::invalid_argument) << text;
}

TEST(ReplaceChar, ReplacesEveryOccurrence)
{
    EXPECT_EQ(replaceChar("a b  c", ' ', '\r'), "a\rb\r\rc");
    EXPECT_EQ(replaceChar("", ' ', '\r'), "");
}

TEST(GlView, DefaultsBeforeInitAndOperationsWithoutContextDoNothing)
{
    GlView helper;
    EXPECT_FALSE(helper.initialised());
    EXPECT_TRUE(helper.vSync());
    EXPECT_EQ(helper.glVersion(), 0);
    EXPECT_EQ(helper.fieldOfView, 45.0);
    EXPECT_EQ(helper.nearPlane, 4.0);
    EXPECT_EQ(helper.farPlane, 40000.0);
    for (const std::string* text : {&helper.versionText(), &helper.vendorText(), &helper.rendererText(),
                                    &helper.extensionsText(), &helper.glslVersionText()})
        EXPECT_EQ(*text, "Unknown");
    EXPECT_EQ(helper.clearColour(), (std::array<std::uint8_t, 4>{40, 111, 162, 255}));

    // A clock is attached and moved 60 counts, so a frame counted by mistake would show as a frame
    // time of 0.1.
    DrivenClock clock;
    FrameClock timer = DrivenFrameClock(clock);
    helper.setFrameClock(&timer);
    clock.Advance(60);
    helper.resize(100, 50);
    helper.clear();
    helper.begin2d(0, 0);
    helper.end2d();
    helper.swapBuffers();
    helper.setVSync(false);
    EXPECT_EQ(helper.width(), 0);
    EXPECT_TRUE(helper.vSync());
    EXPECT_EQ(timer.frameTime, 0) << "Clear without a context must not count a frame";

    // The clear colour is plain state and can be set without a context; alpha becomes 255 when
    // left out.
    helper.setClearColour(1, 2, 3);
    EXPECT_EQ(helper.clearColour(), (std::array<std::uint8_t, 4>{1, 2, 3, 255}));
    const Vector3f colour = helper.clearColourVector();
    EXPECT_FLOAT_EQ(colour.x, 1 / 255.0f);
    EXPECT_FLOAT_EQ(colour.y, 2 / 255.0f);
    EXPECT_FLOAT_EQ(colour.z, 3 / 255.0f);
}

TEST(GlView, InitWithoutWindowReportsAndRaises)
{
    CapturedErrorLog log;
    // A fatal report ends the process when a log exists; this one only collects.
    errorLog = nullptr;
    // The captured log's destructor puts the earlier log pointer back, so setting it to null above
    // lasts only for this test.
    GlView helper;
    EXPECT_THROW(helper.initialise(nullptr, 10, 10, 0), std::runtime_error);
    EXPECT_FALSE(helper.initialised());
    EXPECT_EQ(helper.versionText(), "Unknown");
}

TEST(GlView, InitReadsTheDriverStringsAndHandsThemToTheLog)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    // The log must be in place before the window is made, because initialising the view is what
    // hands it the driver strings.
    CapturedErrorLog log;
    GLTestWindow window(64, 48);
    ASSERT_TRUE(window.Ok());
    GlView& helper = window.Helper();

    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(helper.versionText(), version);
    // The number comes from the text before the first blank. Without a blank, find returns npos
    // and substr keeps the whole text.
    EXPECT_EQ(helper.glVersion(), GlView::versionNumber(version.substr(0, version.find(' '))));
    EXPECT_GE(helper.glVersion(), 1100);
    EXPECT_EQ(helper.vendorText(), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    EXPECT_EQ(helper.rendererText(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    EXPECT_NE(helper.glslVersionText(), "Unknown");

    // One name per line: no blanks, no empty lines, GL's and GLX's names both present.
    const std::string& ext = helper.extensionsText();
    EXPECT_EQ(ext.find(' '), std::string::npos);
    EXPECT_EQ(ext.find("\r\r"), std::string::npos);
    EXPECT_NE(ext.back(), '\r');
    // Separators are added at both ends so that only a whole name matches, also when it is the
    // first or last, and not a longer name that begins the same way.
    EXPECT_NE(("\r" + ext + "\r").find("\rGL_ARB_texture_env_combine\r"), std::string::npos);
    EXPECT_NE(ext.find("\rGLX_"), std::string::npos);

    EXPECT_EQ(log.Version(), helper.versionText());
    EXPECT_EQ(log.Vendor(), helper.vendorText());
    EXPECT_EQ(log.Renderer(), helper.rendererText());
    EXPECT_EQ(log.Extensions(), helper.extensionsText());
    EXPECT_EQ(log.GLSL(), helper.glslVersionText());
    EXPECT_TRUE(log.errors().empty());
}

TEST(GlView, InitSetsTheDefaultState)
{
    GLTestWindow window(32, 32);
    REQUIRE_GL(window);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_SMOOTH);
    // Blending is off, but its function is already set, so drawing code only has to enable it.
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    // Rows of pixels are read without padding. With GL's default of 4, a row of three RGB pixels,
    // 9 bytes, would be taken as 12.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    EXPECT_EQ(value, 1);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 3.0f);
    GLdouble depth = 0;
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 1.0);
}

// Xvfb offers visuals of four samples only, so asking for 2 or 8 gets four
// (and the log says so); its renderer, llvmpipe, draws on the processor and
// gets none of its own choice.
TEST(GlView, TheViewHasTheSamplesAskedForOrThoseThatFitTheRenderer)
{
    const struct {
        std::int32_t Asked;
        std::int32_t Granted;
        const char* LogText;
    } cases[] = {
        {0, 0, "None (turned off)"},
        {2, 4, "4 samples (asked for; 2 samples wanted, the view offers 4)"},
        {4, 4, "4 samples (asked for)"},
        {8, 4, "4 samples (asked for; 8 samples wanted, the view offers 4)"},
        {kAutomaticSamples, 0, "None (automatic: a software renderer)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Asked);
        // Each case has its own log, made before its window, so the text read below belongs to
        // this view alone.
        CapturedErrorLog log;
        GLTestWindow window(16, 16, c.Asked);
        REQUIRE_GL(window);
        // The automatic case expects no samples only because the renderer is a software one, so
        // that is confirmed first.
        ASSERT_TRUE(isSoftwareRenderer(window.Helper().rendererText(), std::nullopt))
            << "tests draw with llvmpipe";
        GLint buffers = 0, samples = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
        glGetIntegerv(GL_SAMPLES, &samples);
        EXPECT_EQ(window.Helper().multisample(), c.Granted > 0);
        EXPECT_EQ(buffers, c.Granted > 0 ? 1 : 0);
        EXPECT_EQ(samples, c.Granted);
        EXPECT_EQ(window.Helper().samples(), c.Granted);
        EXPECT_EQ(log.Samples(), c.Granted) << "the error log's OpenGL section names the samples";
        EXPECT_EQ(log.SamplesText(), c.LogText) << "and says why";
    }
}

// Nothing draws with a stencil: the view has a depth buffer of 24 bits or more and none.
TEST(GlView, TheViewHasADepthBufferAndNoStencil)
{
    // Both a plain and a multisampled view are tried, since the sample count takes part in
    // choosing the framebuffer format.
    for (std::int32_t asked : {0, 4}) {
        GLTestWindow window(16, 16, asked);
        REQUIRE_GL(window);
        // The starting values would fail the checks below, so a query that writes nothing cannot
        // pass.
        GLint depthBits = 0, stencilBits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        EXPECT_GE(depthBits, 24) << asked;
        EXPECT_EQ(stencilBits, 0) << asked;
    }
}

TEST(GlView, ClearFillsWithTheClearColourAndAdvancesTheTimer)
{
    DrivenClock clock;
    FrameClock timer = DrivenFrameClock(clock);
    GLTestWindow window(32, 32);
    REQUIRE_GL(window);
    GlView& helper = window.Helper();
    helper.setFrameClock(&timer);

    // This clear also ticks the frame clock, so the 90 counts added later are measured from here.
    helper.clear();
    EXPECT_EQ(window.RGB(5, 5), (RGB{40, 111, 162}));

    helper.setClearColour(200, 10, 30);
    clock.Advance(90); // 0.15 s at 600 counts per second
    helper.clear();
    EXPECT_EQ(window.RGB(31, 31), (RGB{200, 10, 30}));
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.frameTime), 0.15);
    GLfloat matrix[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    // GL stores matrices by column, so elements 12 to 14 are the translation. With the diagonal
    // check below, this expects clear to leave the model-view matrix at identity.
    EXPECT_EQ(matrix[12] + matrix[13] + matrix[14], 0.0f);
    EXPECT_EQ(matrix[0] * matrix[5] * matrix[10] * matrix[15], 1.0f);
}

// For a frame whose background covers the view: the colour stays as it
// was, the depth is cleared, and the frame is counted as by Clear.
TEST(GlView, ClearDepthOnlyKeepsTheColourAndStartsTheFrame)
{
    DrivenClock clock;
    FrameClock timer = DrivenFrameClock(clock);
    GLTestWindow window(32, 32);
    REQUIRE_GL(window);
    GlView& helper = window.Helper();
    helper.setFrameClock(&timer);
    // Black differs from the green drawn next, so a colour clear in clearDepthOnly would show in
    // the pixel read.
    helper.setClearColour(0, 0, 0);
    helper.clear();
    helper.begin2d(0, 0);
    FillRect2D(0, 0, 32, 32, 0, 1, 0);
    helper.end2d();
    // Depth 0 everywhere, so the read below sees it cleared to 1 again.
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back to the value initialise set, so the call under test clears to 1 and not to the 0 used
    // for preparation.
    glClearDepth(1.0);
    clock.Advance(30);
    helper.clearDepthOnly();
    EXPECT_EQ(window.RGB(16, 16), (RGB{0, 255, 0}));
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.frameTime), 0.05);
    GLfloat depth = 0;
    glReadPixels(16, 16, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
}

TEST(GlView, AClearColourSetBeforeInitIsAppliedByInit)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureGuiApplication());
    QWindow target;
    target.setGeometry(0, 0, 16, 16);
    GlView helper;
    // Set while there is no context, so initialise has to pass the stored colour on to GL.
    // GLTestWindow cannot serve here because its view is already initialised.
    helper.setClearColour(12, 34, 56, 255);
    helper.initialise(&target, 16, 16, 0);
    target.show();
    QCoreApplication::processEvents();
    helper.makeCurrent();
    helper.clear();
    std::uint8_t pixel[4] = {};
    // The frame has not been swapped, so it is still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((RGB{pixel[0], pixel[1], pixel[2]}), (RGB{12, 34, 56}));
}

TEST(GlView, InitOnAShownWindowAndAgainOnTheSameHelper)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureGuiApplication());
    QWindow target;
    target.setGeometry(0, 0, 24, 24);
    target.show();
    QCoreApplication::processEvents();
    GlView helper;
    // The second round initialises the same view on the same window. Its different red shows that
    // the pixel comes from the new round and not from what the first one left.
    for (std::uint8_t red : {std::uint8_t{90}, std::uint8_t{180}}) {
        helper.initialise(&target, 24, 24, 4);
        ASSERT_TRUE(helper.initialised());
        EXPECT_TRUE(target.isVisible());
        // initialise leaves its own context current, which the GL calls below depend on.
        EXPECT_EQ(QOpenGLContext::currentContext(), helper.context());
        helper.setClearColour(red, 0, 0);
        helper.clear();
        std::uint8_t pixel[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(3, 3, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ((RGB{pixel[0], pixel[1], pixel[2]}), (RGB{red, 0, 0}));
        helper.swapBuffers();
    }
}

TEST(GlView, ResizeSetsViewportAndAspect)
{
    GLTestWindow window(64, 64);
    REQUIRE_GL(window);
    GlView& helper = window.Helper();
    const struct {
        int W, H;
        int ViewportH;
        // A height of 0 is raised to 1, which keeps the aspect finite: 40 / 1 = 40.
        double Aspect;
    } cases[] = {{64, 32, 32, 2.0}, {40, 0, 1, 40.0}, {30, 60, 60, 0.5}};
    for (const auto& c : cases) {
        helper.resize(c.W, c.H);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.W);
        EXPECT_EQ(viewport[3], c.ViewportH);
        EXPECT_EQ(helper.height(), c.ViewportH);
        GLdouble projection[16] = {};
        // The quotient f / (f / aspect) gives the aspect back. The tolerance grows with the
        // aspect, so 40 and 0.5 are held to the same relative precision.
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        // gluPerspective: [0] = f / aspect, [5] = f with f = cot(fov / 2).
        EXPECT_NEAR(projection[5] / projection[0], c.Aspect, c.Aspect * 1e-5) << c.W << " x " << c.H;
        EXPECT_NEAR(projection[5], 1.0 / std::tan(45.0 / 2 * 3.14159265358979 / 180), 1e-5);
        // Near 4 and far 40000: [10] = (f + n) / (n - f).
        EXPECT_NEAR(projection[10], (40000.0 + 4.0) / (4.0 - 40000.0), 1e-5);
        // resize must go back to the model-view matrix after setting the projection, or later
        // matrix calls would change the projection instead.
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

TEST(GlView, Begin2DPutsTheOriginAtTheLowerLeftWithOneUnitPerPixel)
{
    GLTestWindow window(64, 48);
    REQUIRE_GL(window);
    GlView& helper = window.Helper();
    helper.setClearColour(0, 0, 0);
    helper.clear();
    helper.begin2d(0, 0); // the stored size
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // One-pixel squares in opposite corners reveal a shift of the origin or a wrong scale that a
    // large shape would hide.
    FillRect2D(0, 0, 1, 1, 1, 0, 0);
    FillRect2D(10, 20, 3, 2, 0, 1, 0);
    FillRect2D(63, 47, 1, 1, 0, 0, 1);
    helper.end2d();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    EXPECT_EQ(window.RGB(0, 0), (RGB{255, 0, 0}));
    EXPECT_EQ(window.RGB(1, 0), (RGB{0, 0, 0}));
    EXPECT_EQ(window.RGB(0, 1), (RGB{0, 0, 0}));
    // The scan goes one pixel beyond the 3 x 2 rectangle on every side, so an edge that is a pixel
    // too wide is found as well.
    for (int x = 9; x <= 13; ++x) {
        for (int y = 19; y <= 22; ++y) {
            const bool inside = x >= 10 && x < 13 && y >= 20 && y < 22;
            EXPECT_EQ(window.RGB(x, y), (inside ? RGB{0, 255, 0} : RGB{0, 0, 0})) << x << "," << y;
        }
    }
    EXPECT_EQ(window.RGB(63, 47), (RGB{0, 0, 255}));

    // End2D restores both matrices.
    GLdouble projection[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Element 11 is -1 in a perspective matrix and 0 in an orthographic one.
    EXPECT_LT(projection[11], 0.0) << "the perspective projection is back";
}

TEST(GlView, Begin2DWithASmallerSizeScalesUnits)
{
    GLTestWindow window(64, 64);
    REQUIRE_GL(window);
    GlView& helper = window.Helper();
    helper.setClearColour(0, 0, 0);
    helper.clear();
    helper.begin2d(32, 32); // two pixels per unit
    // At two pixels per unit, the unit square at (1, 1) covers pixels 2 and 3 each way; 1 and 4
    // lie just outside.
    FillRect2D(1, 1, 1, 1, 1, 1, 1);
    helper.end2d();
    EXPECT_EQ(window.RGB(2, 2), (RGB{255, 255, 255}));
    EXPECT_EQ(window.RGB(3, 3), (RGB{255, 255, 255}));
    EXPECT_EQ(window.RGB(1, 1), (RGB{0, 0, 0}));
    EXPECT_EQ(window.RGB(4, 4), (RGB{0, 0, 0}));
}

TEST(GlView, SetVSyncFollowsTheSwapControlExtension)
{
    GLTestWindow window(16, 16);
    REQUIRE_GL(window);
    GlView& helper = window.Helper();
    // The added separators let the searches match whole extension names at either end of the list.
    const std::string names = "\r" + helper.extensionsText() + "\r";
    const bool swapControl = names.find("\rGLX_EXT_swap_control\r") != std::string::npos ||
                             names.find("\rGLX_MESA_swap_control\r") != std::string::npos;
    if (swapControl) {
        EXPECT_FALSE(helper.vSync()) << "Init turns vertical sync off";
        helper.setVSync(true);
        EXPECT_TRUE(helper.vSync());
        helper.setVSync(false);
        EXPECT_FALSE(helper.vSync());
    } else {
        // The view goes on reporting true when it cannot control the swap, and a request to turn
        // sync off is ignored.
        EXPECT_TRUE(helper.vSync()) << "without the extension VSync keeps its value";
        helper.setVSync(false);
        EXPECT_TRUE(helper.vSync());
    }
}

TEST(GlViewWindow, ChildOfAForeignHostWindowAndItsDestruction)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureGuiApplication());
    QWindow host;
    host.setGeometry(0, 0, 80, 60);
    // Creates the native window now, so that winId names a window the child can be attached to.
    host.create();
    host.show();
    QCoreApplication::processEvents();

    QWindow* child = nullptr;
    // The size comes before the position in this call: 40 x 30 at (5, 6).
    ASSERT_TRUE(createGlChildWindow(static_cast<std::uint64_t>(host.winId()), 40, 30, child, "", 5, 6));
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->parent(), nullptr);
    // Parents are compared by native id, since the id is all that the creating call was given of
    // the host.
    EXPECT_EQ(child->parent()->winId(), host.winId());
    EXPECT_EQ(child->surfaceType(), QSurface::OpenGLSurface);
    EXPECT_EQ(child->geometry(), QRect(5, 6, 40, 30));

    // Held by pointer so that the view and its context can be destroyed while the child window
    // still exists.
    auto helper = std::make_unique<GlView>();
    helper->initialise(child, 40, 30, 0);
    EXPECT_TRUE(helper->initialised());
    helper->setClearColour(0, 255, 0);
    helper->clear();
    std::uint8_t pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ((RGB{pixel[0], pixel[1], pixel[2]}), (RGB{0, 255, 0}));

    // The context goes with its helper, then the window it drew on.
    helper.reset();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    // Takes the pointer by reference and sets it to null, so the caller keeps no dangling pointer.
    destroyGlChildWindow(child);
    EXPECT_EQ(child, nullptr);
    // A helper without a context ignores frames.
    GlView none;
    EXPECT_EQ(none.context(), nullptr);
    none.clear();
    none.swapBuffers();
    EXPECT_TRUE(host.handle() != nullptr) << "the host's window stays";
}

// Row 0 of a QImage is the top one, while glReadPixels counts from the bottom: in a 30-row frame,
// height 2 of the 2D origin is row 27.
RGB PixelOf(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return RGB{static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
               static_cast<std::uint8_t>(qBlue(pixel))};
}

// A host may destroy the window the view shows in at any moment: a view with
// a presenter never binds it, and goes on drawing after it has gone.
TEST(GlViewWindow, AViewWithAPresenterDrawsOffItsWindowAndHandsOverEachFrameUpright)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureGuiApplication());
    // Held by pointer so that the window can be destroyed before the view.
    auto window = std::make_unique<QWindow>();
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setGeometry(0, 0, 40, 30);
    window->show();
    QCoreApplication::processEvents();

    // Declared before the view because the presenter refers to it; locals are destroyed in reverse
    // order, so the list outlives the view.
    std::vector<QImage> frames;
    GlView view;
    view.setPresenter([&frames](const QImage& frame) { frames.push_back(frame); });
    view.initialise(window.get(), 40, 30, 0);
    ASSERT_TRUE(view.initialised());
    // No current context counts as not bound, which also avoids reading a null pointer.
    auto boundToWindow = [&] {
        const QOpenGLContext* current = QOpenGLContext::currentContext();
        return current && current->surface() == window.get();
    };
    EXPECT_FALSE(boundToWindow());

    // Green everywhere, red in the lower left corner of the 2D origin.
    auto drawFrame = [&](int width, int height) {
        view.setClearColour(0, 255, 0);
        view.clear();
        view.begin2d(width, height);
        FillRect2D(0, 0, 10, 10, 1, 0, 0);
        view.end2d();
        view.swapBuffers();
    };
    // Drops whatever was handed over during initialising, so the counts below are one frame for
    // each swap.
    frames.clear();
    drawFrame(40, 30);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), QSize(40, 30));
    EXPECT_EQ(PixelOf(frames[0], 2, 27), (RGB{255, 0, 0})) << "the frame is handed over top row first";
    // An upside-down frame would be red here and green at row 27.
    EXPECT_EQ(PixelOf(frames[0], 2, 2), (RGB{0, 255, 0}));
    EXPECT_EQ(PixelOf(frames[0], 37, 27), (RGB{0, 255, 0}));
    EXPECT_FALSE(boundToWindow());

    view.resize(50, 20);
    drawFrame(50, 20);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].size(), QSize(50, 20));
    // The red square now fills rows 10 to 19 of 20, so row 17 lies in it. A frame still made at
    // the old height would fail the size check above.
    EXPECT_EQ(PixelOf(frames[1], 2, 17), (RGB{255, 0, 0}));
    EXPECT_EQ(PixelOf(frames[1], 47, 2), (RGB{0, 255, 0}));

    // The window goes; the view draws on and frees its context without it.
    window.reset();
    QCoreApplication::processEvents();
    // Making the context current must succeed with the window gone, as the view's drawing does not
    // depend on that surface.
    EXPECT_TRUE(view.makeCurrent());
    drawFrame(50, 20);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(PixelOf(frames[2], 2, 17), (RGB{255, 0, 0}));
}

TEST(GlViewWindow, NoHostWindowIsRefused)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureGuiApplication());
    // A made-up value that is never dereferenced; it shows that a refusal sets the pointer to null
    // and does not just leave it alone.
    QWindow* child = reinterpret_cast<QWindow*>(0x1);
    EXPECT_FALSE(createGlChildWindow(0, 40, 30, child));
    EXPECT_EQ(child, nullptr);
    destroyGlChildWindow(child); // nothing to free: no effect
}

} // namespace
