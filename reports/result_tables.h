// The ASCII result tables of one scenario of a solved model: reservoirs,
// tunnels, gate discharges, plants (combined or per unit), contracts, the
// market balance, the exchange and the delayed flows. A writer given a
// stream writes there; one without writes a file of its own named from the
// base (which ends in '.') and a fixed suffix, and reports a file it cannot
// open by message 3460, whose kind it returns. Without a time axis or
// without the objects a writer returns 0 and writes nothing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "reports/table_layout.h"

class TimeSeries;
class tarq_plant;
class tarq_sys;

// Pages of six reservoirs: storage and level (file base + "rsv").
int TARQ_write_reservoir_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep,
                               int s, ResultSource source = ResultSource::kOptimised);
// Pages of six tunnels, on the stream only (own file base + "rsv" for the
// simulated flows).
int TARQ_write_tunnel_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s,
                            ResultSource source = ResultSource::kOptimised);
// Gate discharges, then the branch flows of junctions and junction gates:
// six columns a page on a stream, 100 in the own file base + "gfl".
int TARQ_write_gate_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s,
                          ResultSource source = ResultSource::kOptimised);
// The per-unit table of one plant: its own results and a column group per
// generator and pump.
int TARQ_write_plant_table(tarq_sys* system, std::FILE* stream, const tarq_plant& plant, const char* sep, int s,
                           ResultSource source = ResultSource::kOptimised);
// Pages of six contracts with their trade, on the stream.
int TARQ_write_contract_table(tarq_sys* system, std::FILE* stream, const char* sep, int s);
// The plants' series, one per plant in table order, appended to base + "ifl"
// as the table "Plants:".
int TARQ_write_plant_discharge_table(tarq_sys* system, const std::string& base, const char* sep,
                                     const std::vector<const TimeSeries*>& series, int s);

// Per-step market figures of one scenario.
struct MarketFigures {
  std::vector<double> load;
  std::vector<double> price;
  std::vector<double> load_penalty;
  std::vector<double> buy;
  std::vector<double> sale;
  std::vector<double> contracts;
  std::vector<double> other_production;   // thermal, wind, solar, battery discharging
  std::vector<double> other_consumption;  // battery charging, line losses
};
// Every source and sink of the power balance at scenario s but the plants,
// whose totals the table command keeps: the loads of the network areas and
// busbars, the load penalty (the busbars' deficit less excess), the buy and
// sale of the energy markets, the trade of the contracts, and the busbars'
// other producers and consumers. The price is the first area's, else the
// first busbar's, else the first energy market's sale price.
MarketFigures TARQ_market_figures(tarq_sys* system, int s);
// Load, buy, sale, contracts, total production and consumption, price and
// balance per step, and the largest absolute balance. Written to the
// stream, else to base + "rap". A report changes nothing of the run: the
// balance does not end the iterations, whatever "accuracy" says.
int TARQ_write_balance_table(tarq_sys* system, std::FILE* stream, const MarketFigures& figures,
                             const std::string& base, const char* sep);
// Buy plus sale per step, to base + "exc".
int TARQ_write_exchange_file(tarq_sys* system, const std::string& base, const MarketFigures& figures,
                             const char* sep);
// The balance table on the stream; without one the tables the flags ask for:
// position 0 the balance table, 5 the exchange file, 6 the economic file.
int TARQ_write_market_tables(tarq_sys* system, std::FILE* stream, const std::string& base, const char* flags,
                             const char* sep, int s);

// Add the production (consumption) of the plants with at most `limit`
// generators (pumps) to the system's per-step production (consumption)
// total; then, unless flags are given whose position 7 is not '1', the
// plants with more. Nothing without a time axis. Return 0.
int TARQ_sum_plant_production(tarq_sys* system, int limit, const char* flags, int s);
int TARQ_sum_plant_consumption(tarq_sys* system, int limit, const char* flags, int s);

// The plants three to a block (combined form) or each in its per-unit table:
// on the stream, or in base + "pro" / base + "gen" as the flags ask (1
// production, 7 generator); with flag 6 and no stream the delayed plant
// discharges are appended to base + "ifl".
int TARQ_write_plant_block_tables(tarq_sys* system, std::FILE* stream, const std::string& base, const char* flags,
                                  bool generator, const char* sep, int s,
                                  ResultSource source = ResultSource::kOptimised);
// The gate (plant) discharges as they arrive below, moved by each one's
// time delay and spread by its discharge shape: base + "ifl" written anew
// with the gates, the plants appended.
int TARQ_write_delayed_gate_table(tarq_sys* system, const std::string& base, const char* sep, int s);
int TARQ_write_delayed_plant_table(tarq_sys* system, const std::string& base, const char* sep, int s);

// "save tables": the tables the nine-position flag text selects that the
// model has objects for (the market tables hold for every model), each in a
// file of its own named from the base up to its first '.' ("result." without
// one; "<base>_0001." and so on with several scenarios). The ".ifl" file
// starts anew with each call. Returns the worst status of the writers: a
// file that could not be opened, written or closed gives message 3460's
// kind.
int TARQ_print_result_files(tarq_sys* system, const char* flags, const char* base, const char* sep, int s);
// "return simres" and "print result": every table into one file (the name,
// "_%04d" with the scenario number when the model has several, ".result"
// when the name holds no '.'), or to standard output without a name. The
// generator form writes only the per-unit plant tables and the contracts.
// A file that cannot be opened or written: message 3460 and its kind.
int TARQ_print_result_tables(tarq_sys* system, const char* name, bool generator, int s);
// The file name TARQ_print_result_tables writes for scenario s.
std::string TARQ_result_table_file_name(const tarq_sys* system, const std::string& name, int s);
