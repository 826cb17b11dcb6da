// The market the plants sell to: hourly sale prices with a daily shape, a
// buying price a little above them, each scenario with prices of its own
// after the common hours. In a share of the models a second, smaller market
// beside it: its prices near the first one's, its trade limited both ways.
#include <algorithm>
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

// Sale and buying prices of one market around `level`: the buying price
// `spread` above the sale price, each scenario scaled by its factor.
struct Prices {
  std::vector<ScenarioRow> sale;
  std::vector<ScenarioRow> buy;
  double mean = 0;
};

Prices draw_prices(Draw& draw, const Draft& draft, double level, const std::vector<double>& scenario_factor,
                   double spread) {
  Prices prices;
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
    prices.sale.push_back(scenario_row(draft, hour, sale_values));
    prices.buy.push_back(scenario_row(draft, hour, buy_values));
    for (double v : prices.sale.back().values) sum += v;
  }
  prices.mean = sum / (draft.axis.hours * draft.scenarios);
  return prices;
}

Object& add_market(Draft& draft, Facts& facts, const std::string& name, const Prices& prices) {
  Object& market = draft.add("market", name);
  facts.markets.push_back(market.name);
  append(market, series_lines("sale_price", prices.sale, draft.scenarios));
  append(market, series_lines("buy_price", prices.buy, draft.scenarios));
  return market;
}

}  // namespace

void draw_market(Draw& draw, Draft& draft, Facts& facts) {
  const double level = draw.real(25, 50);
  std::vector<double> scenario_factor{1.0};
  for (int s = 1; s < draft.scenarios; ++s) scenario_factor.push_back(draw.real(0.6, 1.5));
  const double spread = std::round(draw.real(0.01, 1.0) * 100) / 100;
  const Prices prices = draw_prices(draw, draft, level, scenario_factor, spread);
  facts.mean_price = prices.mean;
  add_market(draft, facts, "Spot", prices);
}

void draw_second_market(Draw& draw, Draft& draft, Facts& facts) {
  if (!draw.chance(0.25)) return;
  std::vector<double> scenario_factor;
  for (int s = 0; s < draft.scenarios; ++s) scenario_factor.push_back(draw.real(0.9, 1.15));
  const double spread = std::round(draw.real(0.5, 3.0) * 100) / 100;
  const Prices prices = draw_prices(draw, draft, facts.mean_price, scenario_factor, spread);
  Object& market = add_market(draft, facts, "Intraday", prices);
  const double most = std::max(1.0, std::round(facts.hydro_mw * draw.real(0.1, 0.4)));
  market.lines.push_back(line("max_sale", constant(most)));
  market.lines.push_back(line("max_buy", constant(std::round(most * draw.real(0.3, 1.0)))));
  // Beside the busbars the market trades at the last one; without them it
  // shares the first market's price area.
  std::string last_busbar;
  for (const Object& o : draft.objects) {
    if (o.kind == "busbar") last_busbar = o.name;
  }
  if (!last_busbar.empty()) draft.connect(market.name, last_busbar);
}

}  // namespace sweeps::gen
