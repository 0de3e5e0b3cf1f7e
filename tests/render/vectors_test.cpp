/*
 * Checks component-wise sum, difference and product with exact equality, which holds because these
 * inputs and results are all exactly representable in binary floating point.
 */
#include "render/vectors.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace
{

TEST(Vectors, ComponentWiseOperations)
{
    const Vector3f a{1, -2, 3.5f};
    const Vector3f b{4, 5, -2};
    EXPECT_EQ(addVector(a, b), (Vector3f{5, 3, 1.5f}));
    EXPECT_EQ(subtractVector(a, b), (Vector3f{-3, -7, 5.5f}));
    EXPECT_EQ(subtractVector(b, a), (Vector3f{3, 7, -5.5f}));
    EXPECT_EQ(multiplyVector(a, b), (Vector3f{4, -10, -7}));
    EXPECT_EQ(addVector(a, kZeroVector3f), a);
}

} // namespace
