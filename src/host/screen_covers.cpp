#include "host/screen_covers.h"

#include "host/scene_process.h"
#include "host/screen_cover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <vector>

namespace lumbra::inline host {

namespace {
// How long the scenes get to end by themselves once the saver has closed.
constexpr std::chrono::milliseconds kEndGrace(2000);
} // namespace

ScreenCovers::ScreenCovers(QWindow& main, QString program) : m_main(main), m_program(std::move(program)) {}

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
    connect(&m_main, &QWindow::screenChanged, this, &ScreenCovers::update);
    update();
}

void ScreenCovers::update()
{
    if (m_ending)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* mainScreen = m_main.screen();
    std::vector<QScreen*> gone;
    for (const auto& [screen, cover] : m_covers)
        if (screen == mainScreen || !screens.contains(screen))
            gone.push_back(screen);
    for (QScreen* screen : gone)
        release(screen);
    for (QScreen* screen : screens)
        if (screen != mainScreen && !m_covers.count(screen) && !mirrorsCovered(screen, mainScreen))
            add(screen);
}

bool ScreenCovers::mirrorsCovered(QScreen* screen, QScreen* mainScreen) const
{
    // Screens that show one part of the desktop (mirrored displays) share one window.
    if (mainScreen && mainScreen->geometry() == screen->geometry())
        return true;
    for (const auto& [covered, cover] : m_covers)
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
    cover.scene = std::make_unique<SceneProcess>(m_program, cover.window->winId(), screen->name());
    m_covers.emplace(screen, std::move(cover));
}

void ScreenCovers::release(QScreen* screen)
{
    auto found = m_covers.find(screen);
    if (found == m_covers.end())
        return;
    Cover cover = std::move(found->second);
    m_covers.erase(found);
    // The window stays, hidden, while its process ends: its scene draws in it until then.
    cover.window->hide();
    cover.scene->requestEnd();
    connect(cover.scene.get(), &SceneProcess::ended, this,
            [this] { QTimer::singleShot(0, this, &ScreenCovers::dropEnded); });
    m_leaving.push_back(std::move(cover));
    dropEnded();
}

void ScreenCovers::dropEnded()
{
    std::erase_if(m_leaving, [](const Cover& cover) { return !cover.scene->running(); });
}

void ScreenCovers::endAll()
{
    m_ending = true;
    for (auto& [screen, cover] : m_covers) {
        cover.window->hide();
        cover.scene->requestEnd();
    }
    for (Cover& cover : m_leaving)
        cover.scene->requestEnd();
}

void ScreenCovers::finish()
{
    endAll();
    const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
    for (auto& [screen, cover] : m_covers)
        cover.scene->finish(deadline);
    for (Cover& cover : m_leaving)
        cover.scene->finish(deadline);
    m_covers.clear();
    m_leaving.clear();
}

} // namespace lumbra::inline host
