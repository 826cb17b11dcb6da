// Readable descriptions of single LP columns and rows, for reports, the
// infeasibility listing and the HTML dump of LP model files.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

class LpCatalogue;
class LpModelView;
class tarq_sys;
struct TunnelNetwork;

// Index of the tunnel network an index tuple refers to: the value at the
// first position of type "tunnel network", or the network of the tunnel at
// the first position of type "tunnel"; -1 when neither occurs.
int lp_tuple_tunnel_network(const LpModelView& view, std::span<const int> indices, std::span<const int> types);

// Title ("<description> row") and text ("<type>: <<value>>, " per index
// position) of a recorded row; both empty for a row not recorded.
void lp_describe_row(const LpCatalogue& catalogue, const LpModelView& view, int row, std::string& title,
                     std::string& text);

// Finds the row, else the column, numbered `number` (1-based, as in names)
// whose name begins with `token`, and describes it. With a file, also writes
// the description as an HTML span whose title holds the texts (HTML-escaped),
// or the token alone when nothing matches. The short name of the entry's
// kind goes to short_name. Returns the plain description, empty when nothing
// matches.
std::string lp_describe_entry(const LpCatalogue& catalogue, const LpModelView& view, std::FILE* file,
                              std::string& short_name, int number, std::string_view token);

// Text escaped for HTML content and attribute values.
std::string lp_html_escape(std::string_view text);

// ---- The same over the system object's catalogue and model ----

TunnelNetwork* lp_tuple_tunnel_network(const tarq_sys* system, const int* indices, int n_indices,
                                       const int* dimension_types);
void lp_describe_row(const tarq_sys* system, int row, std::string& title, std::string& text);
std::string lp_describe_entry(const tarq_sys* system, std::FILE* file, std::string& short_name, int number,
                              std::string_view token);
