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
const int TitleHeight = 25;
const QColor FormColour(60, 98, 133);

QPixmap TitlePicture(const char* name)
{
    return QPixmap(QString::fromStdString(DataReadPath(AppDataFolder() + "Images/" + name)));
}

QLabel* Picture(QWidget* parent, const char* objectName, const char* file, const QString& spokenName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(spokenName);
    label->setPixmap(TitlePicture(file));
    return label;
}

// A title bar button, named by its hint.
QToolButton* PictureButton(QWidget* parent, const char* objectName, const char* file, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(hint);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIcon(QIcon(TitlePicture(file)));
    button->setIconSize(QSize(20, 25));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setStyleSheet(
        "QToolButton { border: none; padding: 0; } QToolButton:focus { border: 1px dotted white; }");
    return button;
}
} // namespace

TPreviewSurface::TPreviewSurface()
{
    setSurfaceType(QSurface::OpenGLSurface);
}

void TPreviewSurface::mousePressEvent(QMouseEvent* event)
{
    // The left button switches the view, as on the panel around the drawing; others do nothing.
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit Clicked();
}

void TPreviewSurface::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty())
        emit KeyPressed();
}

TFrmPreview::TFrmPreview(AppContext& context) : Run(context, false)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Preview Window");
    setAccessibleName("Preview Window");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FormColour);
    setPalette(palette);
    resize(360, 304);

    Panel3 = new QWidget(this);
    Panel3->setObjectName("Panel3");
    Panel3->setAccessibleName("Title bar");
    Panel3->setAutoFillBackground(true);
    Panel3->setPalette(palette);
    Panel3->setGeometry(0, 0, width(), TitleHeight);
    Image3 = Picture(Panel3, "Image3", "PreviewTitle.png", "Title bar background");
    Image3->setScaledContents(true);
    Image3->setGeometry(Panel3->rect());
    Image2 = Picture(Panel3, "Image2", "PreviewIcon.png", "Window icon");
    Image2->setGeometry(0, 0, 18, TitleHeight);
    CaptionLabel = new QLabel(" Preview Window ", Panel3);
    CaptionLabel->setObjectName("CaptionLabel");
    CaptionLabel->setStyleSheet("color: white; background: transparent");
    CaptionLabel->setGeometry(18, 0, width() - 58, TitleHeight);
    Image5 = PictureButton(Panel3, "Image5", "PreviewFullView.png", "Full view");
    Image4 = PictureButton(Panel3, "Image4", "PreviewClose.png", "Close");
    connect(Image5, &QToolButton::clicked, this, &TFrmPreview::Panel2Click);
    connect(Image4, &QToolButton::clicked, this, &TFrmPreview::close);
    for (QWidget* handle : {static_cast<QWidget*>(Image2), static_cast<QWidget*>(CaptionLabel)})
        handle->installEventFilter(this);

    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    Panel2->setAccessibleName("Preview");
    Panel2->setAutoFillBackground(true);
    QPalette black = Panel2->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel2->setPalette(black);
    Panel2->setGeometry(2, TitleHeight, 356, 239);
    auto* holderLayout = new QVBoxLayout(Panel2);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    Panel2->installEventFilter(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAccessibleName("Bottom bar");
    Panel1->setGeometry(0, 264, 360, 40);
    Button1 = new QPushButton("Close", Panel1);
    Button1->resize(75, 25);
    Button1->move(0, 8);
    connect(Button1, &QPushButton::clicked, this, &TFrmPreview::close);
    Panel1->hide();

    RenderTimer.setInterval(1);
    connect(&RenderTimer, &QTimer::timeout, this, &TFrmPreview::RenderTimerTimer);
    IdleTimer.setInterval(0);
    connect(&IdleTimer, &QTimer::timeout, this, &TFrmPreview::OnIdle);
}

TFrmPreview::~TFrmPreview()
{
    if (EngineRunning)
        FormClose();
}

void TFrmPreview::FormCreate()
{
    CentreButton();
    if (TEngineState* engine = Run.engine())
        engine->context.frameClock->Update();
}

void TFrmPreview::CentreButton()
{
    Button1->move(width() / 2 - Button1->width() / 2, Button1->y());
}

bool TFrmPreview::FullView() const
{
    return Panel3->isHidden();
}

void TFrmPreview::CentreOver(const QRect& frame)
{
    move(frame.center() - rect().center());
}

QWindow* TFrmPreview::PrepareDrawingWindow()
{
    // A surface of its own for every start: the engine's context is made for
    // it and goes with it at the close.
    Surface = new TPreviewSurface();
    connect(Surface, &TPreviewSurface::Clicked, this, &TFrmPreview::Panel2Click);
    connect(Surface, &TPreviewSurface::KeyPressed, this, &TFrmPreview::FormKeyPress);
    SurfaceHolder = QWidget::createWindowContainer(Surface, Panel2);
    SurfaceHolder->setObjectName("PreviewSurface");
    SurfaceHolder->setFocusPolicy(Qt::NoFocus);
    Panel2->layout()->addWidget(SurfaceHolder);
    SurfaceHolder->setGeometry(Panel2->rect());
    SurfaceHolder->show();
    Surface->resize(Panel2->size());
    Surface->create();
    return Surface;
}

QSize TFrmPreview::DrawingSize() const
{
    return Panel2->size();
}

void TFrmPreview::startPreview(const TOptions& settings)
{
    // The engine reads the settings record of its context.
    TOptions& running = Run.context().settings;
    if (&settings != &running)
        running = settings;
    QWindow* surface = PrepareDrawingWindow();
    const QSize size = DrawingSize();
    // Run mode 0: the configuration dialog's preview; the dialog holds the lists and archives.
    SSSetup(Run, surface, size.width(), size.height(), 0, false);
    Run.view()->Resize(size.width(), size.height());
    StartRendering();
}

void TFrmPreview::applySetting(const TOptions& settings, PreviewSetting setting)
{
    TEngineState* engine = Run.engine();
    if (!engine)
        return;
    switch (setting) {
    case PreviewSetting::SubtitleColours:
        engine->Subtitle.Colour = ColourToVector(settings.STColours[0]);
        engine->Subtitle.ShadowColour = ColourToVector(settings.STColours[1]);
        break;
    case PreviewSetting::ShownCreature: {
        if (!engine->context.creatures)
            return;
        TMC_Mob* mob = engine->context.creatures->FindByName(settings.MobName);
        if (!mob && engine->context.creatures->Count() > 0)
            mob = engine->context.creatures->GetMob(0);
        engine->ShownMob = mob;
        break;
    }
    case PreviewSetting::SceneOptions:
        // Only the scene that is running follows its own options.
        if (const auto apply = SceneKind(engine->CurrentScene).ApplyLiveOptions)
            apply(*engine, settings);
        break;
    }
}

void TFrmPreview::reloadSubtitles()
{
    if (TEngineState* engine = Run.engine())
        LoadSubtitleLines(*engine);
}

void TFrmPreview::StartRendering()
{
    EngineRunning = true;
    RenderTimer.start();
    show();
    raise();
    IdleTimer.start();
}

void TFrmPreview::RenderTimerTimer()
{
    if (!EngineRunning)
        return;
    DrawFrame(Run);
    const TEngineState* engine = Run.engine();
    QString text =
        " Preview Window - FPS: " + QString::number(engine ? engine->context.frameClock->GetFPS() : 0);
    if (Run.view() && Run.view()->vSync())
        text += " (VSYNC ON)";
    setWindowTitle(text);
    CaptionLabel->setText(text);
}

void TFrmPreview::OnIdle()
{
    // Frames whenever nothing else waits, as long as the window is shown.
    if (!isVisible()) {
        IdleTimer.stop();
        return;
    }
    if (RenderTimer.isActive())
        RenderTimerTimer();
}

void TFrmPreview::Panel2Resize()
{
    if (!FullView())
        Panel2->resize(width() - 4, height() - Panel3->height() - 2);
    // The engine's surface fills the panel; its native window does not
    // always follow the container by itself once the context has remade it.
    if (SurfaceHolder)
        SurfaceHolder->setGeometry(Panel2->rect());
    if (Surface)
        Surface->resize(Panel2->size());
    if (TOGL_Helper* view = Run.view(); view && view->initialised() && EngineRunning)
        view->Resize(Panel2->width(), Panel2->height());
}

void TFrmPreview::Panel2Click()
{
    Panel3->setVisible(FullView());
    if (FullView()) {
        NormalGeometry = geometry();
        const QRect screenArea = QGuiApplication::primaryScreen()->geometry();
        setGeometry(screenArea);
        Panel2->setGeometry(0, 0, screenArea.width(), screenArea.height());
        raise();
        activateWindow();
    } else {
        setGeometry(NormalGeometry);
        Panel2->setGeometry(2, Panel3->height(), width() - 4, height() - Panel3->height() - 2);
    }
    Panel2Resize();
}

void TFrmPreview::FormKeyPress()
{
    if (FullView())
        Panel2Click();
}

void TFrmPreview::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() && FullView())
        FormKeyPress();
    else
        QWidget::keyPressEvent(event);
}

void TFrmPreview::PickBlocks()
{
    if (TEngineState* engine = Run.engine())
        PickSceneBlocks(*engine);
}

void TFrmPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Panel3->resize(width(), TitleHeight);
    Image3->setGeometry(Panel3->rect());
    Image5->setGeometry(width() - 40, 0, 20, TitleHeight);
    Image4->setGeometry(width() - 20, 0, 20, TitleHeight);
    CaptionLabel->resize(width() - 58, TitleHeight);
    Panel1->setGeometry(0, height() - 40, width(), 40);
    CentreButton();
}

void TFrmPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Panel2Resize();
}

bool TFrmPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel2) {
        if (event->type() == QEvent::Resize)
            Panel2Resize();
        else if (event->type() == QEvent::MouseButtonPress &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Panel2Click();
        return QWidget::eventFilter(watched, event);
    }
    // The icon and the caption are the title bar's drag handles.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        DragCursor = mouse->globalPosition().toPoint();
        DragWindow = pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(DragWindow + mouse->globalPosition().toPoint() - DragCursor);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            Panel2Click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TFrmPreview::closeEvent(QCloseEvent* event)
{
    FormClose();
    if (FullView())
        Panel2Click();
    event->accept();
}

namespace
{
constexpr int ReleaseDelayMilliseconds = 500;
}

void TFrmPreview::FormClose()
{
    RenderTimer.stop();
    IdleTimer.stop();
    if (!EngineRunning)
        return;
    EngineRunning = false;
    // The context goes with the view, before the window it drew on.
    EndEngineRun(Run, false);
    delete Surface;
    Surface = nullptr;
    delete SurfaceHolder;
    SurfaceHolder = nullptr;
    // Once the surface's deferred deletions and the driver's and the music's
    // threads have let go of what the preview used.
    QTimer::singleShot(ReleaseDelayMilliseconds, this, [] { ReleaseFreedMemory(); });
    if (AfterClose)
        AfterClose();
}
