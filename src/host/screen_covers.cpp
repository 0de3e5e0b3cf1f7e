#include "host/screen_covers.h"

#include "host/scene_process.h"
#include "host/screen_cover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <vector>

namespace {
// How long the scenes get to end by themselves once the saver has closed.
constexpr std::chrono::milliseconds EndGrace(2000);
} // namespace

ScreenCovers::ScreenCovers(QWindow& main, QString program) : Main(main), Program(std::move(program)) {}

ScreenCovers::~ScreenCovers() { finish(); }

void ScreenCovers::coverScreens()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // A removed screen goes at once; Qt moves the windows it held afterwards,
    // so the main window's new screen is looked at once the event loop runs.
    connect(application, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
        release(screen);
        QTimer::singleShot(0, this, &ScreenCovers::update);
    });
    connect(application, &QGuiApplication::screenAdded, this, &ScreenCovers::update);
    connect(application, &QGuiApplication::primaryScreenChanged, this, &ScreenCovers::update);
    connect(&Main, &QWindow::screenChanged, this, &ScreenCovers::update);
    update();
}

void ScreenCovers::update()
{
    if (Ending)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* mainScreen = Main.screen();
    std::vector<QScreen*> gone;
    for (const auto& [screen, cover] : Covers)
        if (screen == mainScreen || !screens.contains(screen))
            gone.push_back(screen);
    for (QScreen* screen : gone)
        release(screen);
    for (QScreen* screen : screens)
        if (screen != mainScreen && !Covers.count(screen) && !mirrorsCovered(screen, mainScreen))
            add(screen);
}

bool ScreenCovers::mirrorsCovered(QScreen* screen, QScreen* mainScreen) const
{
    // Screens that show one part of the desktop (mirrored displays) share one window.
    if (mainScreen && mainScreen->geometry() == screen->geometry())
        return true;
    for (const auto& [covered, cover] : Covers)
        if (covered != screen && covered->geometry() == screen->geometry())
            return true;
    return false;
}

void ScreenCovers::add(QScreen* screen)
{
    Cover cover;
    cover.window = std::make_unique<ScreenCover>(screen);
    connect(cover.window.get(), &ScreenCover::clicked, this, &ScreenCovers::clicked);
    connect(cover.window.get(), &ScreenCover::characterKey, this, &ScreenCovers::characterKey);
    connect(cover.window.get(), &ScreenCover::pointerMoved, this, &ScreenCovers::pointerMoved);
    cover.window->cover();
    // The scene's process draws into a child of the window, which must exist first.
    cover.scene = std::make_unique<SceneProcess>(Program, cover.window->winId(), screen->name());
    Covers.emplace(screen, std::move(cover));
}

void ScreenCovers::release(QScreen* screen)
{
    auto found = Covers.find(screen);
    if (found == Covers.end())
        return;
    Cover cover = std::move(found->second);
    Covers.erase(found);
    // The window stays, hidden, while its process ends: its scene draws in it until then.
    cover.window->hide();
    cover.scene->requestEnd();
    connect(cover.scene.get(), &SceneProcess::ended, this,
            [this] { QTimer::singleShot(0, this, &ScreenCovers::dropEnded); });
    Leaving.push_back(std::move(cover));
    dropEnded();
}

void ScreenCovers::dropEnded()
{
    std::erase_if(Leaving, [](const Cover& cover) { return !cover.scene->running(); });
}

void ScreenCovers::endAll()
{
    Ending = true;
    for (auto& [screen, cover] : Covers) {
        cover.window->hide();
        cover.scene->requestEnd();
    }
    for (Cover& cover : Leaving)
        cover.scene->requestEnd();
}

void ScreenCovers::finish()
{
    endAll();
    const auto deadline = std::chrono::steady_clock::now() + EndGrace;
    for (auto& [screen, cover] : Covers)
        cover.scene->finish(deadline);
    for (Cover& cover : Leaving)
        cover.scene->finish(deadline);
    Covers.clear();
    Leaving.clear();
}
