// The most segments a curve of the power system may be linearised in: a
// thermal unit's fuel cost ("n_segments") and a line's losses
// ("n_loss_segments"). Each segment is a column per step and scenario; far
// more than any accuracy needs would only exhaust time or memory.
#pragma once

inline constexpr int kMaxLinearSegments = 1000;
