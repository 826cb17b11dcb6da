// Time-series blocks formatted as yaml-cpp formats them, and their splicing
// into the emitted document.
#include "formats/yaml/yaml_series_blocks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace TarqYaml {

namespace {

// The placeholder scalar of block i is this word followed by i: letters and
// digits, which yaml-cpp writes plain.
constexpr std::string_view kPlaceholder = "TarqSeriesBlock";

thread_local SeriesBlocks* open_collection = nullptr;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Advances over digits; the count taken.
size_t skip_digits(std::string_view text, size_t& at) {
  const size_t first = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return at - first;
}

// "-2.5", "1e-300", "-1.2345678901234e+300", ".nan", ".inf", "-.inf".
bool is_number_text(std::string_view text) {
  if (text == ".nan" || text == ".inf" || text == "-.inf") return true;
  size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  size_t digits = skip_digits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += skip_digits(text, at);
  }
  if (digits == 0) return false;
  if (at < text.size() && text[at] == 'e') {
    ++at;
    if (at == text.size() || (text[at] != '+' && text[at] != '-')) return false;
    ++at;
    if (skip_digits(text, at) == 0) return false;
  }
  return at == text.size();
}

// "2024-01-01 00:00:00", optionally with ".mmm".
bool is_time_text(std::string_view text) {
  static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size() && text.size() != kShape.size() + 4) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !is_digit(text[i]) : text[i] != kShape[i]) return false;
  }
  if (text.size() == kShape.size()) return true;
  return text[kShape.size()] == '.' && is_digit(text[kShape.size() + 1]) && is_digit(text[kShape.size() + 2]) &&
         is_digit(text[kShape.size() + 3]);
}

// Leading blank, then printable ASCII that needs no escape in double quotes.
bool is_quoted_as_is(std::string_view text) {
  if (text.empty() || text.front() != ' ') return false;
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

// The placeholder at `at` if it stands alone as the value of a block-map key
// and names a block of the collection.
template <typename Place>
std::optional<Place> place_at(const std::string& skeleton, size_t at, size_t block_count) {
  if (at < 2 || skeleton.compare(at - 2, 2, ": ") != 0) return std::nullopt;
  size_t end = at + kPlaceholder.size();
  size_t number = 0;
  const size_t first_digit = end;
  while (end < skeleton.size() && is_digit(skeleton[end])) number = number * 10 + (skeleton[end++] - '0');
  // The document's last line has no line end.
  if (end == first_digit || end - first_digit > 9 || (end < skeleton.size() && skeleton[end] != '\n')) {
    return std::nullopt;
  }
  if (number >= block_count) return std::nullopt;
  const size_t line = skeleton.rfind('\n', at);
  const size_t line_start = line == std::string::npos ? 0 : line + 1;
  const size_t key_column = skeleton.find_first_not_of(' ', line_start) - line_start;
  // A key inside a sequence entry ("- key:") or a long key ("? ") would
  // put the entries elsewhere.
  const char key_first = skeleton[line_start + key_column];
  if (key_first == '-' || key_first == '?') return std::nullopt;
  return Place{at, end, number, key_column};
}

// Appends the block's lines after the key whose value the placeholder was:
// each on a line of its own, two columns right of the key.
void append_block(std::string& out, const std::string& block, size_t key_column) {
  const std::string line_start = '\n' + std::string(key_column + 2, ' ');
  size_t line = 0;
  while (line < block.size()) {
    const size_t end = block.find('\n', line);
    out += line_start;
    out.append(block, line, end - line);
    line = end + 1;
  }
}

// The splice's output in pieces of about this size.
constexpr size_t kWrittenPiece = size_t{1} << 20;

}  // namespace

bool AppendSeriesScalar(std::string_view text, std::string& out) {
  if (is_number_text(text) || is_time_text(text)) {
    out += text;
    return true;
  }
  if (is_quoted_as_is(text)) {
    out += '"';
    out += text;
    out += '"';
    return true;
  }
  return false;
}

std::optional<std::string_view> ReadSeriesScalar(std::string_view written) {
  if (written.size() >= 2 && written.front() == '"' && written.back() == '"') {
    const std::string_view text = written.substr(1, written.size() - 2);
    if (is_quoted_as_is(text)) return text;
    return std::nullopt;
  }
  if (is_number_text(written) || is_time_text(written)) return written;
  return std::nullopt;
}

SeriesBlocks::SeriesBlocks() {
  if (open_collection != nullptr) return;
  open_collection = this;
  owner_ = true;
}

SeriesBlocks::~SeriesBlocks() {
  if (owner_) open_collection = nullptr;
}

SeriesBlocks* SeriesBlocks::Open() { return open_collection; }

bool AppendSeriesLine(std::string_view key, std::string_view value, std::string& block) {
  if (!AppendSeriesScalar(key, block)) return false;
  block += ": ";
  if (!AppendSeriesScalar(value, block)) return false;
  block += '\n';
  return true;
}

bool AppendListItem(size_t indent, std::string_view text, std::string& block) {
  block.append(indent, ' ');
  block += "- ";
  if (!AppendSeriesScalar(text, block)) return false;
  block += '\n';
  return true;
}

bool AppendMapEntry(size_t indent, bool item, std::string_view written_key, std::string_view text,
                    std::string& block) {
  block.append(indent, ' ');
  if (item) block += "- ";
  block += written_key;
  block += ':';
  if (!text.empty()) {
    block += ' ';
    if (!AppendSeriesScalar(text, block)) return false;
  }
  block += '\n';
  return true;
}

std::string WrittenKey(std::string_view key) {
  YAML::Emitter emitter;
  emitter << YAML::BeginMap << YAML::Key << std::string(key) << YAML::Value << "0" << YAML::EndMap;
  const std::string text = emitter.c_str();
  return text.substr(0, text.size() - std::string_view(": 0").size());
}

bool SeriesBlocks::Take(const std::vector<std::pair<std::string, std::string>>& entries, YAML::Node map) {
  if (entries.empty()) return false;
  std::string block;
  block.reserve(entries.size() * (entries.front().first.size() + entries.front().second.size() + 4));
  for (const auto& [key, value] : entries) {
    if (!AppendSeriesLine(key, value, block)) return false;
  }
  TakeBlock(std::move(block), map);
  return true;
}

void SeriesBlocks::TakeBlock(std::string block, YAML::Node map) {
  map = fmt::format("{:s}{:d}", kPlaceholder, blocks_.size());
  const auto line_count = static_cast<size_t>(std::count(block.begin(), block.end(), '\n'));
  blocks_.push_back({std::move(block), line_count});
}

std::optional<std::vector<SeriesBlocks::Place>> SeriesBlocks::Places(const std::string& skeleton) const {
  std::vector<Place> places;
  std::vector<bool> placed(blocks_.size(), false);
  for (size_t at = skeleton.find(kPlaceholder); at != std::string::npos; at = skeleton.find(kPlaceholder, at)) {
    const std::optional<Place> place = place_at<Place>(skeleton, at, blocks_.size());
    if (!place || placed[place->number]) return std::nullopt;
    placed[place->number] = true;
    places.push_back(*place);
    at = place->end;
  }
  for (const bool done : placed) {
    if (!done) return std::nullopt;
  }
  return places;
}

std::optional<std::string> SeriesBlocks::Splice(const std::string& skeleton) {
  const std::optional<std::vector<Place>> places = Places(skeleton);
  if (!places) return std::nullopt;
  // The text's length, known before it is written: it is made in one piece.
  size_t total = skeleton.size();
  for (const Place& place : *places) {
    const Block& block = blocks_[place.number];
    // Each line gains its line end before and its indentation; the block's
    // last line end and the ' ' before the placeholder go.
    total += block.lines.size() + block.line_count * (place.key_column + 2) - (place.end - place.at) - 1;
  }
  std::string out;
  out.reserve(total);
  size_t copied = 0;
  for (const Place& place : *places) {
    out.append(skeleton, copied, place.at - 1 - copied);  // up to the key's ':'
    std::string& lines = blocks_[place.number].lines;
    append_block(out, lines, place.key_column);
    std::string().swap(lines);  // given up as soon as it is in the text
    copied = place.end;
  }
  out.append(skeleton, copied, std::string::npos);
  return out;
}

bool SeriesBlocks::SpliceTo(const std::string& skeleton, const std::function<void(std::string_view)>& write) {
  const std::optional<std::vector<Place>> places = Places(skeleton);
  if (!places) return false;
  std::string piece;
  piece.reserve(kWrittenPiece + kWrittenPiece / 4);
  const auto hand_over = [&](bool at_end) {
    if (at_end || piece.size() >= kWrittenPiece) {
      write(piece);
      piece.clear();
    }
  };
  size_t copied = 0;
  for (const Place& place : *places) {
    piece.append(skeleton, copied, place.at - 1 - copied);
    std::string& lines = blocks_[place.number].lines;
    // A block goes out line by line, handed over whenever a piece is full.
    const std::string line_start = '\n' + std::string(place.key_column + 2, ' ');
    for (size_t line = 0; line < lines.size();) {
      const size_t end = lines.find('\n', line);
      piece += line_start;
      piece.append(lines, line, end - line);
      line = end + 1;
      hand_over(false);
    }
    std::string().swap(lines);
    copied = place.end;
  }
  piece.append(skeleton, copied, std::string::npos);
  hand_over(true);
  return true;
}

}  // namespace TarqYaml
