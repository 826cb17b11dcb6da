// The pieces of the power-system phase, each over every object of its kind
// in list order.
#pragma once

class ResultPass;

// Sale and buy of every market, reserve obligation penalties, and the load
// penalties of markets without a busbar, counted into the pass.
void TARQ_market_results(ResultPass& pass);
// Message 1027 and one message 3235 per step with a load penalty.
void TARQ_load_penalty_report(ResultPass& pass);
// The price of every production area from its balance row.
void TARQ_area_price_results(ResultPass& pass);

void TARQ_contract_results(ResultPass& pass);
void TARQ_thermal_results(ResultPass& pass);
void TARQ_busbar_results(ResultPass& pass);
void TARQ_line_results(ResultPass& pass);
void TARQ_battery_results(ResultPass& pass);
void TARQ_renewable_results(ResultPass& pass);

// A price per hour from the dual of a balance row of step t as
// ResultPass::scenario_dual gives it (times the scenario factor: the program
// weighs a scenario's costs by its probability, so its duals are weighted
// too and the price is not): 60 x that over the step length when the run
// counts minutes, else that over the length.
double TARQ_price_from_dual(const ResultPass& pass, int t, double scenario_dual);
