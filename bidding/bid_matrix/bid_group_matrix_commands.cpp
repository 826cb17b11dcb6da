// The actions of "print bid_matrix" and "interpolate bid_matrix", registered
// with the command layer while the library loads: they write the bid
// matrices of the bid groups built after the last optimisation.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "bidding/bid_matrix/bid_group_matrices.h"
#include "commands/command_actions.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "commands/option_codes.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "records/market/bid_group.h"
#include "reports/report_file.h"

namespace {

namespace O = option_code;

constexpr int32_t kPrintBidMatrix = 1106;
constexpr int32_t kInterpolateBidMatrix = 1107;
constexpr int kDefaultColumns = 64;
constexpr std::size_t kMaxPrices = 1024;

int skip(tarq_sys* system, const char* command, const std::string& reason) {
  TARQ_mess_print_mess(system, kMessageSkippingCommand, command, reason.c_str());
  return 0;
}

// The reason the bidding commands have nothing to write, or empty.
std::string nothing_to_bid(const tarq_sys& system) {
  if (system.scenarios.size() < 2) return "Bidding functionality requires at least two price or inflow scenarios";
  if (system.bid_groups.empty()) return "No bid groups specified";
  if (system.bid_groups.front()->bid_start_interval == -1) return "No bidding hours specified";
  return {};
}

// A group whose name cannot be part of a file name gets no file, nor does a
// group without plants: it has no bid, and files of zeros would be sent as
// one.
bool writable_group(tarq_sys* system, const char* command, const tarq_bid_group& group) {
  if (!bid_file_name_is_safe(group.name)) {
    skip(system, command, fmt::format("the bid group name {:s} cannot be part of a file name", group.name));
    return false;
  }
  if (group.member_records.empty()) {
    skip(system, command, bid_group_without_plants_text(group.name));
    return false;
  }
  return true;
}

constexpr std::string_view kNothingWritten = "nothing is written";

// The words are read before anything else, so that a word that is no number
// is reported whatever the state of the bidding. Before any optimisation
// there are no bids to write: the command fails (message 3541). The diagnoses of the
// command (why it skips, what it cannot write) are shown on the console:
// they are why a trader finds no bid file.
int print_bid_matrix(CommandCall& call) {
  constexpr const char* kCommand = "print bid_matrix";
  tarq_sys* system = call.system;
  int columns = kDefaultColumns;
  if (const char* word = TARQ_cmd_next_word(call.record)) {
    const std::optional<double> given =
        TARQ_cmd_number_word(call, word, {.conversion = ValueConversion::kInteger, .outcome = kNothingWritten});
    if (!given) return 0;
    columns = static_cast<int>(*given);
  }
  if (!TARQ_has_optimisation_results(system)) return TARQ_refuse_without_results(system, kCommand);
  if (const std::string reason = nothing_to_bid(*system); !reason.empty()) return skip(system, kCommand, reason);
  if (call.option_given(O::kSystem)) {
    tarq_bid_group& only = *system->bid_groups.front();
    if (system->bid_groups.size() == 1 &&
        static_cast<int>(only.member_records.size()) == system->object_tables.plants.count) {
      if (only.member_records.empty()) return skip(system, kCommand, bid_group_without_plants_text(only.name));
      return write_bid_group_matrices(system, only, columns, "system_bid_matrix.txt",
                                      "unreduced_system_bid_matrix.txt");
    }
    return write_bid_matrices(system, columns);
  }
  if (call.option_given(O::kPlant)) return write_plant_bid_matrices(system, columns);
  int status = 0;
  for (const auto& group : system->bid_groups) {
    if (!writable_group(system, kCommand, *group)) continue;
    status = std::max(status, write_bid_group_matrices(system, *group, columns,
                                                       fmt::format("group_{:s}_bid_matrix.txt", group->name),
                                                       fmt::format("unreduced_group_{:s}_bid_matrix.txt", group->name)));
  }
  return status;
}

// The prices of the command's words, at most 1024; none after a word that
// is no finite number, which is refused with the shared warning.
std::optional<std::vector<double>> listed_prices(CommandCall& call) {
  std::vector<double> prices;
  while (const char* word = TARQ_cmd_next_word(call.record)) {
    const std::optional<double> price = TARQ_cmd_number_word(call, word, {.outcome = kNothingWritten});
    if (!price) return std::nullopt;
    prices.push_back(*price);
    if (prices.size() == kMaxPrices) {
      std::puts("Can only read in the first 1024 prices!");
      break;
    }
  }
  return prices;
}

// The positions are taken from the first group's own point rows, whose
// prices and count are those of the volumes written.
int interpolate_bid_matrix(CommandCall& call) {
  constexpr const char* kCommand = "interpolate bid_matrix";
  tarq_sys* system = call.system;
  const std::optional<std::vector<double>> listed = listed_prices(call);
  if (!listed) return 0;
  if (!TARQ_has_optimisation_results(system)) return TARQ_refuse_without_results(system, kCommand);
  if (const std::string reason = nothing_to_bid(*system); !reason.empty()) return skip(system, kCommand, reason);
  std::vector<double> prices = *listed;
  if (prices.empty()) {
    std::puts("No input prices for interpolation provided!");
    return 0;
  }
  std::sort(prices.begin(), prices.end());
  const tarq_bid_group& first = *system->bid_groups.front();
  std::vector<double> columns;
  if (!first.point_rows.empty()) {
    for (const BidPoint& point : first.point_rows.front()) columns.push_back(point.price);
  }
  std::vector<int> segments;
  for (const double price : prices) segments.push_back(bid_segment_index(columns, price));
  int status = 0;
  for (const auto& group : system->bid_groups) {
    if (!writable_group(system, kCommand, *group)) continue;
    status = std::max(status, TARQ_write_bid_matrix_file_at_prices(
                                  system, fmt::format("interpolated_bid_group_{:s}_bid_matrix.txt", group->name),
                                  group->point_rows, group->bid_start_interval, segments, prices));
  }
  return status;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kPrintBidMatrix, print_bid_matrix);
  TARQ_cmd_register_action(kInterpolateBidMatrix, interpolate_bid_matrix);
  return true;
}();

}  // namespace
