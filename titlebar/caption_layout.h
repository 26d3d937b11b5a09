#pragma once
// Placement of the caption overlay, in the foreground window's window
// coordinates. All sums wrap around in 32 bits like the platform's integers.
#include <cstdint>

#include "../app/dpi_scale.h"

struct CaptionMetrics {
    int32_t clientRight;    // R: the client width of the foreground window
    uint32_t buttonWidth;   // B: SM_CXSIZE
    int32_t captionHeight;  // SM_CYCAPTION
    int32_t frameHeight;    // SM_CYFRAME
    // The foreground window's DPI: the metrics above are that DPI's, and the
    // placement's own pixel distances are scaled to it.
    uint32_t dpi = kBaseDpi;
    // Where the caption's own text begins (window coordinates): right of the
    // frame and the icon. A line that would start left of it is not drawn.
    int32_t textLeft = INT32_MIN;
};

struct CaptionPlacement {
    int32_t right;    // X: the overlay covers columns X - W to X - 1
    int32_t top;      // Y: and rows Y to Y + H - 1
    int32_t sampleX;  // source of the background: a column (standard mode) or
    int32_t sampleY;  // a row starting at sampleX (classic mode)
    bool sampleRow;   // classic mode copies one row, standard mode one column
    bool fits;        // the line lies wholly right of where the caption's text begins
};

CaptionPlacement PlaceCaptionText(const CaptionMetrics& metrics, int32_t textWidth, int32_t textHeight,
                                  bool classic) noexcept;
