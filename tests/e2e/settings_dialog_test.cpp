// The settings dialog as a user meets it: "lumbra /c" on a private X
// server, driven by real clicks, judged by the files it leaves.
#include "e2e/lumbra_process.h"
#include "e2e/test_x_server.h"
#include "game_folder.h"
#include "support/spoken_names.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <signal.h>
#include <string>

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>

using namespace lumbra;

namespace
{

// Client positions of controls in the 610 x 599 dialog.
const int DialogWidth = 610, DialogHeight = 599;
const std::pair<int, int> CloseButton{305, 578};
const std::pair<int, int> IgnoreMouseBox{37, 365};
const std::pair<int, int> DefaultButton{549, 525};
const std::pair<int, int> PreviewButton{570, 578};
const std::pair<int, int> ModesTab{163, 175};
const std::pair<int, int> RotatingCubeRow{92, 232};
const std::pair<int, int> CubeBlockTypeList{270, 276};
const std::pair<int, int> BlockEditorTab{453, 175};
const std::pair<int, int> AudioTab{537, 175};
const std::pair<int, int> BackgroundTab{360, 175};
const std::pair<int, int> LogoRow{92, 246};
const std::pair<int, int> LogoGeneralTab{172, 206};
const std::pair<int, int> LogoAdvancedTab{250, 206};
const std::pair<int, int> SetSubtitlesButton{315, 422};
const std::pair<int, int> TexturePacksTab{263, 175};
// The second row of the texture pack list (rows are 64 pixels high).
const std::pair<int, int> SecondPackRow{193, 291};

// A connection of our own, to find the dialog and to ask it to close as a
// window manager's close box does.
class DialogFinder
{
public:
    explicit DialogFinder(const std::string& display) : Connection(XOpenDisplay(display.c_str())) {}
    ~DialogFinder()
    {
        if (Connection)
            XCloseDisplay(Connection);
    }

    // The viewable top-level window of the dialog's size; 0 when none.
    Window Find(int& x, int& y) { return FindSized(DialogWidth, DialogHeight, x, y); }

    // The viewable top-level window of that size; 0 when none.
    Window FindSized(int width, int height, int& x, int& y)
    {
        Window root = 0, parent = 0, found = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(Connection, DefaultRootWindow(Connection), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(Connection, children[i], &a) && a.map_state == IsViewable &&
                a.width == width && a.height == height) {
                found = children[i];
                x = a.x;
                y = a.y;
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    std::string Caption(Window window)
    {
        char* name = nullptr;
        std::string caption;
        if (XFetchName(Connection, window, &name) && name) {
            caption = name;
            XFree(name);
        }
        return caption;
    }

    void SendCloseRequest(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(Connection, window, False, NoEventMask, &event);
        XFlush(Connection);
    }

private:
    Display* Connection;
};

class SettingsDialogE2ETest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "needs an X display";
        // Large enough for the whole dialog.
        X = std::make_unique<TestXServer>(1024, 768);
        ASSERT_TRUE(X->Ok()) << X->Error();
        Finder = std::make_unique<DialogFinder>(X->Name());
    }

    // Starts the dialog in box and waits until it is shown; false when it is not.
    std::unique_ptr<LumbraChild> Open(LumbraSandbox& box, const std::vector<std::string>& arguments = {"/c"})
    {
        box.Env["DISPLAY"] = X->Name();
        auto dialog = box.Start(arguments);
        Window window = 0;
        const bool shown =
            WaitUntil([&] { return (window = Finder->Find(Left, Top)) != 0 || !dialog->Running(); }, 60);
        EXPECT_TRUE(shown && window) << "no dialog; stderr: " << dialog->Wait(1).Stderr;
        Dialog = window;
        // The first paint and the timers settle.
        WaitUntil([] { return false; }, 1.0);
        return dialog;
    }

    void Click(std::pair<int, int> at)
    {
        ASSERT_TRUE(
            X->Xdotool({"mousemove", std::to_string(Left + at.first), std::to_string(Top + at.second)}));
        ASSERT_TRUE(X->Xdotool({"click", "1"}));
        WaitUntil([] { return false; }, 0.3);
    }

    // How long a dialog is given to end after what ends it; one that must
    // stay is watched as long before it counts as staying.
    static constexpr double CloseSeconds = 20;

    static LumbraRun ExpectClosedCleanly(LumbraChild& dialog)
    {
        LumbraRun run = dialog.Wait(CloseSeconds);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
        return run;
    }

    // The dialog with "Ignore Mouse Movement" checked, and a folder where the
    // block type file belongs: the new file cannot take its place.
    std::unique_ptr<LumbraChild> OpenWithBlockTypesBlocked(LumbraSandbox& box)
    {
        box.WriteSettings("[Main]\nMode=1\n[General]\nMusic=0\nSoundEffects=0\n");
        WriteTestFile(box.DataDir() + "blocktypes.dat/kept", "old");
        auto dialog = Open(box);
        Click(IgnoreMouseBox);
        return dialog;
    }

    std::string Settings(const LumbraSandbox& box) const
    {
        return ReadTestFile(box.DataDir() + "SSConfig.cfg");
    }

    std::unique_ptr<TestXServer> X;
    std::unique_ptr<DialogFinder> Finder;
    Window Dialog = 0;
    int Left = 0, Top = 0;
};

bool Has(const std::string& text, const std::string& line)
{
    return text.find("\n" + line + "\n") != std::string::npos || text.rfind(line + "\n", 0) == 0;
}

TEST_F(SettingsDialogE2ETest, CloseAndTheCloseBoxBothSaveTheCorrectedSettingsAndEveryFile)
{
    const auto prepare = [](LumbraSandbox& box) {
        WriteTestFile(box.Root() + "game/bin/.keep", "");
        box.WriteSettings("[Main]\nMode=3\nMode1BlockType=-1\nMode2BlockType=-1\nMinecraftDir=" + box.Root() +
                          "game\n[General]\nMusic=0\nSoundEffects=0\n[OtherProgram]\nTheirKey=their value\n");
    };
    LumbraSandbox byButton, byCloseBox;
    prepare(byButton);
    prepare(byCloseBox);

    auto first = Open(byButton);
    Click(CloseButton);
    ExpectClosedCleanly(*first);

    auto second = Open(byCloseBox, {});
    Finder->SendCloseRequest(Dialog);
    ExpectClosedCleanly(*second);

    const std::string saved = Settings(byButton);
    EXPECT_TRUE(Has(saved, "Mode=0")) << saved;
    EXPECT_TRUE(Has(saved, "Mode1BlockType=1")) << saved;
    EXPECT_TRUE(Has(saved, "Mode2BlockType=2")) << saved;
    EXPECT_TRUE(Has(saved, "MinecraftDir=" + byButton.Root() + "game/")) << saved;
    EXPECT_TRUE(Has(saved, "[OtherProgram]")) << saved;
    EXPECT_TRUE(Has(saved, "TheirKey=their value")) << saved;
    for (const char* name : {"backgroundlist.dat", "terrainlist.dat", "randomscreens.dat", "musiclist.dat",
                             "custommusiclist.dat", "blocktypes.dat", "Images/Minecraft_Logo.png"})
        EXPECT_TRUE(TestFileExists(byButton.DataDir() + name)) << name;

    // The close box saves exactly what "Close" saves (the sandbox's own folder aside).
    std::string other = Settings(byCloseBox);
    const std::string otherRoot = byCloseBox.Root(), root = byButton.Root();
    for (std::size_t at = other.find(otherRoot); at != std::string::npos; at = other.find(otherRoot, at))
        other.replace(at, otherRoot.size(), root);
    EXPECT_EQ(other, saved);
    for (const char* name :
         {"backgroundlist.dat", "terrainlist.dat", "randomscreens.dat", "musiclist.dat",
          "custommusiclist.dat", "blocktypes.dat", "Images/Minecraft_Logo.png", "Subtitles.txt"})
        EXPECT_EQ(ReadTestFile(byCloseBox.DataDir() + name), ReadTestFile(byButton.DataDir() + name)) << name;
}

TEST_F(SettingsDialogE2ETest, CheckingIgnoreMouseMovementIsSaved)
{
    LumbraSandbox box;
    box.WriteSettings("[Main]\nIgnoreMouseMovement=0\n[General]\nMusic=0\nSoundEffects=0\n");
    auto dialog = Open(box);
    Click(IgnoreMouseBox);
    Click(CloseButton);
    ExpectClosedCleanly(*dialog);
    EXPECT_TRUE(Has(Settings(box), "IgnoreMouseMovement=1")) << Settings(box);
}

TEST_F(SettingsDialogE2ETest, DefaultKeepsTheTextureSwitches)
{
    LumbraSandbox box;
    box.WriteSettings("[Main]\nIgnoreMouseMovement=1\nBgColour=255\nMinecraftDir=/nowhere/\n"
                      "[General]\nMusic=0\nSoundEffects=0\nOptimisedTextures=0\nSafeMipmaps=1\n");
    auto dialog = Open(box);
    Click(DefaultButton);
    Click(CloseButton);
    ExpectClosedCleanly(*dialog);
    const std::string saved = Settings(box);
    EXPECT_TRUE(Has(saved, "OptimisedTextures=0")) << saved;
    EXPECT_TRUE(Has(saved, "SafeMipmaps=1")) << saved;
    EXPECT_TRUE(Has(saved, "IgnoreMouseMovement=0")) << saved;
    EXPECT_TRUE(Has(saved, "BgColour=0")) << saved;
    EXPECT_TRUE(Has(saved, "MinecraftDir=" + box.Home() + ".minecraft/")) << saved;
}

TEST_F(SettingsDialogE2ETest, AFileThatCannotBeReplacedIsToldAndCloseSavesOnceTheWayIsClear)
{
    LumbraSandbox box;
    auto dialog = OpenWithBlockTypesBlocked(box);
    Click(CloseButton);
    // The dialog stays, with everything as it was; the other files are written.
    EXPECT_FALSE(WaitUntil([&] { return !dialog->Running(); }, CloseSeconds)) << "the dialog closed";
    int x = 0, y = 0;
    EXPECT_TRUE(dialog->Running());
    EXPECT_EQ(Finder->Find(x, y), Dialog);
    EXPECT_EQ(ReadTestFile(box.DataDir() + "blocktypes.dat/kept"), "old");
    EXPECT_TRUE(Has(Settings(box), "IgnoreMouseMovement=1"));

    // Once the way is clear, "Close" again saves the block types and ends the dialog.
    std::filesystem::remove_all(box.DataDir() + "blocktypes.dat");
    Click(CloseButton);
    const LumbraRun run = ExpectClosedCleanly(*dialog);
    EXPECT_NE(run.Stderr.find(box.DataDir() + "blocktypes.dat: Is a directory"), std::string::npos)
        << run.Stderr;
    EXPECT_TRUE(std::filesystem::is_regular_file(box.DataDir() + "blocktypes.dat"));
    // The user was told and mended it: no error is left for a log.
    EXPECT_TRUE(ListFiles(box.ErrorLogDir()).empty());
}

TEST_F(SettingsDialogE2ETest, ATerminationSignalEndsTheDialogEvenWhenAFileCannotBeSaved)
{
    LumbraSandbox box;
    auto dialog = OpenWithBlockTypesBlocked(box);
    kill(dialog->Pid(), SIGTERM);
    ExpectClosedCleanly(*dialog);
    EXPECT_TRUE(Has(Settings(box), "IgnoreMouseMovement=1"));
    // Nobody is there to be told: the error log keeps it.
    const std::vector<std::string> logs = ListFiles(box.ErrorLogDir());
    ASSERT_EQ(logs.size(), 1u);
    const std::string log = ReadTestFile(box.ErrorLogDir() + logs[0]);
    EXPECT_NE(log.find("Unable to save: <" + box.DataDir() + "blocktypes.dat>"), std::string::npos) << log;
}

TEST_F(SettingsDialogE2ETest, PreviewDrawsShowsTheFrameRateAndSwitchesToFullViewAndBack)
{
    LumbraSandbox box;
    // The cube over a clear red, so the drawing is told from the black panel.
    box.WriteSettings(
        "[Main]\nMode=1\nBgColour=255\nEnableBackground=0\n[General]\nMusic=0\nSoundEffects=0\n");
    auto dialog = Open(box);
    Click(PreviewButton);
    int x = 0, y = 0;
    Window preview = 0;
    ASSERT_TRUE(WaitUntil([&] { return (preview = Finder->FindSized(360, 304, x, y)) != 0; }, 60));
    // The drawing panel shows the clear colour around the cube.
    EXPECT_TRUE(WaitUntil([&] { return NearColour(X->Pixel(x + 10, y + 40), ScreenPixel{255, 0, 0}); }, 60));
    std::string caption;
    EXPECT_TRUE(WaitUntil(
        [&] {
            caption = Finder->Caption(preview);
            return caption.rfind(" Preview Window - FPS: ", 0) == 0 && caption.size() > 23 &&
                   caption[23] != '0';
        },
        30))
        << caption;

    // The right and middle buttons leave the window as it is.
    ASSERT_TRUE(X->Xdotool({"mousemove", std::to_string(x + 180), std::to_string(y + 150), "click", "3"}));
    ASSERT_TRUE(X->Xdotool({"click", "2"}));
    WaitUntil([] { return false; }, 0.5);
    EXPECT_EQ(Finder->FindSized(360, 304, x, y), preview);
    // A left click into the drawing covers the screen; a key brings the window back.
    ASSERT_TRUE(X->Xdotool({"mousemove", std::to_string(x + 180), std::to_string(y + 150), "click", "1"}));
    EXPECT_TRUE(WaitUntil([&] { return Finder->FindSized(X->Width(), X->Height(), x, y) == preview; }, 20));
    ASSERT_TRUE(X->Xdotool({"windowfocus", std::to_string(preview)}));
    ASSERT_TRUE(X->Xdotool({"key", "a"}));
    EXPECT_TRUE(WaitUntil([&] { return Finder->FindSized(360, 304, x, y) == preview; }, 20));

    Click(CloseButton);
    ExpectClosedCleanly(*dialog);
}

// Pixels of the grab that are clearly green: the grass block's tinted top and edges.
int GreenPixels(const ScreenGrab& grab)
{
    int count = 0;
    for (const ScreenPixel& p : grab.Pixels)
        count += p.G > p.R + 40 && p.G > p.B + 40;
    return count;
}

TEST_F(SettingsDialogE2ETest, AnotherCubeBlockTypeShowsInTheRunningPreviewWithoutARestart)
{
    LumbraSandbox box;
    // Grass (type 1) over a red clear colour, then stone (type 2), which has no green.
    box.WriteSettings("[Main]\nMode=1\nMode1BlockType=1\nBgColour=255\nEnableBackground=0\n"
                      "[Modes]\nMenuBackground[0]=0\n[General]\nMusic=0\nSoundEffects=0\n");
    auto dialog = Open(box);
    Click(ModesTab);
    Click(RotatingCubeRow);
    Click(PreviewButton);
    int x = 0, y = 0;
    Window preview = 0;
    ASSERT_TRUE(WaitUntil([&] { return (preview = Finder->FindSized(360, 304, x, y)) != 0; }, 60));
    // Out of the dialog's way, so the block type list can be reached.
    ASSERT_TRUE(X->Xdotool({"windowmove", std::to_string(preview), "0", "0"}));
    ASSERT_TRUE(WaitUntil([&] { return Finder->FindSized(360, 304, x, y) == preview && x == 0 && y == 0; }, 10));
    EXPECT_TRUE(WaitUntil([&] { return GreenPixels(X->Grab(x + 2, y + 30, 356, 270)) > 200; }, 60))
        << "grass before: " << GreenPixels(X->Grab(x + 2, y + 30, 356, 270));

    Click(CubeBlockTypeList);
    ASSERT_TRUE(X->Xdotool({"key", "Down", "Return"}));
    EXPECT_TRUE(WaitUntil([&] { return GreenPixels(X->Grab(x + 2, y + 30, 356, 270)) < 20; }, 30))
        << "stone after: " << GreenPixels(X->Grab(x + 2, y + 30, 356, 270));
    // The same preview window kept running.
    EXPECT_EQ(Finder->FindSized(360, 304, x, y), preview);

    Click(CloseButton);
    ExpectClosedCleanly(*dialog);
    EXPECT_TRUE(Has(Settings(box), "Mode1BlockType=2")) << Settings(box);
}

// Clearly red pixels: the lit and shaded faces of an all-red block.
int RedPixels(const ScreenGrab& grab)
{
    int count = 0;
    for (const ScreenPixel& p : grab.Pixels)
        count += p.R > 120 && p.G < 40 && p.B < 40;
    return count;
}

TEST_F(SettingsDialogE2ETest, AChosenPackIsStoredAndTheSaverDrawsItsBlocks)
{
    LumbraSandbox box;
    GameFolderOptions game;
    game.Music = false;
    ASSERT_TRUE(MakeGameFolder(box.Root() + "game/", game));
    ASSERT_TRUE(WriteZip(box.Root() + "game/texturepacks/red.zip",
                         {{"terrain.png", EncodePng(TestPicture(256, 256, Rgba{255, 0, 0, 255}))},
                          {"pack.txt", "All red"}}));
    // Stone (type 2), whose game tile is dark, turning over a blue clear colour.
    const std::string settings = "[Main]\nMode=1\nMode1BlockType=2\nBgColour=16711680\nEnableBackground=0\n"
                                 "MinecraftDir=" + box.Root() + "game/\n[Modes]\nMenuBackground[0]=0\n"
                                 "[General]\nMusic=0\nSoundEffects=0\n";
    box.WriteSettings(settings);
    auto dialog = Open(box);
    Click(TexturePacksTab);
    Click(SecondPackRow);
    Click(CloseButton);
    ExpectClosedCleanly(*dialog);
    const std::string saved = Settings(box);
    ASSERT_TRUE(Has(saved, "TexturePack=red.zip")) << saved;

    auto saver = box.Start({"/s"});
    const int w = X->Width(), h = X->Height();
    EXPECT_TRUE(WaitUntil([&] { return RedPixels(X->Grab(0, 0, w, h)) > 2000 || !saver->Running(); }, 90))
        << "red pixels: " << RedPixels(X->Grab(0, 0, w, h));
    EXPECT_TRUE(saver->Running());
    // A key ends the saver.
    ASSERT_TRUE(X->Xdotool({"key", "a"}));
    LumbraRun run = saver->Wait(30);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
}

// A private session bus for one test, whose accessibility bus the
// dialog joins; the daemon (and the bus launcher it starts) end with it.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out)
            return;
        char line[512];
        if (fgets(line, sizeof line, out))
            Address = QString(line).trimmed().toStdString();
        if (fgets(line, sizeof line, out))
            Pid = std::atoi(line);
        pclose(out);
    }
    ~PrivateSessionBus()
    {
        if (Pid > 0)
            kill(Pid, SIGTERM);
    }
    std::string Address;
    int Pid = 0;
};

struct AccessibleNode {
    QString Service;
    QString Path;
};

QDBusMessage Call(QDBusConnection& bus, const AccessibleNode& node, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.Service, node.Path, interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 5000);
}

std::vector<AccessibleNode> Children(QDBusConnection& bus, const AccessibleNode& node)
{
    std::vector<AccessibleNode> children;
    const QDBusMessage reply = Call(bus, node, "org.a11y.atspi.Accessible", "GetChildren");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return children;
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        children.push_back({service, path.path()});
    }
    list.endArray();
    return children;
}

QVariant property(QDBusConnection& bus, const AccessibleNode& node, const QString& property)
{
    const QDBusMessage reply = Call(bus, node, "org.freedesktop.DBus.Properties", "Get",
                                    {QString("org.a11y.atspi.Accessible"), property});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

QString roleName(QDBusConnection& bus, const AccessibleNode& node)
{
    const QDBusMessage reply = Call(bus, node, "org.a11y.atspi.Accessible", "GetRoleName");
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().at(0).toString()
               : QString();
}

// The node's states as one bit set (AT-SPI numbers them 0 to 63).
quint64 states(QDBusConnection& bus, const AccessibleNode& node)
{
    const QDBusMessage reply = Call(bus, node, "org.a11y.atspi.Accessible", "GetState");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    QList<quint32> words;
    const QVariant value = reply.arguments().at(0);
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> words;
    else
        words = value.value<QList<quint32>>();
    quint64 bits = 0;
    for (int i = 0; i < words.size() && i < 2; ++i)
        bits |= quint64(words[i]) << (32 * i);
    return bits;
}

constexpr quint64 focusableState = quint64(1) << 11;
constexpr quint64 showingState = quint64(1) << 25;

struct BusNode {
    AccessibleNode node;
    QString name;
    QString role;
    quint64 states = 0;
    // The list, tree or table the node is a row of (its name), else empty:
    // such rows show data (file, block and pack names), not names of ours.
    QString rowOf;
};

void collectBusNodes(QDBusConnection& bus, const AccessibleNode& node, std::vector<BusNode>& nodes, int depth,
                     int& budget, const QString& rowOf)
{
    if (depth > 30 || --budget < 0)
        return;
    BusNode found{node, property(bus, node, "Name").toString(), roleName(bus, node), 0, rowOf};
    found.states = states(bus, node);
    nodes.push_back(found);
    // A drop-down's rows repeat the block type list; nothing of them is checked.
    if (found.role == "combo box")
        return;
    const bool rows = found.role == "list" || found.role == "tree" || found.role == "table" ||
                      found.role == "tree table" || found.role == "list box";
    for (const AccessibleNode& child : Children(bus, node))
        collectBusNodes(bus, child, nodes, depth + 1, budget, rowOf.isEmpty() && rows ? found.name : rowOf);
}

class AccessibilityBusTest : public SettingsDialogE2ETest
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists("/usr/libexec/at-spi-bus-launcher") ||
            std::system("command -v dbus-daemon >/dev/null") != 0)
            GTEST_SKIP() << "needs dbus-daemon and at-spi2-core";
        SettingsDialogE2ETest::SetUp();
        if (IsSkipped())
            return;
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "e2e_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication* application = new QCoreApplication(argc, argv);
            (void)application;
        }
        Session = std::make_unique<PrivateSessionBus>();
        ASSERT_FALSE(Session->Address.empty());
    }

    // The accessibility bus of the private session.
    QDBusConnection accessibilityBus()
    {
        QDBusConnection session =
            QDBusConnection::connectToBus(QString::fromStdString(Session->Address), "lumbra-test-session");
        const QDBusMessage reply = session.call(
            QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QDBusConnection("lumbra-test-no-bus");
        return QDBusConnection::connectToBus(reply.arguments().at(0).toString(), "lumbra-test-a11y");
    }

    // Every node of every application's tree on the accessibility bus.
    std::vector<BusNode> busNodes()
    {
        QDBusConnection bus = accessibilityBus();
        std::vector<BusNode> nodes;
        if (!bus.isConnected())
            return nodes;
        int budget = 4000;
        for (const AccessibleNode& application :
             Children(bus, {"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}))
            collectBusNodes(bus, application, nodes, 0, budget, {});
        EXPECT_GE(budget, 0) << "the walk stopped before the end of the tree";
        return nodes;
    }

    // The controls a keyboard user reaches now: shown, and focusable or a
    // page tab; rows of lists aside.
    static std::vector<BusNode> reachedControls(const std::vector<BusNode>& nodes)
    {
        std::vector<BusNode> reached;
        for (const BusNode& node : nodes)
            if ((node.states & showingState) && ((node.states & focusableState) || node.role == "page tab") &&
                node.rowOf.isEmpty())
                reached.push_back(node);
        return reached;
    }

    // Those of them whose name is empty or an identifier, with their roles.
    static std::vector<std::string> unspoken(const std::vector<BusNode>& nodes)
    {
        std::vector<std::string> found;
        for (const BusNode& node : reachedControls(nodes))
            if (node.name.trimmed().isEmpty() || looksLikeIdentifier(node.name))
                found.push_back("'" + node.name.toStdString() + "' (" + node.role.toStdString() + ")");
        return found;
    }

    std::unique_ptr<PrivateSessionBus> Session;
};

std::string joined(const std::vector<std::string>& parts)
{
    std::string all;
    for (const std::string& part : parts)
        all += "\n" + part;
    return all;
}

TEST_F(AccessibilityBusTest, EveryControlIsFoundByItsNameAndEveryOneTheKeyboardReachesSpeaksWords)
{
    LumbraSandbox box;
    box.WriteSettings("[Main]\nMode=1\n[General]\nMusic=0\nSoundEffects=0\n");
    // The default game folder, with one texture pack for the pack list's rows.
    GameFolderOptions game;
    game.Music = false;
    game.Packs = {TexturePackOptions{}};
    ASSERT_TRUE(MakeGameFolder(box.Home() + ".minecraft/", game));
    box.Env["DBUS_SESSION_BUS_ADDRESS"] = Session->Address;
    box.Env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
    auto dialog = Open(box);
    std::vector<BusNode> nodes;
    std::set<QString> names;
    const auto look = [&](const QString& awaited) {
        WaitUntil(
            [&] {
                nodes = busNodes();
                names.clear();
                for (const BusNode& node : nodes)
                    names.insert(node.name);
                return names.count(awaited) > 0;
            },
            30);
    };
    const std::vector<QString> dialogNames{"Screensaver Mode",
                                           "Version 1.14",
                                           "About",
                                           "Close",
                                           "Preview",
                                           "Background colour",
                                           "Minecraft Directory",
                                           "Browse",
                                           "Ignore Mouse Movement",
                                           "Optimised Texture Updates",
                                           "Safe Mipmaping (OpenGL 1.0 calls instead of 1.4 calls)",
                                           "Default",
                                           "General Settings",
                                           "Screensaver Modes",
                                           "Texture Packs",
                                           "Background Image",
                                           "Block Editor",
                                           "Audio Settings"};
    look("Minecraft Directory");
    for (const QString& name : dialogNames)
        EXPECT_TRUE(names.count(name)) << name.toStdString();
    // The frame's buttons, the page tabs and the first page's controls at least.
    EXPECT_GE(reachedControls(nodes).size(), 15u);
    EXPECT_EQ(unspoken(nodes), std::vector<std::string>{}) << "first page" << joined(unspoken(nodes));

    // The pages behind the tabs, as a user reaches them.
    struct PageNames {
        std::vector<std::pair<int, int>> Clicks;
        std::vector<QString> Names;
    };
    const std::vector<PageNames> pages{
        {{ModesTab},
         {"Modes", "Random Screensavers", "Next Random Screensaver Duration*", "Random, General"}},
        {{RotatingCubeRow},
         {"Next Random Duration*", "Angle*", "Scale*", "Use MipMaps", "Use Menu Background",
          "Rotating Cube, General"}},
        {{TexturePacksTab}, {"The default look", "A test pack"}},
        {{BlockEditorTab},
         {"Blocks", "Block name", "Empty Block", "Back side", "Top side", "Bottom side", "Image Selection"}},
        {{AudioTab},
         {"Enable Sound", "Play Music", "Sound Effect Volume (100%):", "Music Volume (100%):",
          "Official Music List", "Custom Music List", "Add", "Delete", "Sample Music"}},
        {{BackgroundTab},
         {"Enable Background Images", "Use Desktop as Background", "Stretch", "Tile", "Image List"}},
        {{ModesTab, LogoRow, LogoAdvancedTab},
         {"Random Fall Chance*", "Random Fall Spread*", "Fall Speed*", "Block Map",
          "Minecraft Logo, Advanced"}},
        {{LogoGeneralTab},
         {"Subtitle colour 1", "Subtitle colour 2", "Set Subtitles", "Minecraft Logo, General"}},
        // The subtitle editor, a window of its own; Escape closes it again.
        {{SetSubtitlesButton}, {"Ok", "Cancel", "Subtitles", "Subtitle Editor"}},
    };
    for (const PageNames& page : pages) {
        for (const auto& at : page.Clicks)
            Click(at);
        look(page.Names.back());
        for (const QString& name : page.Names)
            EXPECT_TRUE(names.count(name)) << name.toStdString();
        EXPECT_EQ(unspoken(nodes), std::vector<std::string>{})
            << "after " << page.Names.back().toStdString() << joined(unspoken(nodes));
    }
    ASSERT_TRUE(X->Xdotool({"key", "Escape"}));
    WaitUntil([] { return false; }, 0.5);

    // A screen reader's action on a row of the mode list shows that mode's pages.
    QDBusConnection bus = accessibilityBus();
    const auto row = std::find_if(nodes.begin(), nodes.end(), [](const BusNode& node) {
        return node.rowOf == "Modes" && node.name == "Mob Profile";
    });
    ASSERT_NE(row, nodes.end());
    const QDBusMessage done = Call(bus, row->node, "org.a11y.atspi.Action", "DoAction", {0});
    EXPECT_EQ(done.type(), QDBusMessage::ReplyMessage) << done.errorMessage().toStdString();
    look("Mob Profile, General");
    for (const char* name : {"Mob Profile, General", "Set Skin", "Custom"})
        EXPECT_TRUE(names.count(name)) << name;

    Click(PreviewButton);
    look("Full view");
    for (const char* name : {"Window icon", "Title bar background", "Full view", "Preview"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_EQ(unspoken(nodes), std::vector<std::string>{}) << "preview" << joined(unspoken(nodes));
    Click(CloseButton);
    ExpectClosedCleanly(*dialog);
}

} // namespace
