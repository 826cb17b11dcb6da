// The benchmark's cascade: ten reservoirs, each feeding a plant of two
// generators into the next, selling to one market, as a YAML model document
// over whole weeks (hourly, or at another step length). The "well posed"
// cascade has inflows its plants can carry; the original one overflows from
// two weeks on and pays major penalties.
#pragma once

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace tarq_bench {

inline constexpr int kReservoirs = 10;

struct Shape {
  int weeks = 1;
  int minutes = 60;  // step length
  bool well_posed = true;
};

// "2024-03-04 00:00:00" plus `hours`.
inline std::string date_after(int hours) {
  std::tm start{};
  start.tm_year = 124;
  start.tm_mon = 2;
  start.tm_mday = 4;
  const std::time_t at = timegm(&start) + static_cast<std::time_t>(hours) * 3600;
  std::tm t{};
  gmtime_r(&at, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
  return text;
}

inline std::string hourly_prices(int hours, double offset) {
  std::string text = "{";
  for (int t = 0; t < hours; ++t) {
    const double price = 40.0 + 15.0 * std::sin(2.0 * M_PI * (t - 6) / 24.0) + 3.0 * std::sin(t * 0.7) + offset;
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s\"%s\": %.2f", t == 0 ? "" : ", ", date_after(t).c_str(), price);
    text += entry;
  }
  return text + "}";
}

// Reservoir k lies 30 m below reservoir k - 1; plant k between them.
inline std::string cascade_yaml(const Shape& shape) {
  const int hours = 168 * shape.weeks;
  std::string y = "time: {starttime: \"" + date_after(0) + "\", endtime: \"" + date_after(hours) + "\", ";
  y += shape.minutes == 60 ? "timeunit: hour}\n"
                           : "timeunit: minute, timeresolution: {\"" + date_after(0) +
                                 "\": " + std::to_string(shape.minutes) + "}}\n";
  y += "model:\n  reservoir:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    const double low = 400.0 - 30.0 * k;
    // The well-posed inflows add up to 52.5 m3/s at the last plant, which
    // carries 72; the original ones to 190.
    const double inflow = shape.well_posed ? 3.0 + 0.5 * k : 10.0 + 2.0 * k;
    char text[512];
    std::snprintf(text, sizeof text,
                  "    R%d: {max_vol: 20, lrl: %g, hrl: %g, vol_head: {ref: 0, x: [0, 20, 22], y: [%g, %g, %g]}, "
                  "start_head: %g, inflow: {\"2024-03-04 00:00:00\": %g}, "
                  "water_value_input: [{ref: 0, x: [0, 10, 20], y: [%d, %d, %d]}]}\n",
                  k, low, low + 10.0, low, low + 10.0, low + 11.0, low + 5.0, inflow, 30000 - 2500 * k,
                  27000 - 2500 * k, 24000 - 2500 * k);
    y += text;
  }
  y += "  plant:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    char text[256];
    std::snprintf(text, sizeof text, "    P%d: {outlet_line: %g, main_loss: [0.0002], penstock_loss: [0.0001]}\n", k,
                  400.0 - 30.0 * (k + 1) + 5.0);
    y += text;
  }
  y += "  generator:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    for (int g = 1; g <= 2; ++g) {
      const double scale = g == 1 ? 1.0 : 2.0;
      char text[512];
      std::snprintf(text, sizeof text,
                    "    P%d_G%d: {penstock: 1, p_min: %g, p_max: %g, p_nom: %g, startcost_const: 200, "
                    "gen_eff_curve: {ref: 0, x: [0, %g], y: [97, 98]}, "
                    "turb_eff_curves: [{ref: 25, x: [%g, %g, %g], y: [84, 93, 88]}, "
                    "{ref: 35, x: [%g, %g, %g], y: [85, 94, 89]}]}\n",
                    k, g, 1.0 * scale, 6.0 * scale, 6.0 * scale, 6.0 * scale, 5.0 * scale, 14.0 * scale,
                    24.0 * scale, 5.0 * scale, 14.0 * scale, 24.0 * scale);
      y += text;
    }
  }
  y += "  market:\n    Spot: {sale_price: " + hourly_prices(hours, 0.0) +
       ", buy_price: " + hourly_prices(hours, 0.1) + "}\n";
  y += "connections:\n";
  for (int k = 0; k < kReservoirs; ++k) {
    y += "  - {from: R" + std::to_string(k) + ", to: P" + std::to_string(k) + "}\n";
    for (int g = 1; g <= 2; ++g) {
      y += "  - {from: P" + std::to_string(k) + ", to: P" + std::to_string(k) + "_G" + std::to_string(g) + "}\n";
    }
    if (k + 1 < kReservoirs) {
      y += "  - {from: P" + std::to_string(k) + ", to: R" + std::to_string(k + 1) + "}\n";
    }
  }
  return y;
}

}  // namespace tarq_bench
