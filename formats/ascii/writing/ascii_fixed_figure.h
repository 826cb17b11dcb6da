// Figures of the section writers. The model format writes most figures with
// a fixed number of decimals ("%10.3lf", "%f", ...); a value with more
// digits than that would come back from a saved case as another value (a
// start volume of 7.16666667 as 7.1667). Such a value is written with the
// fewest significant digits that read back as the same double, in the same
// width; every value the decimals hold is written exactly as before.
#pragma once

#include <string>

std::string ascii_fixed_figure(double value, int width, int decimals);

// "%lf" and "%f": six decimals, no width.
inline std::string ascii_fixed_figure(double value) { return ascii_fixed_figure(value, 0, 6); }
