// The market the plants sell to: hourly sale prices with a daily shape, a
// buying price a little above them, each scenario with prices of its own
// after the common hours.
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

// A day's shape: low at night, high in the morning and evening.
double daily_shape(int hour) {
  const int h = hour % 24;
  const double morning = std::exp(-0.5 * std::pow((h - 8) / 2.5, 2));
  const double evening = std::exp(-0.5 * std::pow((h - 18) / 2.5, 2));
  return 0.75 + 0.35 * morning + 0.45 * evening;
}

}  // namespace

void draw_market(Draw& draw, Draft& draft, Facts& facts) {
  const double level = draw.real(25, 50);
  std::vector<double> scenario_factor{1.0};
  for (int s = 1; s < draft.scenarios; ++s) scenario_factor.push_back(draw.real(0.6, 1.5));
  const double spread = std::round(draw.real(0.01, 1.0) * 100) / 100;
  std::vector<ScenarioRow> sale;
  std::vector<ScenarioRow> buy;
  double sum = 0;
  for (int hour = 0; hour < draft.axis.hours; ++hour) {
    const double base = level * daily_shape(hour) * draw.real(0.92, 1.08);
    std::vector<double> sale_values;
    std::vector<double> buy_values;
    for (int s = 0; s < draft.scenarios; ++s) {
      const double price = std::round(base * scenario_factor[s] * 100) / 100;
      sale_values.push_back(price);
      buy_values.push_back(price + spread);
    }
    sale.push_back(scenario_row(draft, hour, sale_values));
    buy.push_back(scenario_row(draft, hour, buy_values));
    for (double v : sale.back().values) sum += v;
  }
  facts.mean_price = sum / (draft.axis.hours * draft.scenarios);
  Object& market = draft.add("market", "Spot");
  facts.markets.push_back(market.name);
  append(market, series_lines("sale_price", sale, draft.scenarios));
  append(market, series_lines("buy_price", buy, draft.scenarios));
}

}  // namespace sweeps::gen
