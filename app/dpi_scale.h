#pragma once
// Sizes drawn for 96 DPI (100 % scaling), scaled to another DPI the way the
// platform's MulDiv scales them: the exact quotient rounded half away from zero.
#include <cstdint>

constexpr uint32_t kBaseDpi = 96;

int32_t ScaleToDpi(int32_t value, uint32_t dpi) noexcept;
