// Readable descriptions of single LP columns and rows.
#include "lp/lp_entry_texts.h"

#include <fmt/core.h>

#include <vector>

#include "core/lp_catalogue.h"
#include "lp/lp_dimension_types.h"
#include "lp/lp_kinds.h"
#include "lp/lp_model_view.h"

namespace {

// Schedule types are numbered from 1, so callers check that v is within 1 to 4 and read entry v -
// 1: type 2 gives "discharge". A new name here needs those range checks widened as well.
constexpr const char* kScheduleTypeNames[] = {"production", "discharge", "consumption", "upflow"};

// Turns the null that codes without an entry give, such as 33, into an empty string, because the
// {:s} format of the callers throws on a null pointer.
const char* type_name(int code) {
  const char* name = lp_dimension_type_name(code);
  return name != nullptr ? name : "";
}

// The list whose objects a dimension type points at, where there is one.
bool object_list_of(int type, LpObjectList& list) {
  // With false, list stays as the caller set it. The two value text functions ignore the result,
  // so each type they send here needs a case; without one, names would come from whichever list
  // has the value zero.
  switch (type) {
    case kDimReservoir: list = LpObjectList::kReservoir; return true;
    case kDimPlant: list = LpObjectList::kPlant; return true;
    case kDimJunction: list = LpObjectList::kJunction; return true;
    case kDimTunnel: list = LpObjectList::kTunnel; return true;
    case kDimGate: list = LpObjectList::kGate; return true;
    case kDimCreek: list = LpObjectList::kCreekIntake; return true;
    case kDimInterlock: list = LpObjectList::kInterlock; return true;
    case kDimMarket: list = LpObjectList::kMarket; return true;
    case kDimBusbar: list = LpObjectList::kBusbar; return true;
    case kDimContract: list = LpObjectList::kContract; return true;
    case kDimReserveGroup: list = LpObjectList::kReserveGroup; return true;
    case kDimThermalUnit: list = LpObjectList::kThermalUnit; return true;
    case kDimRiver: list = LpObjectList::kRiver; return true;
    case kDimDcLine: list = LpObjectList::kDcLine; return true;
    case kDimAcLine: list = LpObjectList::kAcLine; return true;
    case kDimBattery: list = LpObjectList::kBattery; return true;
    case kDimWind: list = LpObjectList::kWind; return true;
    case kDimSolar: list = LpObjectList::kSolar; return true;
    default: return false;
  }
}

// Valid object indices run from 0 to count - 1. The name lookups below test this first, so
// object_name is called only with an index the list has.
bool has_object(const LpModelView& view, LpObjectList list, int v) { return v >= 0 && v < view.object_count(list); }

// Name of object v of a list; the value in decimal when there is no such object.
std::string name_or_number(const LpModelView& view, LpObjectList list, int v) {
  return has_object(view, list, v) ? view.object_name(list, v) : fmt::format("{:d}", v);
}

// "v (name)", or "v" when there is no such object.
std::string numbered_name(const LpModelView& view, LpObjectList list, int v) {
  return has_object(view, list, v) ? fmt::format("{:d} ({:s})", v, view.object_name(list, v)) : fmt::format("{:d}", v);
}

bool has_network(const LpModelView& view, int network) {
  return network >= 0 && network < view.tunnel_network_count();
}

// Value text of one index position in a row description of reports.
std::string row_value_text(const LpModelView& view, int type, int v, int network) {
  // Reports show a name alone, without its number, and types not listed here fall to the plain
  // number. The choices differ from those of entry_value_text, so a change to one does not carry
  // over to the other.
  LpObjectList list{};
  switch (type) {
    case kDimTunnelNode:
      return has_network(view, network) ? view.tunnel_network_node_name(network, v) : fmt::format("{:d}", v);
    case kDimTunnelNetwork:
      return has_network(view, v) ? view.tunnel_network_first_tunnel(v) : fmt::format("{:d}", v);
    case kDimUpDown: return v != 0 ? "up" : "down";
    case kDimGeneratorPump: return v == 7 ? "gen" : "pump";
    case kDimReserveType: return lp_reserve_type_name(v);
    case kDimScheduleType: return v >= 1 && v <= 4 ? kScheduleTypeNames[v - 1] : "";
    case kDimReservoir:
    case kDimPlant:
    case kDimJunction:
    case kDimTunnel:
    case kDimGate:
    case kDimCreek:
    case kDimInterlock:
    case kDimContract:
    case kDimReserveGroup:
    case kDimThermalUnit:
    case kDimRiver:
    case kDimBattery:
    case kDimWind:
    case kDimSolar:
      object_list_of(type, list);
      return name_or_number(view, list, v);
    default: return fmt::format("{:d}", v);
  }
}

// Value text of one index position in an entry description.
std::string entry_value_text(const LpModelView& view, int type, int v, int network) {
  LpObjectList list{};
  switch (type) {
    case kDimTimeStep: return fmt::format("{:d} ({:s})", v, view.step_start_text(v));
    case kDimJunction: {
      // Junction indices run on into the junction gates: with 10 junctions, v = 12 is junction
      // gate 2. An index past both lists is written as the bare number.
      const int junctions = view.object_count(LpObjectList::kJunction);
      if (v < junctions) return numbered_name(view, LpObjectList::kJunction, v);
      return has_object(view, LpObjectList::kJunctionGate, v - junctions)
                 ? fmt::format("{:d} ({:s})", v, view.object_name(LpObjectList::kJunctionGate, v - junctions))
                 : fmt::format("{:d}", v);
    }
    case kDimTunnelNode:
      return has_network(view, network)
                 ? fmt::format("{:d} ({:s})", v, view.tunnel_network_node_name(network, v))
                 : fmt::format("{:d}", v);
    case kDimTunnelNetwork:
      return has_network(view, v) ? fmt::format("{:d} ({:s})", v, view.tunnel_network_first_tunnel(v))
                                  : fmt::format("{:d}", v);
    // A state is described by the gates open in it, each name followed by a space: state 3 with
    // gates A and B open reads "3 (A B open)", and with no gate open "3 (open)". Without a valid
    // network only the number can be given.
    case kDimStateIndex: {
      if (!has_network(view, network)) return fmt::format("{:d}", v);
      std::string text = fmt::format("{:d} (", v);
      for (const std::string& gate : view.tunnel_network_open_gates(network, v)) text += gate + " ";
      return text + "open)";
    }
    case kDimUpDown: return fmt::format("{:d} ({:s})", v, v != 0 ? "up" : "down");
    case kDimGeneratorPump: return v == 7 ? "generator" : v == 10 ? "pump" : "unknown";
    // These types give the name alone; the number appears only when the list has no such object.
    case kDimContract:
    case kDimReserveGroup:
    case kDimThermalUnit:
      object_list_of(type, list);
      return name_or_number(view, list, v);
    case kDimReserveType: return lp_reserve_type_name(v);
    case kDimScheduleType:
      return v >= 1 && v <= 4 ? fmt::format("{:d} ({:s})", v, kScheduleTypeNames[v - 1]) : fmt::format("{:d}", v);
    case kDimWindowSize:
    case kDimStartTimeOffset: return fmt::format("{:d} minutes", v);
    case kDimReservoir:
    case kDimPlant:
    case kDimTunnel:
    case kDimGate:
    case kDimCreek:
    case kDimInterlock:
    case kDimMarket:
    case kDimRiver:
    case kDimDcLine:
    case kDimAcLine:
    case kDimBusbar:
      object_list_of(type, list);
      return numbered_name(view, list, v);
    default: return fmt::format("{:d}", v);
  }
}

// The length is passed on because a string_view need not end in a null character.
void write(std::FILE* file, std::string_view text) { std::fwrite(text.data(), 1, text.size(), file); }

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. Text that
// is already escaped does change: "&lt;" becomes "&amp;lt;". Callers must therefore escape a text
// exactly once.
std::string lp_html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

int lp_tuple_tunnel_network(const LpModelView& view, std::span<const int> indices, std::span<const int> types) {
  // The first position of either type decides. With types {1, 8, 9} and indices {4, 2, 0}, the
  // time step is passed over and the network of tunnel 2 is returned; node 0 is then named within
  // that network. A network index out of range ends the search with -1, even if a tunnel follows.
  for (std::size_t i = 0; i < indices.size() && i < types.size(); ++i) {
    if (types[i] == kDimTunnelNetwork) return has_network(view, indices[i]) ? indices[i] : -1;
    if (types[i] == kDimTunnel) return view.tunnel_network_of_tunnel(indices[i]);
  }
  return -1;
}

void lp_describe_row(const LpCatalogue& catalogue, const LpModelView& view, int row, std::string& title,
                     std::string& text) {
  // Cleared before any check, so that each early return leaves both strings empty. Here row counts
  // from 0, while lp_describe_entry takes numbers from 1.
  title.clear();
  text.clear();
  if (row < 0 || row >= catalogue.row_count()) return;
  const LpEntryInfo* entry = catalogue.recorded(false, row);
  const LpKindDescriptor* kind = entry != nullptr ? lp_kind(false, entry->kind) : nullptr;
  if (kind == nullptr) return;
  title = std::string(kind->description) + " row";
  const std::span<const std::int32_t> indices = catalogue.indices(*entry);
  const std::span<const std::int32_t> types = lp_kind_dimension_types(*kind, entry->n_indices);
  // Found from the whole tuple before the loop, since a node or state position can only be named
  // once its network is known, wherever that stands in the tuple.
  const int network = lp_tuple_tunnel_network(view, indices, types);
  for (std::size_t i = 0; i < indices.size() && i < types.size(); ++i) {
    // Each position adds its own separator, so the text ends in ", ". Names go in unescaped.
    text += fmt::format("{:s}: <{:s}>, ", type_name(types[i]), row_value_text(view, types[i], indices[i], network));
  }
}

std::string lp_describe_entry(const LpCatalogue& catalogue, const LpModelView& view, std::FILE* file,
                              std::string& short_name, int number, std::string_view token) {
  auto matches = [&](bool is_var) -> const LpEntryInfo* {
    const int count = is_var ? catalogue.column_count() : catalogue.row_count();
    // A number equal to count is still valid, because entry number n is stored at n - 1.
    if (number > count) return nullptr;
    const LpEntryInfo* entry = catalogue.recorded(is_var, number - 1);
    // Only the beginning has to agree, so a name may go on after the token; a name shorter than
    // the token does not match.
    if (entry == nullptr || catalogue.name(*entry).compare(0, token.size(), token) != 0) return nullptr;
    return entry;
  };
  const LpEntryInfo* entry = nullptr;
  // Numbers below 1 match nothing, which also keeps number - 1 from going negative. Rows are tried
  // first, so a row wins when a column of the same number matches too.
  if (number >= 1) {
    entry = matches(false);
    if (entry == nullptr) entry = matches(true);
  }
  if (entry == nullptr) {
    // The token is written back so that the page keeps the text of the model file. short_name is
    // left as the caller had it.
    if (file != nullptr) write(file, lp_html_escape(token));
    return {};
  }
  const LpKindDescriptor* kind = lp_kind(entry->is_var != 0, entry->kind);
  if (kind == nullptr) return {};
  short_name = kind->short_name;
  std::string text = fmt::format("\n{:s}\n", kind->description);
  const std::span<const std::int32_t> indices = catalogue.indices(*entry);
  const std::span<const std::int32_t> types = lp_kind_dimension_types(*kind, entry->n_indices);
  if (file != nullptr) {
    // Opens the TITLE attribute, which stays open until the quote written after the value.
    // Everything written in between is tooltip text, so a raw double quote in a value would end it
    // early; hence the escaping.
    write(file, fmt::format("<SPAN TITLE=\"{:s} {:s}\n", lp_html_escape(kind->description),
                            entry->is_var ? "variable" : "row"));
  }
  const int network = lp_tuple_tunnel_network(view, indices, types);
  for (std::size_t i = 0; i < indices.size() && i < types.size(); ++i) {
    const std::string value = entry_value_text(view, types[i], indices[i], network);
    text += fmt::format("{:s}: ", type_name(types[i]));
    if (file != nullptr) {
      write(file, fmt::format("\n  {:s}: {:s}", type_name(types[i]), lp_html_escape(value)));
    } else {
      text += value + "\n";
    }
  }
  if (file != nullptr) {
    write(file, "\n\n");
    // A row's stored value is shown with its sign turned: 2.5 appears as -2.500000. A column's
    // value is shown as stored.
    write(file, entry->is_var ? fmt::format("  value: {:f}", entry->value)
                              : fmt::format("  dual activity: {:f}", -entry->value));
    // Closes the attribute and the tag, then shows the entry's full name, which may be longer than
    // the token that found it.
    write(file, fmt::format("\"><B>{:s}</B></SPAN>", lp_html_escape(catalogue.name(*entry))));
  }
  return text;
}
