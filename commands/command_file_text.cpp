/*
 * Turns an opened command file into lines held in memory, or into the reason it is refused. The
 * bytes are read whole, then checked for a UTF-16 mark, then for a NUL byte, and only then are the
 * line ends unified, so a result carries either lines or a problem. A second function words that
 * problem for a message from the error text or line number the read left in the result.
 */
#include "commands/command_file_text.h"

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The whole rest of the file; false with the error text when a read fails.
bool read_rest(std::FILE* file, std::string& bytes, std::string& error) {
  char chunk[8192];
  while (true) {
    // Cleared so that a value left by an earlier call is not reported as the cause of this read's
    // failure.
    errno = 0;
    const size_t count = std::fread(chunk, 1, sizeof chunk, file);
    bytes.append(chunk, count);
    // Only a short count can mean the end or an error; a file of exactly 8192 bytes takes a second
    // read that returns 0.
    if (count == sizeof chunk) continue;
    if (std::ferror(file) == 0) return true;
    error = errno != 0 ? std::strerror(errno) : "read error";
    return false;
  }
}

// The number of line ends: "\n", "\r\n" and a lone "\r" each count once.
int line_ends(std::string_view bytes) {
  int count = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Steps onto the "\n" of a pair so that it counts once: "a\r\nb\rc" holds two line ends.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (bytes[i] == '\n' || bytes[i] == '\r') ++count;
  }
  return count;
}

// Every line end becomes "\n"; a last line without one gets it.
std::string with_newline_ends(std::string_view bytes) {
  std::string lines;
  lines.reserve(bytes.size() + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      lines += bytes[i];
      continue;
    }
    lines += '\n';
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!lines.empty() && lines.back() != '\n') lines += '\n';
  return lines;
}

}  // namespace

CommandFileText TARQ_read_command_file_text(std::FILE* file) {
  CommandFileText result;
  std::string bytes;
  if (!read_rest(file, bytes, result.error)) {
    result.problem = CommandFileProblem::kReadError;
    return result;
  }
  const std::string_view view(bytes);
  // Tested before the NUL search, because plain letters in UTF-16 contain NUL bytes and would be
  // reported as the wrong problem.
  if (view.starts_with(kUtf16LittleEndianMark) || view.starts_with(kUtf16BigEndianMark)) {
    result.problem = CommandFileProblem::kUtf16;
    return result;
  }
  const size_t nul = view.find('\0');
  if (nul != std::string_view::npos) {
    result.problem = CommandFileProblem::kNulByte;
    // With "a\nb" in front of the NUL there is one line end, so the line is 2.
    result.line = line_ends(view.substr(0, nul)) + 1;
    return result;
  }
  result.text = with_newline_ends(view.starts_with(kUtf8Mark) ? view.substr(kUtf8Mark.size()) : view);
  return result;
}

std::string TARQ_command_file_problem_text(const CommandFileText& text, const std::string& name) {
  // A file the caller opened may have no name.
  const std::string file = name.empty() ? std::string("Command file") : "Command file " + name;
  switch (text.problem) {
    case CommandFileProblem::kNone: return {};
    case CommandFileProblem::kReadError: return fmt::format("{:s} could not be read: {:s}", file, text.error);
    case CommandFileProblem::kUtf16:
      return fmt::format("{:s} is UTF-16 text; command files are read as UTF-8 or Latin-1 text", file);
    case CommandFileProblem::kNulByte:
      return fmt::format("{:s} holds a NUL byte in line {:d}; command files are text", file, text.line);
  }
  return {};
}
