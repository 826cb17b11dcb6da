// The tables of a simulated run ("return tarqsimres"): the result tables
// read from the objects' "sim_" series.
#pragma once

#include <cstdio>
#include <string>

class tarq_plant;
class tarq_sys;

// Reservoirs, tunnels and gates (unless `generator`), then the plant tables
// of scenario s, into the named file (".result" appended to a name without
// '.'; each scenario's own with several, "sim_0002.result") or to standard
// output without a name. A file that cannot be opened or written: message
// 3460 and its kind.
int TARQ_print_sim_result_tables(tarq_sys* system, const char* name, bool generator, int s);

// The simulated twins of the optimisation tables; without a stream the
// reservoir and tunnel tables write base + "rsv", the gate table base +
// "gfl".
int TARQ_write_sim_reservoir_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep,
                                   int s);
int TARQ_write_sim_tunnel_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s);
int TARQ_write_sim_gate_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s);
int TARQ_write_sim_plant_block_tables(tarq_sys* system, std::FILE* stream, const std::string& base, const char* flags,
                                      bool generator, int s);
int TARQ_write_sim_plant_table(tarq_sys* system, std::FILE* stream, const tarq_plant& plant, const char* sep, int s);
