#include "render/vectors.h"

#include <gtest/gtest.h>

namespace
{

TEST(Vectors, ComponentWiseOperations)
{
    const TVector3f a{1, -2, 3.5f};
    const TVector3f b{4, 5, -2};
    EXPECT_EQ(AddVector(a, b), (TVector3f{5, 3, 1.5f}));
    EXPECT_EQ(SubtractVector(a, b), (TVector3f{-3, -7, 5.5f}));
    EXPECT_EQ(SubtractVector(b, a), (TVector3f{3, 7, -5.5f}));
    EXPECT_EQ(MultiplyVector(a, b), (TVector3f{4, -10, -7}));
    EXPECT_EQ(AddVector(a, ZeroVector3f), a);
}

} // namespace
