// The market, contract and network sections: MARKET (one market per area
// from two-step price curves over time, the form before markets had names),
// MULTI_MARKET (a market's reserve group), CONTRACT (the trade curves,
// limits and initial trade of a contract) and NETWORK (the loads of the
// production areas), with the writers of MULTI_MARKET, CONTRACT and NETWORK.
// Each reader returns the worst message kind it met and counts its errors
// and warnings.
#pragma once

#include <cstdio>
#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
class TARQ_MULTI_MARKET;
class tarq_contract;
class tarq_sys;
struct KeywordLine;
struct NetworkAreaTable;

// MARKET <area>: a count line, then per point a time line and an XY block
// whose first two points give the sale limit and price (x negative) and the
// buy limit and price. Makes or replaces the series of "old_market_<area>".
// An area below 1 gives message 3441 and reads nothing; a negative count
// message 3535; a section that fails part-way changes no market.
BlockResult TARQ_read_market_section(AsciiInput& input, std::string_view area);
// MULTI_MARKET reserve_group <market> <group>: the group (made when absent)
// becomes the market's reserve group; other data codes are passed over.
int TARQ_read_multi_market_section(tarq_sys* sys, TARQ_MULTI_MARKET& market, const KeywordLine& line);
// CONTRACT <code> <contract>: trade curves, limits, initial trade.
BlockResult TARQ_read_contract_section(AsciiInput& input, tarq_contract& contract, std::string_view code);
// NETWORK <number> <code>: the load or load flag of an area, or the load
// valuation price. A number below 1 gives message 3440.
BlockResult TARQ_read_network_section(AsciiInput& input, std::string_view number, std::string_view code);

// ---- Writers (fields followed by `separator`) ----

// Every market: its declaration, then its series as MULTI_MARKET lines
// that name the market (the series' first scenario row, no scenario word).
void TARQ_write_market_series(tarq_sys* sys, std::FILE* file, const char* separator, int scenario);
// The trade curves of every contract.
void TARQ_write_contract_curves(tarq_sys* sys, std::FILE* file, const char* separator);
// The loads and load flags of the areas; nothing without a table.
void TARQ_write_network_sections(tarq_sys* sys, const NetworkAreaTable* table, std::FILE* file,
                                 const char* separator, int scenario);
