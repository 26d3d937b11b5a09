#pragma once
// What the files of the DPI tier (the program wine_dpi_tier: dpi_tier.cpp and
// the dpi_tier_*.cpp files beside it) share: the tier's DPI and sizes
// scaled to it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/dpi_scale.h"
#include "app/win.h"

inline UINT TierDpi() {
    const char* dpi = std::getenv("CV_DPI");
    return dpi != nullptr ? static_cast<UINT>(std::atoi(dpi)) : 96;
}

// 96-DPI pixels at the tier's DPI.
inline int Scaled(int pixels) { return ScaleToDpi(pixels, TierDpi()); }

inline RECT RegionBox(HRGN region) {
    RECT box = {};
    GetRgnBox(region, &box);
    return box;
}

// Each edge within tolerance pixels of the 96-DPI edge, scaled.
inline void ExpectInProportion(const RECT& actual, const RECT& at96, UINT dpi, int tolerance, const char* what) {
    EXPECT_NEAR(actual.left, ScaleToDpi(at96.left, dpi), tolerance) << what;
    EXPECT_NEAR(actual.top, ScaleToDpi(at96.top, dpi), tolerance) << what;
    EXPECT_NEAR(actual.right, ScaleToDpi(at96.right, dpi), tolerance) << what;
    EXPECT_NEAR(actual.bottom, ScaleToDpi(at96.bottom, dpi), tolerance) << what;
}
