/*
 * Exercises showMessageBox in both of its modes, chosen by LUMBRA_UNATTENDED. Unattended, the text
 * must come out as a single line on standard error, which the test captures. Attended, a real box
 * is opened above a modal dialog, and timers sample isMessageBoxOpen before, during and after it.
 */
#include "platform/user_notice.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

using namespace lumbra;

namespace
{
TEST(UserNoticeTest, UnattendedABoxIsOneLineOnStandardErrorWithItsCaptionOnce)
{
    ScopedEnv unattended("LUMBRA_UNATTENDED", "1");
    struct Case {
        const char* Caption;
        const char* Text;
        const char* Line;
    };
    // A leading "Error: " in the text is dropped only when it equals the caption and its colon, so
    // "Errors: two" keeps its start. Each carriage return or line feed becomes one space, which
    // makes four between "bad" and "The log".
    const Case cases[] = {
        {"Error", "Window creation error.", "Error: Window creation error.\n"},
        {"Error", "Error: Startup - bad\r\n\r\nThe log", "Error: Startup - bad    The log\n"},
        {"Error", "Errors: two", "Error: Errors: two\n"},
        {"Error", "Error", "Error: Error\n"},
        {"Note", "Error: x", "Note: Error: x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        testing::internal::CaptureStderr();
        showMessageBox(c.Caption, c.Text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Line);
    }
}

TEST(UserNoticeTest, ABoxPausesDrawingWhileItIsOpenAboveAModalDialogToo)
{
    ScopedEnv attended("LUMBRA_UNATTENDED", "0");
    // QApplication keeps references to argc and argv, so both must outlive it.
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    EXPECT_FALSE(isMessageBoxOpen());

    // What the frame loop's timer sees while the box runs its own event loop.
    QDialog dialog;
    std::vector<bool> seen;
    // Nothing runs until dialog.exec starts the event loop, so the dialog is already open at the
    // first sample.
    QTimer::singleShot(0, [&] {
        seen.push_back(isMessageBoxOpen()); // the dialog alone is no box
        // Must be set before showMessageBox, which blocks until the box closes. By the time it
        // fires the box is the active modal widget, so closing that one lets the call return.
        QTimer::singleShot(50, [&] {
            seen.push_back(isMessageBoxOpen());
            QApplication::activeModalWidget()->close();
        });
        showMessageBox("Note", "Shown above the dialog");
        seen.push_back(isMessageBoxOpen());
        dialog.close();
    });
    dialog.exec();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(isMessageBoxOpen());
}
} // namespace
