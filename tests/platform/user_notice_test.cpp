#include "platform/user_notice.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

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
        ShowMessageBox(c.Caption, c.Text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Line);
    }
}
} // namespace
