#include "caption_layout.h"

namespace {
int32_t Wrap(uint32_t value) noexcept { return static_cast<int32_t>(value); }
}  // namespace

CaptionPlacement PlaceCaptionText(const CaptionMetrics& m, int32_t textWidth, int32_t textHeight,
                                  bool classic) noexcept {
    // The distances below are 96-DPI pixels, scaled to the window's DPI.
    const auto scaled = [&m](int32_t pixels) { return static_cast<uint32_t>(ScaleToDpi(pixels, m.dpi)); };
    // Wide caption buttons (large fonts) leave the text 4 pixels closer to
    // them; buttons widened by the DPI alone are not wide. d puts the sampled
    // column d - SM_CXFRAME pixels right of where the buttons begin, and the
    // frame does not grow with the DPI (Wine: 4 pixels at 96 DPI, 5 at 192),
    // so d itself stays unscaled: scaled, it would reach into a button.
    const uint32_t d = m.buttonWidth <= scaled(22) ? 4u : 8u;
    const uint32_t r = static_cast<uint32_t>(m.clientRight);
    CaptionPlacement p{};
    p.right = Wrap(r - (3u * m.buttonWidth - d + scaled(10)));
    // Centred in the caption; the halving is a logical shift, so a text taller
    // than the caption lands about 2^31 pixels away and nothing shows.
    const uint32_t h = static_cast<uint32_t>(m.captionHeight + 1 - textHeight) >> 1;
    p.top = Wrap(h + static_cast<uint32_t>(m.frameHeight) - 1u);
    p.sampleRow = classic;
    // On a narrow window the line would run over the icon and the frame.
    p.fits = static_cast<int64_t>(p.right) - textWidth >= m.textLeft;
    if (classic) {
        p.sampleX = Wrap(static_cast<uint32_t>(p.right) - static_cast<uint32_t>(textWidth));
        p.sampleY = Wrap(static_cast<uint32_t>(p.top) + scaled(12));
    } else {
        p.sampleX = Wrap(r - 3u * m.buttonWidth + d);
        p.sampleY = p.top;
    }
    return p;
}
