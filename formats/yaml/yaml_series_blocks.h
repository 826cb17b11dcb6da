// Attribute values written as text blocks beside the yaml-cpp tree. A series
// of a long horizon is thousands of map entries, a day of best-profit curves
// thousands of list items; as yaml-cpp nodes each costs allocations and the
// emitter's checks of every scalar. While a collection is open, a value whose
// scalars are of the few forms the writer produces (numbers, time texts, the
// right-aligned rows of a scenario table) is formatted here, line by line,
// exactly as yaml-cpp writes it in block style (series maps, number lists,
// curves and lists of curves), and the tree holds a placeholder scalar in its
// place; the document text then receives the blocks at the placeholders.
// Whatever this cannot reproduce byte for byte (an unexpected text, a
// placeholder also found in the model's own texts) makes the writer emit the
// whole tree the ordinary way.
#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TarqYaml {

// The text yaml-cpp writes for a string scalar of these forms in block
// context, appended to `out`: a number text ("-2.5", "1e+40", ".nan",
// ".inf"), a time text ("2024-01-01 00:00:00", "... 00:00:00.250") plain; a
// text of printable ASCII without quotes or backslashes that starts with a
// blank in double quotes. False, with `out` unchanged, for any other text.
bool AppendSeriesScalar(std::string_view text, std::string& out);

// The reverse: the scalar text of a written form AppendSeriesScalar
// produces (a plain number or time text, or a double-quoted text of that
// kind), or nothing for any other form.
std::optional<std::string_view> ReadSeriesScalar(std::string_view written);

// Appends the block line of a series map entry, "key: value" and its line
// end, as yaml-cpp writes the entry; false when the key or the value is of
// a form AppendSeriesScalar refuses (`block` then holds part of the line).
bool AppendSeriesLine(std::string_view key, std::string_view value, std::string& block);

// Block lines of lists and maps, as yaml-cpp writes them in block style,
// indented by `indent` blanks within the block (the splice adds the
// attribute's own indentation). Each is false when a text is of a form
// AppendSeriesScalar refuses.
// "- <text>": a list item.
bool AppendListItem(size_t indent, std::string_view text, std::string& block);
// "<key>: <text>" of a map, or "- <key>: <text>" when it opens a map that
// is a list item (`item`); "<key>:" alone for an empty text, the key of a
// collection whose lines follow two blanks deeper. `written_key` is the key
// as WrittenKey gives it.
bool AppendMapEntry(size_t indent, bool item, std::string_view written_key, std::string_view text,
                    std::string& block);
// The text yaml-cpp writes for a map key (plain, or quoted where a plain
// word would read as another kind of value), asked of yaml-cpp itself.
std::string WrittenKey(std::string_view key);

class SeriesBlocks {
 public:
  // Opens a collection for the documents built on this thread until the
  // object is destroyed (collections do not nest: an inner one is ignored).
  SeriesBlocks();
  ~SeriesBlocks();
  SeriesBlocks(const SeriesBlocks&) = delete;
  SeriesBlocks& operator=(const SeriesBlocks&) = delete;

  // The open collection of this thread, or null.
  static SeriesBlocks* Open();

  // Takes the entries of a series map as a block and sets the map to its
  // placeholder; false (nothing taken) when an entry has a text of another
  // form or there are no entries.
  bool Take(const std::vector<std::pair<std::string, std::string>>& entries, YAML::Node map);
  // Takes a block of lines AppendSeriesLine wrote, not empty, and sets the
  // map to its placeholder.
  void TakeBlock(std::string block, YAML::Node map);

  // The document text with every block in place of its placeholder, or
  // nothing when the placeholders are not found exactly once each as the
  // value of a block-map key. The blocks are given up as they are placed:
  // a collection splices once.
  std::optional<std::string> Splice(const std::string& skeleton);
  // The same text handed piece by piece to `write` (a file's writer), so
  // that it is never held whole beside the blocks; false, with nothing
  // written, where Splice gives nothing.
  bool SpliceTo(const std::string& skeleton, const std::function<void(std::string_view)>& write);

 private:
  struct Block {
    std::string lines;  // "key: value" lines, each ended by '\n'
    size_t line_count;
  };
  // A placeholder found in the skeleton: it spans [at, end), stands for
  // block `number`, and is the value of a key at `key_column`.
  struct Place {
    size_t at;
    size_t end;
    size_t number;
    size_t key_column;
  };
  // Every placeholder of the skeleton in text order, or nothing when one is
  // not where a block can go or a block is not placed exactly once.
  std::optional<std::vector<Place>> Places(const std::string& skeleton) const;

  std::vector<Block> blocks_;
  bool owner_ = false;
};

}  // namespace TarqYaml
