/*
 * Manages the replay file of a handle and turns values into C++ source text. Starting stores the
 * file, the variable counter and the recording flag in the handle, and ending writes the closing
 * text and resets the file and flag. The literal and array builders use no handle; they return
 * strings for callers to place in the recorded statements. Text passes through one escaping
 * routine, also when it is an array element.
 */
#include "api/replay_recorder.h"

#include <cmath>

namespace {

// The opening text of every replay program. The handle is created without a
// recording path, so running the program never overwrites its own recording.
constexpr std::string_view kOpeningText =
    "#include <stdio.h>\n"
    "#include \"tarq_lib_interface.h\"\n"
    "#include <stdlib.h>\n"
    "#include <sstream>\n"
    "#include <array>\n"
    "\n"
    "#include <cstring>\n"
    "\n"
    "void TARQ_log_info(char* log_text)\n"
    "{\n"
    "}\n"
    "\n"
    "void TARQ_log_warning(char* log_text)\n"
    "{\n"
    "}\n"
    "\n"
    "void TARQ_log_error(char* log_text)\n"
    "{\n"
    "}\n"
    "\n"
    "void TARQ_exit(void* pSys)\n"
    "{\n"
    "}\n"
    "\n"
    "int main(int argc, char** argv)\n"
    "{\n"
    "  char* startTime[18];\n"
    "  char* endTime[18];\n"
    "  char* timeUnit[18];\n"
    "  TarqSystem* libSys = TarqInit();\n";

void append_escaped(std::string& out, unsigned char c, bool keep_lines) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    // When lines are kept, the escape is followed by a backslash and a real line break, which the
    // compiler joins again, so the value gains no extra character.
    case '\n': out += keep_lines ? "\\n\\\n" : "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  if (c < 0x20 || c >= 0x7F) {
    // Three octal digits always, so a following digit cannot extend the escape.
    out += fmt::format("\\{:03o}", c);
  } else {
    out += static_cast<char>(c);
  }
}

std::string quoted(std::string_view text, bool keep_lines) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  // The cast keeps bytes of 0x80 and above positive where char is signed, so 0xFF becomes \377.
  for (const char c : text) append_escaped(out, static_cast<unsigned char>(c), keep_lines);
  out += '"';
  return out;
}

template <typename Value, typename Format>
std::string array_text(std::span<const Value> values, Format format) {
  std::string out = "{ ";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    out += format(values[i]);
  }
  out += " }";
  return out;
}

}  // namespace

bool TARQ_replay_start(tarq_lib_system* lib, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  // Must precede any other operation on the stream. Without buffering, statements already written
  // are not lost in the process if it ends abruptly.
  std::setvbuf(file, nullptr, _IONBF, 0);
  lib->record_file = file;
  lib->record_counter = 0;
  lib->recording = true;
  std::fwrite(kOpeningText.data(), 1, kOpeningText.size(), file);
  return true;
}

void TARQ_replay_end(tarq_lib_system* lib, std::string_view closing_text) {
  if (lib->record_file != nullptr) {
    // The closing text depends on the recording flag, but the file is closed either way. Clearing
    // the pointer makes a second call harmless.
    if (lib->recording) std::fwrite(closing_text.data(), 1, closing_text.size(), lib->record_file);
    std::fclose(lib->record_file);
    lib->record_file = nullptr;
  }
  lib->recording = false;
}

std::string replay_literal(const char* text) { return text == nullptr ? "nullptr" : quoted(text, false); }

std::string replay_literal(std::string_view text) { return quoted(text, false); }

std::string replay_literal_keeping_lines(std::string_view text) { return quoted(text, true); }

std::string replay_double(double value) {
  if (std::isnan(value)) return "(0.0 / 0.0)";
  if (std::isinf(value)) return value > 0 ? "(1.0 / 0.0)" : "(-1.0 / 0.0)";
  // Seventeen significant digits are enough to read back the same double; 0.1 is written as
  // 0.10000000000000001.
  return fmt::format("{:.17g}", value);
}

std::string replay_double_literal(double value) {
  std::string text = replay_double(value);
  // A point, an exponent or a parenthesis already marks the text as a double, so "3" becomes "3.0"
  // while "1e+40" and "(1.0 / 0.0)" stay as they are.
  if (text.find_first_of(".e(") == std::string::npos) text += ".0";
  return text;
}

std::string replay_array_text(std::span<const int> values) {
  return array_text(values, [](int v) { return fmt::format("{:d}", v); });
}

std::string replay_array_text(std::span<const double> values) {
  return array_text(values, [](double v) { return replay_double(v); });
}

std::string replay_array_text(std::span<const char* const> values) {
  return array_text(values, [](const char* v) { return replay_literal(v); });
}
