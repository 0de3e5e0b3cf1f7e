/*
 * Checks that ClientArrayScope switches OpenGL's client arrays on when it is built and off when it
 * is destroyed. Each inner block bounds one scope object, and the states are read from the live
 * context inside the block and after it.
 */
#include "render/client_array_scope.h"

#include <gtest/gtest.h>

#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

struct ArrayStates {
    bool Colour, Vertex, TexCoord;
    bool operator==(const ArrayStates&) const = default;
};

// Asks OpenGL itself, so a context must be current.
ArrayStates Current()
{
    return {glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE, glIsEnabled(GL_VERTEX_ARRAY) == GL_TRUE,
            glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE};
}

TEST(ClientArrayScope, OnForTheScopeAndOffAfterIt)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    GLTestWindow window;
    ASSERT_TRUE(window.Ok());
    {
        const ClientArrayScope arrays(ClientArrayScope::WithColours);
        EXPECT_EQ(Current(), (ArrayStates{true, true, true}));
    }
    EXPECT_EQ(Current(), (ArrayStates{false, false, false}));

    // Without colours the colour array is left as the caller had it.
    glEnableClientState(GL_COLOR_ARRAY);
    {
        const ClientArrayScope arrays(ClientArrayScope::WithoutColours);
        EXPECT_EQ(Current(), (ArrayStates{true, true, true}));
    }
    // Vertex and texture arrays go off with the scope, while the colour array the caller enabled
    // stays on.
    EXPECT_EQ(Current(), (ArrayStates{true, false, false}));
    glDisableClientState(GL_COLOR_ARRAY);
    {
        const ClientArrayScope arrays(ClientArrayScope::WithoutColours);
        EXPECT_EQ(Current(), (ArrayStates{false, true, true}));
    }
    EXPECT_EQ(Current(), (ArrayStates{false, false, false}));
}

} // namespace
