#include "formats/ascii/reading/ascii_input.h"

#include <algorithm>
#include <cstring>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"

namespace {

constexpr std::size_t kLongestLine = kInputLineSize - 1;

}  // namespace

bool AsciiInput::is_piece_of_longer_line() const {
  const std::size_t length = std::strlen(line_.data());
  return length == kLongestLine && line_[length - 1] != '\n';
}

void AsciiInput::skip_rest_of_long_line() {
  // The rest of the physical line is passed over as it stands, up to its line
  // end. The line reader would skip a piece of blanks as a blank line and
  // hand out the next line in its place, which would be lost with the long
  // line and would move the line number on.
  if (file_ == nullptr) {
    const std::string& text = sys_->model_text;
    const std::size_t from = std::min(static_cast<std::size_t>(std::max(sys_->model_text_position, 0)), text.size());
    const std::size_t end = text.find('\n', from);
    sys_->model_text_position = static_cast<int>(end == std::string::npos ? text.size() : end + 1);
    return;
  }
  while (std::fgets(line_.data(), static_cast<int>(line_.size()), file_) != nullptr) {
    const std::size_t length = std::strlen(line_.data());
    if (length < kLongestLine || line_[length - 1] == '\n') return;
  }
}

const char* AsciiInput::next() {
  static constexpr char kRefusedLine[] = "";
  if (refused_unread_) {
    refused_unread_ = false;
    ++lines_read_;
    return kRefusedLine;
  }
  refused_ = false;
  if (read_input_line(sys_, line_.data(), file_) == nullptr) return nullptr;
  ++lines_read_;
  if (!is_piece_of_longer_line()) return line_.data();
  const std::string start(line_.data(), 40);
  skip_rest_of_long_line();
  ++refused_lines_;
  refused_ = true;
  TARQ_mess_print_mess(
      sys_, kMessageDiagnosisErrorText,
      fmt::format("A line longer than {:d} characters is not read: {:s}...", kLongestLine, start).c_str());
  return kRefusedLine;
}

// A refused line given back is given again as the empty line it was; the
// line reader itself could only give back the last piece of it.
void AsciiInput::unread() {
  if (refused_) {
    refused_unread_ = true;
    return;
  }
  TARQ_unread_line(sys_, file_);
}

int AsciiInput::line_number() const {
  if (file_ != nullptr) {
    const InputFileRecord* record = TARQ_find_input_file(sys_, file_);
    return record != nullptr ? record->line_number : 0;
  }
  // The line handed out last ends just before the read position.
  const std::string& text = sys_->model_text;
  const std::size_t end = std::min(static_cast<std::size_t>(std::max(sys_->model_text_position, 0)), text.size());
  if (end == 0) return 0;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end - 1), '\n'));
}

std::vector<std::string_view> split_words(std::string_view line, std::string_view separators) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    i = line.find_first_not_of(separators, i);
    if (i == std::string_view::npos) break;
    std::size_t end = line.find_first_of(separators, i);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string_view without_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}
