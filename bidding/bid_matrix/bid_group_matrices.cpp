// Bid matrices and their files; see bid_group_matrices.h.
#include "bidding/bid_matrix/bid_group_matrices.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "bidding/bid_matrix/bid_column_chain.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/messages/report_file_io.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/market/bid_groups.h"
#include "objects/market/bid_removal_costs.h"
#include "objects/market/markets.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"

namespace {

// The index is not checked, so a caller must rule out the -1 that the column chain gives beyond
// the ends before it reads a neighbour.
BidPoint& at(std::vector<BidPoint>& row, int k) { return row[static_cast<std::size_t>(k)]; }
const BidPoint& at(const std::vector<BidPoint>& row, int k) { return row[static_cast<std::size_t>(k)]; }

// The first row speaks for all rows here; bid_group_reduce_columns therefore checks the other rows
// against this width before it relies on it.
int column_count(const BidRows& rows) { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }

std::vector<double> prices_of(const std::vector<BidPoint>& row) {
  std::vector<double> prices;
  for (const BidPoint& point : row) prices.push_back(point.price);
  return prices;
}
std::vector<double> volumes_of(const std::vector<BidPoint>& row) {
  std::vector<double> volumes;
  for (const BidPoint& point : row) volumes.push_back(point.volume);
  return volumes;
}

// Price is the x axis and volume the y axis here, the reverse of the best-profit curves. Row i
// belongs to step bid_start_interval + i, and the curve series is created when the first row is
// stored.
void store_curve(tarq_sys* system, tarq_bid_group& group, int i) {
  if (group.bid_curves == nullptr) group.bid_curves = std::make_unique<XYT>(group.time_dimension);
  const std::vector<BidPoint>& row = group.point_rows[static_cast<std::size_t>(i)];
  group.bid_curves->add_at_step(system, std::make_unique<XY>(prices_of(row), volumes_of(row), unit::NOK_MWH, unit::MWH),
                                group.bid_start_interval + i);
}

// A column's removal costs summed from the first row on.
double removal_cost_sum(const BidRows& rows, int j) {
  double sum = 0.0;
  for (const std::vector<BidPoint>& row : rows) sum += at(row, j).removal_cost;
  return sum;
}

// The chain is sized from the first row and cells are read unchecked, so a shorter row would be
// read past its end. Throwing here stops the reduction before any column is dropped.
void check_equal_rows(const BidRows& rows, int n) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<int>(rows[i].size()) != n) {
      throw TarqCoreException("Bid matrix row {:d} has {:d} price columns where the first row has {:d}", i,
                              rows[i].size(), n);
    }
  }
}

// The removal costs of column k in every row with the neighbours the chain
// gives, as bid_removal_costs_of_column sets them on compacted rows.
void chain_removal_costs(BidRows& rows, const BidColumnChain& chain, int k) {
  const std::vector<BidPoint>& prices = rows.front();
  const int b = chain.before(k);
  const int a = chain.after(k);
  for (std::vector<BidPoint>& row : rows) {
    at(row, k).removal_cost =
        b < 0 || a < 0 ? kBidEndColumnCost
                       : bid_point_removal_cost(at(prices, b), at(prices, k), at(prices, a), at(row, b), at(row, k),
                                                at(row, a));
  }
}

// Drops inner column c as bid_group_remove_column does: in each row where
// the point held a result its neighbours become results joined by a
// straight stretch.
void unlink_group_column(tarq_bid_group& group, BidColumnChain& chain, int c) {
  // Both neighbours exist, because the chain offers inner columns only and an inner column stays
  // inner until it is removed itself.
  const int p = chain.before(c);
  const int q = chain.after(c);
  for (std::size_t i = 0; i < group.point_rows.size(); ++i) {
    std::vector<BidPoint>& row = group.point_rows[i];
    // Without a result at c the row needs no new stretch: its slopes, its flags and its count of
    // active points stay as they are.
    if (at(row, c).active == 0) continue;
    BidPoint& left = at(row, p);
    const BidPoint& right = at(row, q);
    // The left slope must now span the wider gap. With volumes 0, 50, 60 at prices 10, 20, 40,
    // dropping the middle column changes it from 5 to 60 / 30 = 2. The prices of p and q must
    // differ.
    left.slope = (right.volume - left.volume) / (right.price - left.price);
    int& active = group.active_points_each_hour[i];
    --active;
    // The count follows the flags. With p, c and q all active it falls by one; when c was the only
    // active one of the three it rises by one, as both neighbours are new results.
    for (const int k : {p, q}) {
      if (at(row, k).active != 0) continue;
      at(row, k).active = 1;
      ++active;
    }
  }
  // The cells of c stay in the rows until the chain compacts them, so column indices remain valid
  // during the whole reduction. Meanwhile price_dimension, not the row width, tells how many
  // columns are left.
  chain.unlink(c);
  --group.price_dimension;
}

// Volumes between the active points of a plant row lie on straight
// stretches; outside them the row is flat.
void fill_plant_row(std::vector<BidPoint>& row) {
  const int n = static_cast<int>(row.size());
  std::vector<int> active;
  for (int k = 0; k < n; ++k) {
    if (at(row, k).active != 0) active.push_back(k);
  }
  // A row without any result keeps the volumes it came with.
  if (active.empty()) return;
  for (int k = 0; k < active.front(); ++k) at(row, k).volume = at(row, active.front()).volume;
  for (std::size_t i = 0; i + 1 < active.size(); ++i) {
    const BidPoint& here = at(row, active[i]);
    const BidPoint& next = at(row, active[i + 1]);
    const double slope = (next.volume - here.volume) / (next.price - here.price);
    // The loop below also rewrites the cell `here` refers to, so its volume and price are copied
    // first. With results 0 at price 10 and 40 at price 30 the slope is 2, and a column at price
    // 15 gets 0 + 5 * 2 = 10.
    const double base_volume = here.volume;
    const double base_price = here.price;
    for (int k = active[i]; k < active[i + 1]; ++k) {
      at(row, k).slope = slope;
      at(row, k).volume = base_volume + (at(row, k).price - base_price) * slope;
    }
  }
  for (int k = active.back() + 1; k < n; ++k) at(row, k).volume = at(row, active.back()).volume;
}

// Volumes and slopes of `from` added point by point into `into`.
void add_into(BidRows& into, const BidRows& from) {
  // Cells are matched by position, not by price, so both matrices must lie on the same price axis;
  // rows or columns that only one of them has are ignored. Slopes may be added like volumes
  // because the slope of a sum of straight stretches is the sum of their slopes.
  for (std::size_t r = 0; r < into.size() && r < from.size(); ++r) {
    for (std::size_t k = 0; k < into[r].size() && k < from[r].size(); ++k) {
      into[r][k].volume += from[r][k].volume;
      into[r][k].slope += from[r][k].slope;
    }
  }
}

// A working copy of a group on all its sorted prices. The writers work on
// copies: a report changes none of the group's stored results.
std::unique_ptr<tarq_bid_group> working_copy(const tarq_bid_group& group) {
  std::unique_ptr<tarq_bid_group> copy = copy_bid_group(group);
  // The reduction counts down from price_dimension, so the copy starts at the number of sorted
  // prices whatever count the group itself holds.
  copy->price_dimension = static_cast<int>(group.sorted_prices.size());
  return copy;
}

// The first group supplies the price axis and the steps for the whole system. There must be at
// least one group; the callers return early when there is none.
std::unique_ptr<tarq_bid_group> first_group_copy(tarq_sys* system) {
  return working_copy(*system->bid_groups.front());
}


// Writes the file and says where: the trader who asked for the bids needs
// to know which files to send.
int write_text(tarq_sys* system, const std::string& path, const std::string& text) {
  // A nonzero status from the writer goes back at once, so the message naming the file appears
  // only after a successful write.
  if (const int refused = TARQ_write_report_text(system, path, text)) return refused;
  // With an error code the path lookup does not throw; if it fails, the message shows the path as
  // it was given.
  std::error_code unknown;
  const std::filesystem::path where = std::filesystem::absolute(path, unknown);
  const std::string line = fmt::format("Bid matrix written to {:s}", unknown ? path : where.string());
  TARQ_mess_print_mess(system, kMessageInformationText, line.c_str());
  return 0;
}

int worst(int a, int b) { return a > b ? a : b; }

}  // namespace

// Removes one column at once, erasing its cells and storing every row's curve again, whereas
// bid_group_reduce_columns links columns out and stores the curves once at the end.
void bid_group_remove_column(tarq_sys* system, tarq_bid_group& group, int c) {
  const int n = column_count(group.point_rows);
  // The end columns hold the range of the price axis and have no neighbour on one side to join to.
  // A matrix of fewer than three columns has no removable column, so every c is refused.
  if (c <= 0 || c >= n - 1) throw TarqCoreException("Trying to remove end column of bid matrix");
  for (std::size_t i = 0; i < group.point_rows.size(); ++i) {
    std::vector<BidPoint>& row = group.point_rows[i];
    const bool was_active = at(row, c).active != 0;
    row.erase(row.begin() + c);
    // The curve can be stored before the slope and flags are updated, since it is made of prices
    // and volumes only.
    store_curve(system, group, static_cast<int>(i));
    if (!was_active) continue;
    // After the erase index c is the former column c + 1, so c - 1 and c are the two columns that
    // have become neighbours.
    at(row, c - 1).slope = (at(row, c).volume - at(row, c - 1).volume) / (at(row, c).price - at(row, c - 1).price);
    int& active = group.active_points_each_hour[i];
    --active;
    for (const int k : {c - 1, c}) {
      if (at(row, k).active != 0) continue;
      at(row, k).active = 1;
      ++active;
    }
  }
  --group.price_dimension;
  // Only these two columns got a new neighbour; the removal costs of the others still hold.
  bid_removal_costs_of_column(group.point_rows, c - 1);
  bid_removal_costs_of_column(group.point_rows, c);
}

// Takes out the cheapest column repeatedly until `requested` columns are left. The first sums are
// read from the costs already in the cells, so those must match the present volumes on entry.
void bid_group_reduce_columns(tarq_sys* system, tarq_bid_group& group, int requested) {
  group.reduction_cost = 0.0;
  BidRows& rows = group.point_rows;
  const int n = column_count(rows);
  check_equal_rows(rows, n);
  BidColumnChain chain(n);
  for (int k = 0; k < n; ++k) chain.offer(k, removal_cost_sum(rows, k));
  bool removed_any = false;
  while (requested < group.price_dimension && group.price_dimension > 0) {
    double sum = 0.0;
    const int column = chain.take_cheapest(sum);
    // No candidate is left when only end columns or columns with uncounted sums remain, so the
    // matrix can end up wider than requested. Even a request for one column leaves both ends.
    if (column < 0) break;
    group.reduction_cost += sum;
    const int p = chain.before(column);
    const int q = chain.after(column);
    unlink_group_column(group, chain, column);
    // The costs of p and q depended on the removed column. Offering them again outdates their
    // earlier sums in the heap, which would otherwise still be taken; an end column gets the end
    // cost and is not offered.
    for (const int k : {p, q}) {
      chain_removal_costs(rows, chain, k);
      chain.offer(k, removal_cost_sum(rows, k));
    }
    removed_any = true;
  }
  chain.compact(rows);
  // When nothing was removed the stored curves already in the group are left alone.
  if (!removed_any) return;
  for (std::size_t i = 0; i < rows.size(); ++i) store_curve(system, group, static_cast<int>(i));
}

// Puts each scenario's volume in the column of its sale price, step by step, and lets
// fill_plant_row work out the columns between. A single sale price without a column gives up the
// whole matrix, with a message, and the callers then leave the plant out.
std::optional<BidRows> bid_plant_matrix(tarq_sys* system, const tarq_plant& plant, int start, int m,
                                        const std::vector<double>& prices, const TARQ_MULTI_MARKET* market) {
  BidRows rows(static_cast<std::size_t>(std::max(m, 0)), std::vector<BidPoint>(prices.size()));
  for (std::vector<BidPoint>& row : rows) {
    for (std::size_t k = 0; k < prices.size(); ++k) row[k].price = prices[k];
  }
  for (int r = 0; r < m; ++r) {
    const int t = start + r;
    std::vector<BidPoint>& row = rows[static_cast<std::size_t>(r)];
    for (int s = 0; s < static_cast<int>(system->scenarios.size()); ++s) {
      const double p = TARQ_bid_sale_price(market, t, s);
      const int k = bid_price_column(prices, p);
      if (k < 0) {
        TARQ_mess_print_mess(system, kMessageBidPriceNotFound, p, s, t);
        return std::nullopt;
      }
      // When several scenarios of a step share a price column, the first one's volume stands and
      // the later ones are ignored.
      if (at(row, k).active != 0) continue;
      at(row, k).active = 1;
      at(row, k).volume = TARQ_plant_bid_volume(plant, t, s);
    }
    fill_plant_row(row);
  }
  return rows;
}

// Finds k with columns[k] < x <= columns[k + 1]; -1 means at or below the first column, or no
// columns, and n at or above the last. For columns 10, 20, 30 the price 20 gives 0, 25 gives 1, 10
// gives -1 and 30 gives 3.
int bid_segment_index(const std::vector<double>& columns, double x) {
  const int n = static_cast<int>(columns.size());
  if (n == 0 || x <= columns.front()) return -1;
  if (x >= columns.back()) return n;
  int k = 0;
  while (k + 1 < n && columns[static_cast<std::size_t>(k) + 1] < x) ++k;
  return k;
}

// Chooses the system's price columns by reducing the sum of all groups. The segments index the
// first group's full sorted prices, not the reduced ones, so a caller can read an unreduced matrix
// at the chosen prices.
BidPriceSelection build_system_bid_matrix(tarq_sys* system, int requested) {
  BidPriceSelection selection;
  if (system->bid_groups.empty()) return selection;
  const std::unique_ptr<tarq_bid_group> copy = first_group_copy(system);
  // The first group is added again in the loop over all groups, so its own volumes must be cleared
  // or they would count twice.
  for (std::vector<BidPoint>& row : copy->point_rows) {
    for (BidPoint& point : row) point.volume = point.slope = 0.0;
  }
  for (const auto& group : system->bid_groups) add_into(copy->point_rows, group->point_rows);
  // The copied costs belong to the first group alone; the reduction needs those of the summed
  // volumes.
  for (int k = 0; k < column_count(copy->point_rows); ++k) bid_removal_costs_of_column(copy->point_rows, k);
  if (2 < requested && requested < copy->price_dimension) bid_group_reduce_columns(system, *copy, requested);
  if (!copy->point_rows.empty()) selection.prices = prices_of(copy->point_rows.front());
  for (const double price : selection.prices) {
    selection.segments.push_back(bid_segment_index(system->bid_groups.front()->sorted_prices, price));
  }
  return selection;
}

int write_bid_group_matrices(tarq_sys* system, const tarq_bid_group& group, int requested,
                             const std::string& reduced_path, const std::string& unreduced_path) {
  const std::unique_ptr<tarq_bid_group> copy = working_copy(group);
  // The full matrix is written first because the reduction below changes this same copy.
  int status = TARQ_write_bid_matrix_file(system, unreduced_path, copy->point_rows, copy->bid_start_interval);
  // No reduced file is written when the request is below 2 or would not remove a column.
  if (!(1 < requested && requested < copy->price_dimension)) return status;
  bid_group_reduce_columns(system, *copy, requested);
  return worst(status, TARQ_write_bid_matrix_file(system, reduced_path, copy->point_rows, copy->bid_start_interval));
}

int write_bid_matrices(tarq_sys* system, int requested) {
  const TARQ_MULTI_MARKET* market = TARQ_first_bidding_energy_market(system);
  if (market == nullptr || system->bid_groups.empty()) return 0;
  const std::unique_ptr<tarq_bid_group> copy = first_group_copy(system);
  for (std::vector<BidPoint>& row : copy->point_rows) {
    for (BidPoint& point : row) point.volume = point.slope = 0.0;
  }
  for (const tarq_plant& plant : plants_of(system)) {
    const std::optional<BidRows> rows = bid_plant_matrix(system, plant, copy->bid_start_interval,
                                                         copy->time_dimension, copy->sorted_prices, market);
    // A plant whose matrix could not be built is missing from the system sum, but the files are
    // still written.
    if (rows) add_into(copy->point_rows, *rows);
  }
  int status =
      TARQ_write_bid_matrix_file(system, "unreduced_system_bid_matrix.txt", copy->point_rows, copy->bid_start_interval);
  // The selection reduces a copy of its own, so the rows here keep all the columns that its
  // segments refer to.
  const BidPriceSelection selection = build_system_bid_matrix(system, requested);
  return worst(status, TARQ_write_bid_matrix_file_at_prices(system, "system_bid_matrix.txt", copy->point_rows,
                                                            copy->bid_start_interval, selection.segments,
                                                            selection.prices));
}

int write_plant_bid_matrices(tarq_sys* system, int requested) {
  const TARQ_MULTI_MARKET* market = TARQ_first_bidding_energy_market(system);
  if (market == nullptr || system->bid_groups.empty()) return 0;
  // One selection serves all plants, so their reduced files share the same price columns.
  const BidPriceSelection selection = build_system_bid_matrix(system, requested);
  const tarq_bid_group& first = *system->bid_groups.front();
  int status = 0;
  for (const tarq_plant& plant : plants_of(system)) {
    // The name becomes part of a path, where a separator would point to another directory. Such a
    // plant is skipped with a message, and the returned status does not show it.
    if (!bid_file_name_is_safe(plant.name)) {
      TARQ_mess_print_mess(system, kMessageSkippingCommand, "print bid_matrix",
                           fmt::format("the plant name {:s} cannot be part of a file name", plant.name).c_str());
      continue;
    }
    const std::optional<BidRows> rows =
        bid_plant_matrix(system, plant, first.bid_start_interval, first.time_dimension, first.sorted_prices, market);
    if (!rows) continue;
    status = worst(status, TARQ_write_bid_matrix_file(system, fmt::format("unreduced_{:s}_bid_matrix.txt", plant.name),
                                                      *rows, first.bid_start_interval));
    status = worst(status, TARQ_write_bid_matrix_file_at_prices(system, fmt::format("{:s}_bid_matrix.txt", plant.name),
                                                                *rows, first.bid_start_interval, selection.segments,
                                                                selection.prices));
  }
  return status;
}

// Writes tab-separated text: a header with the prices of the first row, then for each row its step
// number, counted from s0, and its volumes. Without rows only the header label is written.
int TARQ_write_bid_matrix_file(tarq_sys* system, const std::string& path, const BidRows& rows, int s0) {
  std::string text = "t\\p\t";
  if (!rows.empty()) {
    for (const BidPoint& point : rows.front()) text += fmt::format("{:f}\t", TARQ_figure(point.price));
  }
  text += '\n';
  for (std::size_t r = 0; r < rows.size(); ++r) {
    text += fmt::format("{:d}\t", s0 + static_cast<int>(r));
    for (const BidPoint& point : rows[r]) text += fmt::format("{:f}\t", TARQ_figure(point.volume));
    text += '\n';
  }
  return write_text(system, path, text);
}

int TARQ_write_bid_matrix_file_at_prices(tarq_sys* system, const std::string& path, const BidRows& rows, int s0,
                                         const std::vector<int>& segments, const std::vector<double>& prices) {
  std::string text = "t\\p\t";
  for (const double price : prices) text += fmt::format("{:f}\t", TARQ_figure(price));
  text += '\n';
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<BidPoint>& row = rows[r];
    const int n = static_cast<int>(row.size());
    text += fmt::format("{:d}\t", s0 + static_cast<int>(r));
    for (std::size_t i = 0; i < prices.size() && i < segments.size(); ++i) {
      const int k = segments[i];
      double volume = 0.0;
      // Below the first column the row is flat. A row without columns matches none of these
      // branches and prints 0.
      if (n > 0 && k < 0) {
        volume = at(row, 0).volume;
      } else if (n > 0 && k >= n - 1) {
        // At or beyond the last column (an index of n - 1 has no stretch
        // after it): the last volume.
        volume = at(row, n - 1).volume;
      } else if (n > 0) {
        // The slope at k must describe the stretch from k to k + 1. With volume 50 and slope 2 at
        // price 20, price 25 reads 50 + 5 * 2 = 60.
        volume = at(row, k).volume + (prices[i] - at(row, k).price) * at(row, k).slope;
      }
      text += fmt::format("{:f}\t", TARQ_figure(volume));
    }
    text += '\n';
  }
  return write_text(system, path, text);
}

// Two dots in a row are refused anywhere in the name, so "A..B" fails as well, while a single dot
// passes.
bool bid_file_name_is_safe(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

std::string bid_group_without_plants_text(const std::string& group) {
  return fmt::format("the bid group {:s} has no plants, so it has no bid", group);
}
