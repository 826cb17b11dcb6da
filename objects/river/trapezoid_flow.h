// The arrival of delayed river water: a flow q released at the top of a
// river during an interval of length n arrives at the bottom spread over a
// delay window of length dT starting at T_start, carrying a share f of the
// released water. The arriving flow rises linearly, holds, and falls back to
// zero: the convolution of the release box (height q, length n) with the
// delay box (area f, length dT). Times are seconds from the start of the
// horizon (negative before it), flows m3/s, volumes m3.
#pragma once

#include <memory>
#include <vector>

class XY;

class TrapezoidFlow {
 public:
  // Throws TarqCoreException "Unable to create trapezoid flow function with
  // invalid input data: n=.., f=.., T_start=.., dT=.." for n < 0, dT < 0 or
  // a share outside 0..1.
  TrapezoidFlow(double q, double n, double f, double T_start, double dT);

  // Mean arriving flow over [a, b]; 0 when b <= a.
  double mean_flow(double a, double b) const;
  // The same piece carrying another released flow.
  void rescale(double q);

  double n;            // length of the release interval
  double T_start;      // first arrival
  double dT;           // length of the delay window
  double f;            // share of the released water
  double rise;         // min(n, dT)
  double plateau;      // |n - dT|
  double rise_end;     // T_start + rise
  double plateau_end;  // rise_end + plateau
  double end;          // T_start + n + dT, the last arrival
  double height;       // arriving flow on the plateau
  double slope;        // height / rise; 0 for a box (rise 0)
  double volume;       // q * n * f
};

// The piece's mean arriving flow over [a, b], 0 when the piece has ended by
// a or not started by b.
double trapezoid_mean_flow(const TrapezoidFlow& piece, double a, double b);
// The summed arrivals of the pieces as a curve of hours against m3/s:
// minute by minute from the first arrival, a shorter last interval up to the
// last arrival, and a closing point of 0 there. Null for no pieces.
std::unique_ptr<XY> trapezoid_pieces_to_curve(const std::vector<TrapezoidFlow>& pieces);
