// Counts and positions in the records are int; containers take std::size_t.
#pragma once

#include <cstddef>
#include <cstdint>

// A non-negative int position as a container index.
inline std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }
