// Rows of the two legal-connections tables, as data for LegalConnections.
#pragma once

#include <span>

// One key type and the types it may connect to, separated by blanks.
struct LegalConnectionRow {
  const char* key;
  const char* partners;
};

std::span<const LegalConnectionRow> legal_connection_main_rows();
std::span<const LegalConnectionRow> legal_connection_special_rows();
