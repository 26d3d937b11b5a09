/*
 * Scales a 96-DPI size to another DPI, halves away from zero: 15 at 144 DPI gives 23.
 */
#include "dpi_scale.h"

int32_t ScaleToDpi(int32_t value, uint32_t dpi) noexcept {
    const int64_t product = static_cast<int64_t>(value) * dpi;
    const int64_t half = kBaseDpi / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / kBaseDpi : -((-product + half) / kBaseDpi));
}
