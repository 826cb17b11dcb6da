// Numeric helpers on arrays of doubles and on XY curves shared by the plant,
// gate, unit-combination and production-curve code: sorting with a
// companion array, fractional indices among breakpoints, slopes, interpolation
// in a list of curves ordered by reference value, unit conversion of a curve
// for one time step, and the upper concave hull with its two uses.
//
// A piecewise-linear curve is an XY or two arrays x[0..n-1], y[0..n-1] with x
// ascending. A fractional index f locates a value among breakpoints: its whole
// part is the segment (point k to k+1), its fraction the share of the way
// along it; values before the first point give a negative f, values beyond
// the last point an f beyond n-1. Arrays are the caller's; nothing reports.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/values/xy.h"

struct TimeResolution;

// Stable bubble sort of n values in place, descending when `ascending` is 0,
// moving the companion entries (may be null) along; true when anything moved.
bool TARQ_sort_with_index(int32_t n, double* values, int32_t* companions, int ascending);

// Fractional index of v among the breakpoints x[0..n-1]; 0 for n < 2. Values
// outside the breakpoints extrapolate on the first or last segment.
double TARQ_fractional_index(int32_t n, const double* x, double v);

// The end points (x0, y0, x1, y1) of the segment at fractional index f: zeros
// for n = 0, the single point twice for n = 1, segment 0 for f < 0, the last
// segment for f >= n-1.
void TARQ_segment_at_fractional_index(const double* x, const double* y, int32_t n, double* segment, double f);

// Slope of the segment chosen as above; 0 for n below 2.
double TARQ_slope_at_fractional_index(const double* x, const double* y, int32_t n, double f);

// Slope of the segment that blends, with weights 1-w and w, the segments of
// curve A at fA and curve B at fB.
double TARQ_slope_between_curves(const double* xa, const double* ya, int32_t na, const double* xb, const double* yb,
                                 int32_t nb, double w, double fa, double fb);

// output = (1 - w) P + w Q for two points of two coordinates.
void TARQ_blend_points(const double* p, const double* q, double* output, double w);

// Value at (r, x) in a list of m curves ordered by ascending reference value
// (a null entry ends the list early): linear in r between the two neighbour
// curves around r (also beyond them), or the single curve read at x with the
// extrapolate flag. d/dr and d/dx receive the derivatives when not null;
// `found` becomes 1 when a value was computed.
double TARQ_interpolate_curve_list(const XY* const* curves, int32_t m, double* d_dr, double* d_dx, int32_t* found,
                                   double r, double x, bool extrapolate);
// The same without derivatives and without extrapolation.
double TARQ_interpolate_curve_list_value(const XY* const* curves, int32_t m, int32_t* found, double r, double x);

// output[i] = a[i] * b[i]; returns output.
double* TARQ_multiply_arrays(double* output, const double* a, const double* b, int32_t n);
// output[i] = |input[i]|; returns output.
double* TARQ_abs_array(double* output, const double* input, int32_t n);
// Index of the first element equal to key; -1 when none.
int32_t TARQ_find_int(int32_t key, const int32_t* values, int32_t n);

// output[i] = slope of segment i for i = 0..n-2 (0 where |dx| <= 1e-6);
// nothing for n < 2. output needs room for n-1 values.
void TARQ_segment_slopes(const double* y, const double* x, int32_t n, double* output);

// A copy of the curve with the given unit codes, its x values (and reference
// value) and y values converted for a step of the length of step k of the
// axis (TARQ_convert_unit_pair; a pair without a conversion gives 0); values
// whose codes already agree are kept. Null for a null source.
std::unique_ptr<XY> TARQ_convert_xy_units(const XY* source, int32_t k, const TimeResolution& axis, int32_t x_unit,
                                          int32_t y_unit);

// Indices (ascending) of the points on the upper concave hull of n >= 1
// points. x is first made strictly increasing in place (a run of equal x
// becomes x, x + 0.001, x + 0.002, ...).
std::vector<int32_t> TARQ_concave_hull_indices(double* x, const double* y, int32_t n);

// Moves the listed points (ascending indices) to the front of both arrays and
// zeroes the positions from `count` to n-1.
void TARQ_compact_by_index(double* x, double* y, int32_t n, const int32_t* index, int32_t count);

// Moves every point strictly between two listed points (ascending indices
// starting with 0) onto the chord between them; points after the last
// listed index are left alone.
void TARQ_interpolate_between_hull_points(const double* x, double* y, const int32_t* index, int32_t count);
