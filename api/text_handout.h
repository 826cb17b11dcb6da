// The size-query protocol of texts the interface hands out whole into a host
// buffer (version summary, string attributes, time zone, YAML text).
#pragma once

#include <string_view>

// With a null buffer, size receives the size needed (length + 1) and the
// answer is true. With a buffer smaller than that (a negative size counts as
// too small), size receives the size needed, nothing is written and the
// answer is false. Otherwise the text and its NUL are written and size stays.
// A text whose size does not fit an int throws TarqCoreException.
bool TARQ_hand_out_text(std::string_view text, char* buffer, int& size);
