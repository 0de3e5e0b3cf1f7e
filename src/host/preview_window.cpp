/*
 * Shows the running scene in a small frameless window with a drawn title bar, a black panel and an
 * engine of its own. startPreview makes a fresh OpenGL surface, starts the engine on it and sets
 * two timers going that draw the frames; saveAll undoes this in reverse when the window closes or
 * is destroyed. m_engineRunning is the state the drawing, resizing and closing code share. Full
 * view has no flag: a hidden title bar means full view.
 */
#include "host/preview_window.h"

#include "engine/app_context.h"
#include "engine/engine_setup.h"
#include "engine/engine_state.h"
#include "engine/frame_loop.h"
#include "engine/scene_table.h"
#include "engine/scheduler.h"
#include "engine/subtitles.h"
#include "platform/data_folder.h"
#include "platform/memory_release.h"
#include "render/gl_view.h"
#include "render/frame_clock.h"
#include "render/texture_registry.h"
#include "scene/block_types.h"
#include "scene/creature_registry.h"
#include "settings/settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumbra::inline host {

namespace
{
// The first layout adds up from this height: 25 for the title, 239 for the panel and 40 for the
// bottom bar make the 304 of the window.
const int kTitleHeight = 25;
const QColor kFormColour(60, 98, 133);

// A file that cannot be read gives a null pixmap, so the label or button stays without a picture
// and the window still opens.
QPixmap titlePicture(const char* name)
{
    return QPixmap(QString::fromStdString(dataReadPath(installedDataFolder() + "Images/" + name)));
}

QLabel* picture(QWidget* parent, const char* objectName, const char* file, const QString& spokenName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(spokenName);
    label->setPixmap(titlePicture(file));
    return label;
}

// A title bar button, named by its hint.
QToolButton* pictureButton(QWidget* parent, const char* objectName, const char* file, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(hint);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIcon(QIcon(titlePicture(file)));
    button->setIconSize(QSize(20, 25));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setStyleSheet(
        "QToolButton { border: none; padding: 0; } QToolButton:focus { border: 1px dotted white; }");
    return button;
}
} // namespace

PreviewSurface::PreviewSurface()
{
    // Has to be set before the native window exists; prepareDrawingWindow creates that later with
    // create().
    setSurfaceType(QSurface::OpenGLSurface);
}

void PreviewSurface::mousePressEvent(QMouseEvent* event)
{
    // The left button switches the view, as on the panel around the drawing; others do nothing.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void PreviewSurface::keyPressEvent(QKeyEvent* event)
{
    // Keys that produce no text, such as Shift or the arrows, are ignored.
    if (!event->text().isEmpty())
        emit keyPressed();
}

PreviewWindow::PreviewWindow(AppContext& context) : m_run(context, false)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Preview Window");
    setAccessibleName("Preview Window");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kFormColour);
    setPalette(palette);
    // The window is still hidden, so Qt holds the resize event back until it is shown. By then the
    // child widgets that resizeEvent uses have been made.
    resize(360, 304);

    titleBar = new QWidget(this);
    titleBar->setObjectName("TitleBar");
    titleBar->setAccessibleName("Title bar");
    titleBar->setAutoFillBackground(true);
    titleBar->setPalette(palette);
    titleBar->setGeometry(0, 0, width(), kTitleHeight);
    // Made first among the title bar's children, so the icon, caption and buttons lie on top of
    // it.
    titleBackground = picture(titleBar, "TitleBackground", "PreviewTitle.png", "Title bar background");
    titleBackground->setScaledContents(true);
    titleBackground->setGeometry(titleBar->rect());
    titleIcon = picture(titleBar, "TitleIcon", "PreviewIcon.png", "Window icon");
    titleIcon->setGeometry(0, 0, 18, kTitleHeight);
    captionLabel = new QLabel(" Preview Window ", titleBar);
    captionLabel->setObjectName("CaptionLabel");
    captionLabel->setStyleSheet("color: white; background: transparent");
    // 58 is the icon's 18 plus two buttons of 20 each, which leaves 302 of the 360 for the
    // caption.
    captionLabel->setGeometry(18, 0, width() - 58, kTitleHeight);
    fullViewButton = pictureButton(titleBar, "FullViewButton", "PreviewFullView.png", "Full view");
    titleCloseButton = pictureButton(titleBar, "TitleCloseButton", "PreviewClose.png", "Close");
    connect(fullViewButton, &QToolButton::clicked, this, &PreviewWindow::toggleFullView);
    connect(titleCloseButton, &QToolButton::clicked, this, &PreviewWindow::close);
    for (QWidget* handle : {static_cast<QWidget*>(titleIcon), static_cast<QWidget*>(captionLabel)})
        handle->installEventFilter(this);

    drawingArea = new QWidget(this);
    drawingArea->setObjectName("DrawingArea");
    drawingArea->setAccessibleName("Preview");
    drawingArea->setAutoFillBackground(true);
    QPalette black = drawingArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    drawingArea->setPalette(black);
    drawingArea->setGeometry(2, kTitleHeight, 356, 239);
    auto* holderLayout = new QVBoxLayout(drawingArea);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    drawingArea->installEventFilter(this);

    bottomBar = new QWidget(this);
    bottomBar->setObjectName("BottomBar");
    bottomBar->setAccessibleName("Bottom bar");
    bottomBar->setGeometry(0, 264, 360, 40);
    closeButton = new QPushButton("Close", bottomBar);
    closeButton->resize(75, 25);
    closeButton->move(0, 8);
    connect(closeButton, &QPushButton::clicked, this, &PreviewWindow::close);
    bottomBar->hide();

    // Two timers feed onFrameTimer: this one every millisecond, and the idle one with interval 0,
    // which fires whenever the event loop has nothing else waiting.
    frameTimer.setInterval(1);
    connect(&frameTimer, &QTimer::timeout, this, &PreviewWindow::onFrameTimer);
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &PreviewWindow::onIdle);
}

PreviewWindow::~PreviewWindow()
{
    // Covers a window destroyed without being closed; after a close the flag is already false.
    if (m_engineRunning)
        saveAll();
}

void PreviewWindow::createControls()
{
    centreButton();
    // The tick keeps the time since the last frame out of the animation, as hack mode does after a
    // stall.
    if (EngineState* engine = m_run.engine())
        engine->context.frameClock->tick();
}

void PreviewWindow::centreButton()
{
    // With a width of 360 and a button of 75 this gives 180 - 37 = 143; the height stays as it
    // was.
    closeButton->move(width() / 2 - closeButton->width() / 2, closeButton->y());
}

bool PreviewWindow::isFullView() const
{
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while the
    // whole window is not yet shown, and that would pass for full view.
    return titleBar->isHidden();
}

void PreviewWindow::centreOver(const QRect& frame)
{
    // Puts the two centres on each other: a 360 by 304 window over a 1920 by 1080 frame at the
    // origin goes to (959, 539) - (179, 151) = (780, 388).
    move(frame.center() - rect().center());
}

QWindow* PreviewWindow::prepareDrawingWindow()
{
    // A surface of its own for every start: the engine's context is made for
    // it and goes with it at the close.
    surface = new PreviewSurface();
    connect(surface, &PreviewSurface::clicked, this, &PreviewWindow::toggleFullView);
    connect(surface, &PreviewSurface::keyPressed, this, &PreviewWindow::onKeyPressed);
    // The container takes ownership of the surface, which is why saveAll deletes the surface first
    // and the container after it.
    surfaceContainer = QWidget::createWindowContainer(surface, drawingArea);
    surfaceContainer->setObjectName("PreviewSurface");
    surfaceContainer->setFocusPolicy(Qt::NoFocus);
    drawingArea->layout()->addWidget(surfaceContainer);
    surfaceContainer->setGeometry(drawingArea->rect());
    surfaceContainer->show();
    surface->resize(drawingArea->size());
    // Makes the native window now, so that the engine gets one that already exists.
    surface->create();
    return surface;
}

QSize PreviewWindow::drawingSize() const
{
    return drawingArea->size();
}

void PreviewWindow::startPreview(const Settings& settings)
{
    // The engine reads the settings record of its context.
    Settings& running = m_run.context().settings;
    // The caller may pass the context's own record, which then needs no copy.
    if (&settings != &running)
        running = settings;
    QWindow* surface = prepareDrawingWindow();
    const QSize size = drawingSize();
    // Run mode 0: the configuration dialog's preview; the dialog holds the lists and archives.
    startEngine(m_run, surface, size.width(), size.height(), 0, false);
    // The view comes from startEngine, so it can be sized only after that call, and it should have
    // its size before the first frame.
    m_run.view()->resize(size.width(), size.height());
    startRendering();
}

void PreviewWindow::applySetting(const Settings& settings, PreviewSetting setting)
{
    EngineState* engine = m_run.engine();
    if (!engine)
        return;
    switch (setting) {
    case PreviewSetting::SubtitleColours:
        engine->subtitle.colour = colourToVector(settings.stColours[0]);
        engine->subtitle.shadowColour = colourToVector(settings.stColours[1]);
        break;
    case PreviewSetting::ShownCreature: {
        if (!engine->context.creatures)
            return;
        // An unknown name falls back to the first creature. With an empty registry the pointer
        // stays null, and that is what the engine is given.
        Creature* mob = engine->context.creatures->findByName(settings.mobName);
        if (!mob && engine->context.creatures->count() > 0)
            mob = engine->context.creatures->creature(0);
        engine->shownMob = mob;
        break;
    }
    case PreviewSetting::SceneOptions:
        // Only the scene that is running follows its own options.
        if (const auto apply = sceneKind(engine->currentScene).applyLiveOptions)
            apply(*engine, settings);
        break;
    }
}

void PreviewWindow::reloadSubtitles()
{
    if (EngineState* engine = m_run.engine())
        loadSubtitleLines(*engine);
}

void PreviewWindow::startRendering()
{
    // Set before show(), because showing runs onDrawingAreaResized, which passes the size on to
    // the view only while the engine runs.
    m_engineRunning = true;
    frameTimer.start();
    show();
    raise();
    // Started after show(): onIdle stops this timer as soon as it finds the window not visible.
    m_idleTimer.start();
}

void PreviewWindow::onFrameTimer()
{
    if (!m_engineRunning)
        return;
    drawFrame(m_run);
    const EngineState* engine = m_run.engine();
    QString text =
        " Preview Window - FPS: " + QString::number(engine ? engine->context.frameClock->framesPerSecond() : 0);
    if (m_run.view() && m_run.view()->vSync())
        text += " (VSYNC ON)";
    setWindowTitle(text);
    captionLabel->setText(text);
}

void PreviewWindow::onIdle()
{
    // Frames whenever nothing else waits, as long as the window is shown.
    if (!isVisible()) {
        // The idle timer stays off until the next startRendering; the frame timer is not touched
        // here.
        m_idleTimer.stop();
        return;
    }
    if (frameTimer.isActive())
        onFrameTimer();
}

void PreviewWindow::onDrawingAreaResized()
{
    // In full view toggleFullView has already set the panel. Otherwise a 360 by 304 window gives a
    // panel of 356 by 277. A changed size comes back here through eventFilter, but the second pass
    // finds the same size and the recursion ends.
    if (!isFullView())
        drawingArea->resize(width() - 4, height() - titleBar->height() - 2);
    // The engine's surface fills the panel; its native window does not
    // always follow the container by itself once the context has remade it.
    if (surfaceContainer)
        surfaceContainer->setGeometry(drawingArea->rect());
    if (surface)
        surface->resize(drawingArea->size());
    // The view is touched only when it has been initialised and the engine still runs, since this
    // is also reached while the window is closing.
    if (GlView* view = m_run.view(); view && view->initialised() && m_engineRunning)
        view->resize(drawingArea->width(), drawingArea->height());
}

void PreviewWindow::toggleFullView()
{
    // Flips the state: a hidden bar is shown and a shown one hidden. The isFullView() below
    // therefore already answers for the state being entered.
    titleBar->setVisible(isFullView());
    if (isFullView()) {
        // Has to be stored before setGeometry replaces it; the way back restores this rectangle.
        m_normalGeometry = geometry();
        const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
        setGeometry(screenArea);
        drawingArea->setGeometry(0, 0, screenArea.width(), screenArea.height());
        raise();
        activateWindow();
    } else {
        setGeometry(m_normalGeometry);
        drawingArea->setGeometry(2, titleBar->height(), width() - 4, height() - titleBar->height() - 2);
    }
    onDrawingAreaResized();
}

void PreviewWindow::onKeyPressed()
{
    if (isFullView())
        toggleFullView();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() && isFullView())
        onKeyPressed();
    else
        QWidget::keyPressEvent(event);
}

void PreviewWindow::pickBlocks()
{
    if (EngineState* engine = m_run.engine())
        pickSceneBlocks(*engine);
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    titleBar->resize(width(), kTitleHeight);
    titleBackground->setGeometry(titleBar->rect());
    // The two buttons sit at the right edge, at 320 and 340 in a window 360 wide.
    fullViewButton->setGeometry(width() - 40, 0, 20, kTitleHeight);
    titleCloseButton->setGeometry(width() - 20, 0, 20, kTitleHeight);
    captionLabel->resize(width() - 58, kTitleHeight);
    bottomBar->setGeometry(0, height() - 40, width(), 40);
    centreButton();
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The panel may have been resized while hidden, so surface and view are brought to its size at
    // every show.
    onDrawingAreaResized();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == drawingArea) {
        if (event->type() == QEvent::Resize)
            onDrawingAreaResized();
        else if (event->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            toggleFullView();
        // The panel's events are only watched; the base class returns false, so the panel still
        // receives them.
        return QWidget::eventFilter(watched, event);
    }
    // The icon and the caption are the title bar's drag handles.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Cursor and window position are kept from the press, and each move is worked out from
        // these two. With the window at (100, 100), a press at (150, 110) and the cursor now at
        // (170, 105), the window goes to (120, 95), and no rounding adds up.
        m_dragCursor = mouse->globalPosition().toPoint();
        m_dragWindow = pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(m_dragWindow + mouse->globalPosition().toPoint() - m_dragCursor);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            toggleFullView();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // Runs before full view is left, so the resizing that toggleFullView causes finds no surface
    // and a stopped engine and moves only widgets. Leaving full view here lets the next preview
    // open at its normal size.
    saveAll();
    if (isFullView())
        toggleFullView();
    event->accept();
}

namespace
{
constexpr int kReleaseDelayMilliseconds = 500;
}

void PreviewWindow::saveAll()
{
    // The timers stop first, so no frame is drawn into an engine that is being ended.
    frameTimer.stop();
    m_idleTimer.stop();
    // A second call, from the destructor after a close, ends here, so afterClose runs once for
    // each started preview.
    if (!m_engineRunning)
        return;
    m_engineRunning = false;
    // The context goes with the view, before the window it drew on.
    endEngineRun(m_run, false);
    delete surface;
    // Both pointers are cleared because onDrawingAreaResized tests them and can still be called
    // after this.
    surface = nullptr;
    delete surfaceContainer;
    surfaceContainer = nullptr;
    // Once the surface's deferred deletions and the driver's and the music's
    // threads have let go of what the preview used.
    QTimer::singleShot(kReleaseDelayMilliseconds, this, [] { releaseFreedMemory(); });
    // Comes last, so the callback finds the engine ended and the surface gone.
    if (afterClose)
        afterClose();
}

} // namespace lumbra::inline host
