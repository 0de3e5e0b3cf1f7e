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
#include "render/ogl_helper.h"
#include "render/soft_timer.h"
#include "render/texture_system.h"
#include "scene/block_types.h"
#include "scene/mob_manager.h"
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

namespace
{
const int kTitleHeight = 25;
const QColor kFormColour(60, 98, 133);

QPixmap titlePicture(const char* name)
{
    return QPixmap(QString::fromStdString(dataReadPath(appDataFolder() + "Images/" + name)));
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
    resize(360, 304);

    panel3 = new QWidget(this);
    panel3->setObjectName("Panel3");
    panel3->setAccessibleName("Title bar");
    panel3->setAutoFillBackground(true);
    panel3->setPalette(palette);
    panel3->setGeometry(0, 0, width(), kTitleHeight);
    image3 = picture(panel3, "Image3", "PreviewTitle.png", "Title bar background");
    image3->setScaledContents(true);
    image3->setGeometry(panel3->rect());
    image2 = picture(panel3, "Image2", "PreviewIcon.png", "Window icon");
    image2->setGeometry(0, 0, 18, kTitleHeight);
    captionLabel = new QLabel(" Preview Window ", panel3);
    captionLabel->setObjectName("CaptionLabel");
    captionLabel->setStyleSheet("color: white; background: transparent");
    captionLabel->setGeometry(18, 0, width() - 58, kTitleHeight);
    image5 = pictureButton(panel3, "Image5", "PreviewFullView.png", "Full view");
    image4 = pictureButton(panel3, "Image4", "PreviewClose.png", "Close");
    connect(image5, &QToolButton::clicked, this, &PreviewWindow::panel2Click);
    connect(image4, &QToolButton::clicked, this, &PreviewWindow::close);
    for (QWidget* handle : {static_cast<QWidget*>(image2), static_cast<QWidget*>(captionLabel)})
        handle->installEventFilter(this);

    panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    panel2->setAccessibleName("Preview");
    panel2->setAutoFillBackground(true);
    QPalette black = panel2->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel2->setPalette(black);
    panel2->setGeometry(2, kTitleHeight, 356, 239);
    auto* holderLayout = new QVBoxLayout(panel2);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    panel2->installEventFilter(this);

    panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    panel1->setAccessibleName("Bottom bar");
    panel1->setGeometry(0, 264, 360, 40);
    button1 = new QPushButton("Close", panel1);
    button1->resize(75, 25);
    button1->move(0, 8);
    connect(button1, &QPushButton::clicked, this, &PreviewWindow::close);
    panel1->hide();

    renderTimer.setInterval(1);
    connect(&renderTimer, &QTimer::timeout, this, &PreviewWindow::renderTimerTimer);
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &PreviewWindow::onIdle);
}

PreviewWindow::~PreviewWindow()
{
    if (m_engineRunning)
        formClose();
}

void PreviewWindow::formCreate()
{
    centreButton();
    if (EngineState* engine = m_run.engine())
        engine->context.frameClock->update();
}

void PreviewWindow::centreButton()
{
    button1->move(width() / 2 - button1->width() / 2, button1->y());
}

bool PreviewWindow::fullView() const
{
    return panel3->isHidden();
}

void PreviewWindow::centreOver(const QRect& frame)
{
    move(frame.center() - rect().center());
}

QWindow* PreviewWindow::prepareDrawingWindow()
{
    // A surface of its own for every start: the engine's context is made for
    // it and goes with it at the close.
    surface = new PreviewSurface();
    connect(surface, &PreviewSurface::clicked, this, &PreviewWindow::panel2Click);
    connect(surface, &PreviewSurface::keyPressed, this, &PreviewWindow::formKeyPress);
    surfaceHolder = QWidget::createWindowContainer(surface, panel2);
    surfaceHolder->setObjectName("PreviewSurface");
    surfaceHolder->setFocusPolicy(Qt::NoFocus);
    panel2->layout()->addWidget(surfaceHolder);
    surfaceHolder->setGeometry(panel2->rect());
    surfaceHolder->show();
    surface->resize(panel2->size());
    surface->create();
    return surface;
}

QSize PreviewWindow::drawingSize() const
{
    return panel2->size();
}

void PreviewWindow::startPreview(const Settings& settings)
{
    // The engine reads the settings record of its context.
    Settings& running = m_run.context().settings;
    if (&settings != &running)
        running = settings;
    QWindow* surface = prepareDrawingWindow();
    const QSize size = drawingSize();
    // Run mode 0: the configuration dialog's preview; the dialog holds the lists and archives.
    ssSetup(m_run, surface, size.width(), size.height(), 0, false);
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
        Creature* mob = engine->context.creatures->findByName(settings.mobName);
        if (!mob && engine->context.creatures->count() > 0)
            mob = engine->context.creatures->getMob(0);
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
    m_engineRunning = true;
    renderTimer.start();
    show();
    raise();
    m_idleTimer.start();
}

void PreviewWindow::renderTimerTimer()
{
    if (!m_engineRunning)
        return;
    drawFrame(m_run);
    const EngineState* engine = m_run.engine();
    QString text =
        " Preview Window - FPS: " + QString::number(engine ? engine->context.frameClock->getFps() : 0);
    if (m_run.view() && m_run.view()->vSync())
        text += " (VSYNC ON)";
    setWindowTitle(text);
    captionLabel->setText(text);
}

void PreviewWindow::onIdle()
{
    // Frames whenever nothing else waits, as long as the window is shown.
    if (!isVisible()) {
        m_idleTimer.stop();
        return;
    }
    if (renderTimer.isActive())
        renderTimerTimer();
}

void PreviewWindow::panel2Resize()
{
    if (!fullView())
        panel2->resize(width() - 4, height() - panel3->height() - 2);
    // The engine's surface fills the panel; its native window does not
    // always follow the container by itself once the context has remade it.
    if (surfaceHolder)
        surfaceHolder->setGeometry(panel2->rect());
    if (surface)
        surface->resize(panel2->size());
    if (GlView* view = m_run.view(); view && view->initialised() && m_engineRunning)
        view->resize(panel2->width(), panel2->height());
}

void PreviewWindow::panel2Click()
{
    panel3->setVisible(fullView());
    if (fullView()) {
        m_normalGeometry = geometry();
        const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
        setGeometry(screenArea);
        panel2->setGeometry(0, 0, screenArea.width(), screenArea.height());
        raise();
        activateWindow();
    } else {
        setGeometry(m_normalGeometry);
        panel2->setGeometry(2, panel3->height(), width() - 4, height() - panel3->height() - 2);
    }
    panel2Resize();
}

void PreviewWindow::formKeyPress()
{
    if (fullView())
        panel2Click();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() && fullView())
        formKeyPress();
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
    panel3->resize(width(), kTitleHeight);
    image3->setGeometry(panel3->rect());
    image5->setGeometry(width() - 40, 0, 20, kTitleHeight);
    image4->setGeometry(width() - 20, 0, 20, kTitleHeight);
    captionLabel->resize(width() - 58, kTitleHeight);
    panel1->setGeometry(0, height() - 40, width(), 40);
    centreButton();
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    panel2Resize();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel2) {
        if (event->type() == QEvent::Resize)
            panel2Resize();
        else if (event->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            panel2Click();
        return QWidget::eventFilter(watched, event);
    }
    // The icon and the caption are the title bar's drag handles.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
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
            panel2Click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    formClose();
    if (fullView())
        panel2Click();
    event->accept();
}

namespace
{
constexpr int kReleaseDelayMilliseconds = 500;
}

void PreviewWindow::formClose()
{
    renderTimer.stop();
    m_idleTimer.stop();
    if (!m_engineRunning)
        return;
    m_engineRunning = false;
    // The context goes with the view, before the window it drew on.
    endEngineRun(m_run, false);
    delete surface;
    surface = nullptr;
    delete surfaceHolder;
    surfaceHolder = nullptr;
    // Once the surface's deferred deletions and the driver's and the music's
    // threads have let go of what the preview used.
    QTimer::singleShot(kReleaseDelayMilliseconds, this, [] { releaseFreedMemory(); });
    if (afterClose)
        afterClose();
}
