#include "render/vectors.h"

#include <gtest/gtest.h>

namespace
{

TEST(Vectors, ConstructorsFillTheFields)
{
    EXPECT_EQ(Vector3f(1.5f, -2, 3), (TVector3f{1.5f, -2, 3}));
    EXPECT_EQ(Vector2f(4, 5), (TVector2f{4, 5}));
    EXPECT_EQ(Vector3i(-1, 0, 7), (TVector3i{-1, 0, 7}));
    EXPECT_EQ(Vector2i(8, -9), (TVector2i{8, -9}));
    TVector3f v{9, 9, 9};
    Vector3f(v, 1, 2, 3);
    EXPECT_EQ(v, (TVector3f{1, 2, 3}));
    EXPECT_EQ(ZeroVector3f, TVector3f{});
    EXPECT_EQ(ZeroVector2f, TVector2f{});
    EXPECT_EQ(TVector3i{}, Vector3i(0, 0, 0));
}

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
