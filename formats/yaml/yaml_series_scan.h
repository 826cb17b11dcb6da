// Time-series blocks read straight from the document text. A long series is
// thousands of map entries, and yaml-cpp's node tree costs allocations and
// checks for every one of them. Before the document is parsed, every block
// of the exact form the writer produces is cut out of the text:
//
//   <k blanks><attribute>:
//   <j > k blanks><time or quoted header>: <number or quoted row>
//   ...
//
// followed by the end of the text or by a line that is not more indented
// than the attribute (blank lines between allowed). The attribute receives
// a quoted placeholder as its value, whose text runs over the block's lines
// (then empty), so that yaml-cpp's line and column of everything else stay
// as they were. The block's entries are read from the text by the series reader when
// it meets the placeholder.
//
// Whatever is not certain is left to yaml-cpp: a block with a comment, an
// anchor, a tag, another quoting or line end, keys out of order (a key
// written twice), a text that already holds the placeholder word; and the
// whole document when its cut text does not parse, or a placeholder does not
// stand exactly once as the value of a block map at
// model/<type>/<object>/<attribute> of a time-series attribute.
#pragma once

#include <yaml-cpp/yaml.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class tarq_lib_system;

namespace TarqYaml {

// One block as written: its entry lines, each "<indent blanks><key>:
// <value>" with a line end after all but maybe the last; the line and
// column (counted from 0, as yaml-cpp counts) of the first entry's value.
struct ScannedSeries {
  std::string_view lines;  // a view into the document text
  size_t indent = 0;
  size_t count = 0;
  int first_value_line = 0;
  int first_value_column = 0;
  size_t attribute_line = 0;  // where the attribute's line starts in the text

  // The key and value texts of the entry whose line starts at `at` in
  // `lines`; moves `at` to the next line.
  std::pair<std::string_view, std::string_view> Entry(size_t& at) const;
};

class SeriesScan {
 public:
  // The text with its blocks cut out, those whose attribute lines start at
  // the offsets `left` kept as text; nothing when no block was cut or the
  // text holds the placeholder word. The text must outlive the scan.
  static std::optional<SeriesScan> Cut(std::string_view text, const std::set<size_t>& left = {});

  // The scan whose parsed skeleton the loader reads, each placeholder in it
  // standing exactly once where the loader reads the value of a time-series
  // attribute of the handle's object types: blocks cut anywhere else are
  // kept as text and the text cut again. Nothing when no block is left, the
  // cut text does not parse, or a collection is reached twice (an alias,
  // whose blocks would be read at another place too). Checks the handle
  // once a cut text has parsed.
  static std::optional<SeriesScan> Read(tarq_lib_system* handle, std::string_view text);

  const std::string& Skeleton() const { return skeleton_; }
  const YAML::Node& Document() const { return document_; }

  // The block a placeholder value stands for, while a scan is open on this
  // thread; null for any other node.
  static const ScannedSeries* Find(const YAML::Node& value);

  // Opens the scan for the documents loading on this thread until the
  // object is destroyed; a document loaded meanwhile (its commands may read
  // another) opens its own and gives this one back when it is done.
  class Open {
   public:
    explicit Open(const SeriesScan* scan);
    ~Open();
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;

   private:
    const SeriesScan* previous_;
  };

 private:
  std::string skeleton_;
  std::vector<ScannedSeries> blocks_;
  YAML::Node document_;
};

}  // namespace TarqYaml
