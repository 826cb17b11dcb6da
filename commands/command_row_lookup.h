// Finding a command's row in a table whose rows are keyed by the command
// code `id`.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

// The first row of `rows` for the command `id`, or null when it has none.
template <typename Row>
const Row* find_command_row(std::span<const Row> rows, int32_t id) {
  const auto found = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
  return found == rows.end() ? nullptr : &*found;
}
