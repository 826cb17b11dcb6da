// Generated hydro-like programs for the solver benchmarks: a cascade of
// reservoirs over hourly steps, each with a plant of piecewise production
// segments, a spill, a market with buy and sell columns and end values.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace tarq_bench {

// Column form as the library hands it to the plug-in.
struct Program {
  int columns = 0;
  int rows = 0;
  std::vector<double> cost, lower, upper;
  std::vector<double> rhs;
  std::vector<char> sense;
  std::vector<int> starts, counts, element_rows;
  std::vector<double> values;
  std::vector<char> types;  // empty for an LP
  std::vector<std::string> column_names, row_names;
  std::vector<const char*> column_name_ptrs, row_name_ptrs;
  int binaries = 0;

  int add_row(char s, double r) {
    sense.push_back(s);
    rhs.push_back(r);
    row_names.push_back("C" + std::to_string(rows + 1));
    return rows++;
  }
  // Adds a column with its elements (row, value).
  int add_column(const std::string& prefix, double c, double lo, double up,
                 const std::vector<std::pair<int, double>>& elements, char type = 'C') {
    cost.push_back(c);
    lower.push_back(lo);
    upper.push_back(up);
    starts.push_back(static_cast<int>(element_rows.size()));
    counts.push_back(static_cast<int>(elements.size()));
    for (const auto& [row, value] : elements) {
      element_rows.push_back(row);
      values.push_back(value);
    }
    types.push_back(type);
    binaries += type == 'B' ? 1 : 0;
    column_names.push_back(prefix + std::to_string(columns + 1));
    return columns++;
  }
  void finish(bool mip) {
    if (!mip) types.clear();
    for (const std::string& n : column_names) column_name_ptrs.push_back(n.c_str());
    for (const std::string& n : row_names) row_name_ptrs.push_back(n.c_str());
  }
};

// A cascade of `reservoirs` over `steps` hours with `segments` production
// segments per plant. With `commitment`, every plant has an on-off binary per
// hour with a minimum discharge and a start cost.
inline Program hydro_program(int reservoirs, int steps, int segments, bool commitment, unsigned seed = 1) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Program p;
  const double seconds = 3600.0;
  const double mm3 = seconds / 1e6;  // Mm3 per hour of 1 m3/s
  // Rows: water balance per reservoir and hour, power balance per hour.
  std::vector<std::vector<int>> balance(static_cast<size_t>(reservoirs), std::vector<int>(static_cast<size_t>(steps)));
  std::vector<int> power(static_cast<size_t>(steps));
  for (int t = 0; t < steps; ++t) {
    for (int r = 0; r < reservoirs; ++r) {
      const double inflow = (5.0 + 20.0 * unit(random)) * mm3;
      balance[static_cast<size_t>(r)][static_cast<size_t>(t)] = p.add_row('E', t == 0 ? inflow + 2.0 : inflow);
    }
    power[static_cast<size_t>(t)] = p.add_row('E', 150.0 + 100.0 * std::sin(t * 2 * M_PI / 24.0));
  }
  std::vector<std::vector<int>> on(static_cast<size_t>(reservoirs), std::vector<int>(static_cast<size_t>(steps), -1));
  for (int r = 0; r < reservoirs; ++r) {
    const double head_factor = 0.8 + 0.4 * unit(random);
    for (int t = 0; t < steps; ++t) {
      const int row = balance[static_cast<size_t>(r)][static_cast<size_t>(t)];
      const int below = r + 1 < reservoirs ? balance[static_cast<size_t>(r + 1)][static_cast<size_t>(t)] : -1;
      // Storage at the end of the hour, carried to the next balance row.
      std::vector<std::pair<int, double>> storage = {{row, 1.0}};
      if (t + 1 < steps) storage.push_back({balance[static_cast<size_t>(r)][static_cast<size_t>(t + 1)], -1.0});
      const double end_value = t + 1 == steps ? -30000.0 * head_factor : 0.0;
      p.add_column("rsv", end_value, 0.0, 10.0 + 5 * unit(random), storage);
      int min_row = -1;
      if (commitment) {
        min_row = p.add_row('G', 0.0);  // sum of segments - qmin * on >= 0
        const int cap_row = p.add_row('L', 0.0);  // sum of segments - qmax * on <= 0
        const int start_row = p.add_row('G', 0.0);  // start - on(t) + on(t-1) >= 0
        const double qmin = 10.0, qmax = 10.0 * segments;
        std::vector<std::pair<int, double>> on_elements = {{min_row, -qmin}, {cap_row, -qmax}, {start_row, -1.0}};
        const int on_col = p.add_column("on", 0.0, 0.0, 1.0, on_elements, 'B');
        on[static_cast<size_t>(r)][static_cast<size_t>(t)] = on_col;
        if (t > 0) {
          // The previous hour's on-off column enters this hour's start row.
          const int previous = on[static_cast<size_t>(r)][static_cast<size_t>(t - 1)];
          p.element_rows.insert(p.element_rows.begin() + p.starts[static_cast<size_t>(previous)] +
                                    p.counts[static_cast<size_t>(previous)],
                                start_row);
          p.values.insert(p.values.begin() + p.starts[static_cast<size_t>(previous)] +
                              p.counts[static_cast<size_t>(previous)],
                          1.0);
          ++p.counts[static_cast<size_t>(previous)];
          for (size_t j = static_cast<size_t>(previous) + 1; j < p.starts.size(); ++j) ++p.starts[j];
        }
        p.add_column("st", 500.0, 0.0, 1e20, {{start_row, 1.0}});
        for (int k = 0; k < segments; ++k) {
          const double efficiency = head_factor * (1.0 - 0.03 * k);
          std::vector<std::pair<int, double>> e = {
              {row, mm3}, {power[static_cast<size_t>(t)], efficiency}, {min_row, 1.0}, {cap_row, 1.0}};
          if (below >= 0) e.push_back({below, -mm3});
          p.add_column("qs", 0.001 * k, 0.0, 10.0, e);
        }
      } else {
        for (int k = 0; k < segments; ++k) {
          const double efficiency = head_factor * (1.0 - 0.03 * k);
          std::vector<std::pair<int, double>> e = {{row, mm3}, {power[static_cast<size_t>(t)], efficiency}};
          if (below >= 0) e.push_back({below, -mm3});
          p.add_column("qs", 0.001 * k, 0.0, 10.0, e);
        }
      }
      std::vector<std::pair<int, double>> spill = {{row, mm3}};
      if (below >= 0) spill.push_back({below, -mm3});
      p.add_column("sp", 0.01, 0.0, 1e20, spill);
    }
  }
  for (int t = 0; t < steps; ++t) {
    const double price = 30.0 + 20.0 * std::sin(t * 2 * M_PI / 24.0 - 1.0);
    p.add_column("buy", price * 1.01, 0.0, 1e20, {{power[static_cast<size_t>(t)], 1.0}});
    p.add_column("sell", -price, 0.0, 1e20, {{power[static_cast<size_t>(t)], -1.0}});
  }
  p.finish(commitment);
  return p;
}

}  // namespace tarq_bench
