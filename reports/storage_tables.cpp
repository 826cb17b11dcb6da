// The paged tables of reservoirs, tunnels and contracts: six objects side by
// side, each page repeating its title and heads. The simulated twins differ
// in heads and columns only, which the layouts below hold.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/market/contract.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "reports/result_tables.h"

namespace {

constexpr std::size_t kPageWidth = 6;

// The formats and the calls that fill them go together: the title takes two separators, while the
// unit head is handed three each time and the two-column head leaves the third unused, which
// printf formatting allows. A new placeholder needs a matching argument in the page writer.
struct ReservoirLayout {
  const char* title;
  int name_width;
  const char* name_tail;
  const char* unit_head;      // with two separators (three with inflow)
  const char* value_format;   // storage and level
  bool inflow;
};
constexpr ReservoirLayout kOptimisedReservoirs{"Reservoir storage. Head.%s\nTime%s", 18, "", "     Mm3%s     Meter%s",
                                               " %7.4f%s %7.4f%s", false};
constexpr ReservoirLayout kSimulatedReservoirs{"Reservoir storage and inflow.%s\nTime%s", 16, "       ",
                                               "     Mm3%s   Meter%s    m3/s%s", " %7.2f%s %7.2f%s", true};

// The level of a volume on the scale of the level-volume curve.
double curve_level(const tarq_reservoir& reservoir, double volume) {
  return reservoir_level_from_volume(reservoir, volume) - reservoir_adjustment(reservoir);
}

void write_reservoir_values(std::FILE* out, const ReservoirLayout& layout, const tarq_reservoir& reservoir,
                            const TimeSeries* storage, int point, double inflow, const char* sep, int s) {
  // Storage and level come from this one volume, so the two columns of a row cannot disagree.
  const double volume = TARQ_table_value(storage, point, s);
  TARQ_fprintf(out, layout.value_format, volume, sep, curve_level(reservoir, volume), sep);
  if (layout.inflow) TARQ_fprintf(out, " %7.2f%s", inflow, sep);
}

void write_reservoir_page(std::FILE* out, tarq_sys* system, const ReservoirLayout& layout,
                          const std::vector<tarq_reservoir*>& page, bool simulated, const char* sep, int s) {
  // The row at 0 and the later rows all go through this one choice, so a page cannot mix simulated
  // and optimised storage.
  auto storage_of = [simulated](const tarq_reservoir* r) { return (simulated ? r->sim_storage : r->storage).get(); };
  TARQ_fprintf(out, layout.title, sep, sep);
  for (const tarq_reservoir* r : page) {
    TARQ_fprintf(out, "%*s%s%s%s", layout.name_width, r->name.c_str(), layout.name_tail, sep, sep);
  }
  TARQ_fprintf(out, "\nhour%s", sep);
  for (std::size_t i = 0; i < page.size(); ++i) TARQ_fprintf(out, layout.unit_head, sep, sep, sep);
  TARQ_fprintf(out, "\n   0%s", sep);
  // The row at hour 0 shows the starting storage, point 0. Inflow belongs to a step and has no
  // value yet, so the simulated table prints 0.00.
  for (const tarq_reservoir* r : page) write_reservoir_values(out, layout, *r, storage_of(r), 0, 0.0, sep, s);
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    TARQ_write_end_label(out, system, t, sep);
    for (const tarq_reservoir* r : page) {
      // The optimised table does not read sim_inflow, and the 0.0 passed on in its place is not
      // printed.
      const double inflow = layout.inflow ? TARQ_table_value(r->sim_inflow.get(), t, s) : 0.0;
      // A row stands for the end of its step, so storage is read one point ahead of inflow: t = 0
      // shows storage point 1 beside the inflow of step 0. With 24 steps the last row holds
      // storage point 24 and inflow 23.
      write_reservoir_values(out, layout, *r, storage_of(r), t + 1, inflow, sep, s);
    }
  }
  TARQ_fprintf(out, "\n\n");
}

template <typename T, typename WritePage>
void for_each_page(const std::vector<T*>& objects, WritePage write_page) {
  // Fourteen objects give pages starting at 0, 6 and 12 with 6, 6 and 2 objects; the min keeps the
  // last page from running past the end. An empty list writes no page. A page copies pointers
  // only, so the objects must outlive the call.
  for (std::size_t first = 0; first < objects.size(); first += kPageWidth) {
    const auto last = objects.begin() + static_cast<std::ptrdiff_t>(std::min(first + kPageWidth, objects.size()));
    write_page(std::vector<T*>(objects.begin() + static_cast<std::ptrdiff_t>(first), last));
  }
}

// The columns of a tunnel page: the optimised table shows physical and
// solver flow, end pressure and gate opening; the simulated one its flow
// and the end pressure.
struct TunnelLayout {
  const char* title;
  const char* name_format;  // name, separator, separator
  const char* unit_head;
  // One printed column for each member, in this order, so a change here goes with one in
  // unit_head. The page writer hands unit_head four separators; a head with five placeholders
  // would read an argument that is not there.
  std::vector<std::unique_ptr<TimeSeries> tarq_tunnel::*> columns;
};
// Each layout is built once, on the first call, and lives until the program ends, so the returned
// reference stays valid. Both layouts read the same end_pressure member; the simulated one swaps
// in sim_flow for the flow.
const TunnelLayout& tunnel_layout(ResultSource source) {
  static const TunnelLayout optimised{"Tunnel flow, solver flow, end pressure and gate opening.%s\nTime%s",
                                      "       %16s%s%s",
                                      "  m3/sec%s   m3/sec%s   Meter%s Opening%s",
                                      {&tarq_tunnel::physical_flow, &tarq_tunnel::flow, &tarq_tunnel::end_pressure,
                                       &tarq_tunnel::gate_opening}};
  static const TunnelLayout simulated{"Tunnel flow and end pressure%s\nTime%s", "%16s%s%s", "  m3/sec%s   Meter%s",
                                      {&tarq_tunnel::sim_flow, &tarq_tunnel::end_pressure}};
  return source == ResultSource::kSimulated ? simulated : optimised;
}

void write_tunnel_page(std::FILE* out, tarq_sys* system, const TunnelLayout& layout,
                       const std::vector<tarq_tunnel*>& page, const char* sep, int s) {
  TARQ_fprintf(out, layout.title, sep, sep);
  for (const tarq_tunnel* tunnel : page) TARQ_fprintf(out, layout.name_format, tunnel->name.c_str(), sep, sep);
  TARQ_fprintf(out, "\nhour%s", sep);
  for (std::size_t i = 0; i < page.size(); ++i) TARQ_fprintf(out, layout.unit_head, sep, sep, sep, sep);
  // Unlike the reservoir page there is no row at 0, since these values are read by step: the first
  // row holds those of step 0.
  for (int t = 0; t < TARQ_table_steps(system); ++t) {
    TARQ_write_end_label(out, system, t, sep);
    for (const tarq_tunnel* tunnel : page) {
      for (const auto member : layout.columns) {
        TARQ_fprintf(out, " %7.2f%s", TARQ_table_value((tunnel->*member).get(), t, s), sep);
      }
    }
  }
  TARQ_fprintf(out, "\n\n");
}

}  // namespace

int TARQ_write_reservoir_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep,
                               int s, ResultSource source) {
  const auto reservoirs = TARQ_table_objects<tarq_reservoir>(system->object_tables.reservoirs);
  // Both checks come before the output is set up, so a model without reservoirs or time axis
  // returns 0 and leaves no file.
  if (!system->time_resolution || reservoirs.empty()) return 0;
  TableOutput output(system, stream, base + "rsv");
  if (output.out == nullptr) return output.status;
  // The blank lines set the table apart from what the caller's stream already holds; a file of its
  // own starts straight with the title.
  if (!output.own) TARQ_fprintf(output.out, "\n\n");
  const bool simulated = source == ResultSource::kSimulated;
  const ReservoirLayout& layout = simulated ? kSimulatedReservoirs : kOptimisedReservoirs;
  for_each_page(reservoirs, [&](const std::vector<tarq_reservoir*>& page) {
    write_reservoir_page(output.out, system, layout, page, simulated, sep, s);
  });
  return output.close();
}

int TARQ_write_tunnel_table(tarq_sys* system, std::FILE* stream, const std::string& base, const char* sep, int s,
                            ResultSource source) {
  const auto tunnels = TARQ_table_objects<tarq_tunnel>(system->object_tables.tunnels);
  if (!system->time_resolution || tunnels.empty()) return 0;
  TableOutput output(system, stream, base + "rsv");
  if (output.out == nullptr) return output.status;
  if (!output.own) TARQ_fprintf(output.out, "\n\n");
  const TunnelLayout& layout = tunnel_layout(source);
  for_each_page(tunnels, [&](const std::vector<tarq_tunnel*>& page) {
    write_tunnel_page(output.out, system, layout, page, sep, s);
  });
  return output.close();
}

int TARQ_write_contract_table(tarq_sys* system, std::FILE* stream, const char* sep, int s) {
  // Unlike the two tables above, this one opens no file of its own: a null stream gives 0 and no
  // output.
  if (!system->time_resolution || system->contracts.empty() || stream == nullptr) return 0;
  std::vector<tarq_contract*> contracts;
  // The pages work on plain pointers, while the system keeps ownership of the contracts.
  for (const auto& contract : system->contracts) contracts.push_back(contract.get());
  TARQ_fprintf(stream, "\n\n");
  for_each_page(contracts, [&](const std::vector<tarq_contract*>& page) {
    TARQ_fprintf(stream, "Contract volume.%s\nTime%s", sep, sep);
    for (const tarq_contract* contract : page) TARQ_fprintf(stream, "%13s%s", contract->name.c_str(), sep);
    TARQ_fprintf(stream, "\nhour%s     ", sep);
    for (std::size_t i = 0; i < page.size(); ++i) TARQ_fprintf(stream, "      MW%s     ", sep);
    for (int t = 0; t < TARQ_table_steps(system); ++t) {
      TARQ_write_time_label(stream, system, t, sep);
      for (const tarq_contract* contract : page) {
        TARQ_fprintf(stream, "      %7.2f%s", TARQ_table_value(contract->trade.get(), t, s), sep);
      }
    }
    TARQ_fprintf(stream, "\n\n");
  });
  return 0;
}
