// The lower convex hull of a point set given by increasing x.
#pragma once

#include <vector>

// The indices of the points of the lower convex hull of the n points (x, y)
// (slopes non-decreasing; collinear points and the first and last point are
// kept). First makes x strictly increasing in place, left to right: an x not
// above its predecessor becomes the predecessor + 0.001. n must be at least 1.
std::vector<int> TARQ_lower_convex_hull(double* x, const double* y, int n);
