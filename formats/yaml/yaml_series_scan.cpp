// Cutting the writer's time-series blocks out of a document text, and the
// checks that the cut text means what the whole text means.
#include "formats/yaml/yaml_series_scan.h"

#include <fmt/format.h>

#include <cstring>
#include <set>

#include "api/tarq_lib_system.h"
#include "formats/yaml/yaml_series_blocks.h"
#include "include/tarq_lib_interface.h"

namespace TarqYaml {

namespace {

// The placeholder of block i is this word followed by i.
constexpr std::string_view kPlaceholder = "TarqSeriesText";

thread_local const SeriesScan* open_scan = nullptr;

// One line of the text: [begin, end) without its line end; next is where
// the following line starts (the text's size after the last line).
struct Line {
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
};

Line line_at(std::string_view text, size_t begin) {
  const size_t end = text.find('\n', begin);
  if (end == std::string_view::npos) return {begin, text.size(), text.size()};
  return {begin, end, end + 1};
}

size_t indent_of(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "<blanks><name>:" and nothing else; the blanks counted in `indent`.
bool is_attribute_line(std::string_view line, size_t& indent) {
  indent = indent_of(line);
  if (line.size() < indent + 2 || line.back() != ':') return false;
  for (size_t i = indent; i + 1 < line.size(); ++i) {
    if (!is_name_char(line[i])) return false;
  }
  return true;
}

// "<indent blanks><key>: <value>" with key and value of the writer's forms.
bool read_entry_line(std::string_view line, size_t indent, std::pair<std::string_view, std::string_view>& entry) {
  if (indent_of(line) != indent) return false;
  const std::string_view rest = line.substr(indent);
  if (rest.empty()) return false;
  // A time key holds ':' but never ": "; a quoted key holds no quote.
  const size_t split = rest.front() == '"' ? rest.find("\": ") + 1 : rest.find(": ");
  if (split == 0 || split == std::string_view::npos) return false;
  const auto key = ReadSeriesScalar(rest.substr(0, split));
  const auto value = ReadSeriesScalar(rest.substr(split + 2));
  if (!key || !value) return false;
  entry = {*key, *value};
  return true;
}

// After a block: blank lines, then the end of the text or a line no deeper
// than the attribute that is not a comment (a comment does not end a map,
// and what follows it could still belong to the block).
bool block_ends_at(std::string_view text, size_t at, size_t attribute_indent) {
  while (at < text.size()) {
    const Line line = line_at(text, at);
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    const size_t indent = indent_of(content);
    if (indent < content.size()) return indent <= attribute_indent && content[indent] != '#' && content[indent] != '\t';
    at = line.next;
  }
  return true;
}

// The entries below the attribute line ending at `at`, or nothing; `after`
// receives where the block's last line ends (its line end not taken).
std::optional<ScannedSeries> read_block(std::string_view text, size_t at, size_t attribute_indent, int line_number,
                                        size_t& after) {
  ScannedSeries block;
  const size_t first = at;
  std::string_view last_key;
  while (at < text.size()) {
    const Line line = line_at(text, at);
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (block.count == 0) {
      block.indent = indent_of(content);
      if (block.indent <= attribute_indent || block.indent >= content.size()) return std::nullopt;
    }
    std::pair<std::string_view, std::string_view> entry;
    if (!read_entry_line(content, block.indent, entry)) break;
    // Keys in strictly rising order are never written twice: a repeated key
    // is yaml-cpp's and the repeated-key check's to report.
    if (block.count > 0 && !(last_key < entry.first)) return std::nullopt;
    if (block.count == 0) {
      block.first_value_line = line_number;
      block.first_value_column = static_cast<int>(entry.second.data() - content.data()) -
                                 (entry.second.data()[-1] == '"' ? 1 : 0);
    }
    last_key = entry.first;
    ++block.count;
    after = line.end;
    at = line.next;
  }
  if (block.count == 0 || !block_ends_at(text, at, attribute_indent)) return std::nullopt;
  block.lines = text.substr(first, after - first);
  return block;
}

// The number of a placeholder value: the word, digits, and the blanks and
// line breaks the quoted text folds its lines into.
std::optional<size_t> placeholder_number(const YAML::Node& node) {
  if (!node.IsScalar()) return std::nullopt;
  const std::string& text = node.Scalar();
  if (text.compare(0, kPlaceholder.size(), kPlaceholder) != 0) return std::nullopt;
  size_t number = 0;
  size_t at = kPlaceholder.size();
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (at - kPlaceholder.size() >= 9) return std::nullopt;
    number = number * 10 + static_cast<size_t>(text[at] - '0');
  }
  if (at == kPlaceholder.size() || text.find_first_not_of(" \n", at) != std::string::npos) return std::nullopt;
  return number;
}

// Every placeholder number inside a text.
void numbers_inside(const std::string& text, std::vector<size_t>& numbers) {
  for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + 1)) {
    size_t number = 0;
    size_t digits = 0;
    for (size_t i = at + kPlaceholder.size(); i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9;
         ++i, ++digits) {
      number = number * 10 + static_cast<size_t>(text[i] - '0');
    }
    numbers.push_back(number);
  }
}

// Walks the parsed skeleton: each placeholder must stand once as the
// value of a block map at model/<type>/<object>/<attribute> of a
// time-series attribute. The blocks of placeholders found anywhere else
// (inside another text, at another place, or not at all) are misplaced;
// a collection reached twice (an alias, whose blocks would be read at
// another place too) makes the whole walk fail.
class SkeletonWalk {
 public:
  SkeletonWalk(tarq_lib_system* handle, size_t blocks) : handle_(handle), found_(blocks, false) {}

  std::optional<std::vector<size_t>> Run(const YAML::Node& document) {
    if (!walk_document(document)) return std::nullopt;
    for (size_t i = 0; i < found_.size(); ++i) {
      if (!found_[i]) misplaced_.push_back(i);
    }
    return std::move(misplaced_);
  }

 private:
  bool walk_document(const YAML::Node& document) {
    if (!document.IsMap()) return other(document);
    if (!enter(document)) return false;
    for (const auto& section : document) {
      if (!other(section.first)) return false;
      const bool model = section.first.IsScalar() && section.first.Scalar() == "model";
      if (!(model && section.second.IsMap() ? this->model(section.second) : other(section.second))) return false;
    }
    return true;
  }

  bool model(const YAML::Node& section) {
    if (!enter(section)) return false;
    for (const auto& type : section) {
      if (!other(type.first)) return false;
      const bool objects = type.first.IsScalar() && type.second.IsMap();
      if (!(objects ? this->objects(type.first.Scalar(), type.second) : other(type.second))) return false;
    }
    return true;
  }

  bool objects(const std::string& type, const YAML::Node& map) {
    if (!enter(map)) return false;
    for (const auto& object : map) {
      if (!other(object.first)) return false;
      if (!(object.second.IsMap() ? attributes(type, object.second) : other(object.second))) return false;
    }
    return true;
  }

  bool attributes(const std::string& type, const YAML::Node& map) {
    if (!enter(map)) return false;
    for (const auto& attribute : map) {
      if (!other(attribute.first)) return false;
      const auto number = placeholder_number(attribute.second);
      if (!number || *number >= found_.size()) {
        if (!other(attribute.second)) return false;
        continue;
      }
      if (found_[*number]) return false;
      found_[*number] = true;
      // A flow map holds no block; a tagged scalar is not the quoted
      // placeholder the cut wrote.
      if (map.Style() != YAML::EmitterStyle::Block || attribute.second.Tag() != "!" || !attribute.first.IsScalar() ||
          !is_time_series(type, attribute.first.Scalar())) {
        misplaced_.push_back(*number);
      }
    }
    return true;
  }

  // Any node outside the places of blocks: the blocks of placeholders in
  // its texts are misplaced.
  bool other(const YAML::Node& node) {
    std::vector<YAML::Node> pending;
    const auto take = [&](const YAML::Node& part) {
      if (part.IsScalar()) {
        std::vector<size_t> numbers;
        numbers_inside(part.Scalar(), numbers);
        for (const size_t number : numbers) {
          if (number >= found_.size() || found_[number]) return false;
          found_[number] = true;
          misplaced_.push_back(number);
        }
        return true;
      }
      if (!part.IsMap() && !part.IsSequence()) return true;
      if (!enter(part)) return false;
      pending.push_back(part);
      return true;
    };
    if (!take(node)) return false;
    while (!pending.empty()) {
      const YAML::Node next = pending.back();
      pending.pop_back();
      for (const auto& entry : next) {
        const bool fine = next.IsMap() ? take(entry.first) && take(entry.second) : take(entry);
        if (!fine) return false;
      }
    }
    return true;
  }

  bool enter(const YAML::Node& node) { return seen_.insert(node.Mark().pos).second; }

  bool is_time_series(const std::string& type, const std::string& attribute) const {
    const auto type_index = handle_->FindObjectTypeIndex(type);
    if (!type_index) return false;
    const auto index = handle_->FindAttributeTypeIndex(*type_index, attribute);
    if (!index) return false;
    const char* data_type = TarqGetAttributeDatatype(handle_, static_cast<int>(*index));
    return data_type != nullptr && std::strcmp(data_type, "txy") == 0;
  }

  tarq_lib_system* handle_;
  std::vector<bool> found_;
  std::vector<size_t> misplaced_;
  std::set<int> seen_;
};

std::optional<YAML::Node> parsed_or_nothing(const std::string& text) {
  try {
    return YAML::Load(text);
  } catch (const YAML::Exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<SeriesScan> SeriesScan::Cut(std::string_view text, const std::set<size_t>& left) {
  if (text.find(kPlaceholder) != std::string_view::npos) return std::nullopt;
  SeriesScan scan;
  size_t copied = 0;
  int line_number = 0;
  // Series stand in the model section; blocks of the same form elsewhere
  // (a time resolution) are not cut, so that the cut text is parsed once.
  // The walk of the parsed text is what makes sure of every place.
  bool in_model = false;
  for (size_t at = 0; at < text.size();) {
    const Line line = line_at(text, at);
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (!content.empty() && content.front() != ' ' && content.front() != '#') in_model = content == "model:";
    size_t indent = 0;
    size_t after = 0;
    std::optional<ScannedSeries> block;
    if (in_model && is_attribute_line(content, indent) && line.next > line.end && left.count(line.begin) == 0) {
      block = read_block(text, line.next, indent, line_number + 1, after);
      if (block) block->attribute_line = line.begin;
    }
    if (!block) {
      at = line.next;
      ++line_number;
      continue;
    }
    if (scan.skeleton_.empty()) scan.skeleton_.reserve(text.size() / 8);
    scan.skeleton_.append(text, copied, line.end - copied);
    // A quoted placeholder whose line breaks take the block's lines, so
    // that later lines keep their numbers: yaml-cpp reads through a quoted
    // text faster than through as many empty lines.
    scan.skeleton_ += fmt::format(" \"{:s}{:d}", kPlaceholder, scan.blocks_.size());
    scan.skeleton_.append(block->count, '\n');
    scan.skeleton_.append(block->indent, ' ');
    scan.skeleton_ += '"';
    line_number += 1 + static_cast<int>(block->count);
    scan.blocks_.push_back(std::move(*block));
    // The last entry's line end (if any) is copied with the rest.
    copied = after;
    at = after < text.size() ? after + 1 : after;
  }
  if (scan.blocks_.empty()) return std::nullopt;
  scan.skeleton_.append(text, copied, std::string_view::npos);
  return scan;
}

std::pair<std::string_view, std::string_view> ScannedSeries::Entry(size_t& at) const {
  const Line line = line_at(lines, at);
  std::pair<std::string_view, std::string_view> entry;
  read_entry_line(lines.substr(line.begin, line.end - line.begin), indent, entry);
  at = line.next;
  return entry;
}

std::optional<SeriesScan> SeriesScan::Read(tarq_lib_system* handle, std::string_view text) {
  // Blocks found misplaced stay text in the next round; each round leaves
  // at least one more, and a few rounds cover every layout met in practice.
  constexpr int kRounds = 4;
  std::set<size_t> left;
  for (int round = 0; round < kRounds; ++round) {
    std::optional<SeriesScan> scan = Cut(text, left);
    if (!scan) return std::nullopt;
    std::optional<YAML::Node> skeleton = parsed_or_nothing(scan->skeleton_);
    if (!skeleton) return std::nullopt;
    TARQ_check_handle(handle);
    const auto misplaced = SkeletonWalk(handle, scan->blocks_.size()).Run(*skeleton);
    if (!misplaced) return std::nullopt;
    if (misplaced->empty()) {
      scan->document_ = std::move(*skeleton);
      return scan;
    }
    for (const size_t number : *misplaced) left.insert(scan->blocks_[number].attribute_line);
  }
  return std::nullopt;
}

const ScannedSeries* SeriesScan::Find(const YAML::Node& value) {
  if (open_scan == nullptr) return nullptr;
  const auto number = placeholder_number(value);
  if (!number || *number >= open_scan->blocks_.size()) return nullptr;
  return &open_scan->blocks_[*number];
}

SeriesScan::Open::Open(const SeriesScan* scan) : previous_(open_scan) { open_scan = scan; }

SeriesScan::Open::~Open() { open_scan = previous_; }

}  // namespace TarqYaml
