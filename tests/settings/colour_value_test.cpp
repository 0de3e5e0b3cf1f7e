/*
 * Checks that packColour and unpackColour agree on one layout: red in bits 0 to 7, green in 8 to
 * 15, blue in 16 to 23.
 */
#include "settings/colour_value.h"

#include <gtest/gtest.h>

using namespace lumbra;

TEST(ColourValue, RedIsTheLowByteBothWays)
{
    struct Case {
        std::uint32_t red, green, blue, packed;
    };
    const Case cases[] = {
        {0x12, 0x34, 0x56, 0x00563412u},
        {255, 0, 0, 0x000000FFu},
        {0, 0, 255, 0x00FF0000u},
        {255, 255, 255, 0x00FFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packColour(c.red, c.green, c.blue), c.packed) << std::hex << c.packed;
        const ColourBytes bytes = unpackColour(c.packed);
        EXPECT_EQ(bytes.red, c.red);
        EXPECT_EQ(bytes.green, c.green);
        EXPECT_EQ(bytes.blue, c.blue);
    }
}

TEST(ColourValue, TopByteIsNoPartOfTheColour)
{
    // A system colour code carries its flag in the top byte.
    const ColourBytes bytes = unpackColour(0x80563412u);
    EXPECT_EQ(bytes.red, 0x12);
    EXPECT_EQ(bytes.green, 0x34);
    EXPECT_EQ(bytes.blue, 0x56);
    // Packing keeps the low 8 bits of each part: 0x112 counts as 0x12, so nothing spills into the
    // next colour.
    EXPECT_EQ(packColour(0x112, 0x134, 0x156), 0x00563412u);
}
