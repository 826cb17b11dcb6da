/*
 * Turns a typed command line into a command code, options, values and object words, using command
 * definitions loaded from a file or a text. Loading appends records to linked lists of commands
 * and parameters, then works out how short an option may be typed. cd_decode normalises the line,
 * splits it into tokens, finds the command and stamps the parameters that were set; the query
 * functions answer from that result. Everything lives in one process-wide state, so definitions
 * must be loaded before decoding, and results must be copied before the next decode replaces them.
 */
#include "commands/command_decoder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/string_utils.h"

extern "C" {
// Head of the chain through the commands of all loaded blocks, in loading order. That order
// matters: without the uniqueness mode the first matching command wins.
cd_com* _comlist = nullptr;
// The command of the last decode, null when that decode found none. The query functions start from
// it and answer 0 or null without it.
cd_com* _current_com = nullptr;
cd_par* _current_pl = nullptr;
const char* _cd_comfile_ident = "/* HKW cd_file v1.0 */";
}

namespace {

// cd_error selects errors by a bitwise AND of these values with a mask, so their bits matter: mask
// 1 selects 899 but not 898.
constexpr int kNotUnique = 898;
constexpr int kNotFound = 899;
constexpr int kUnknownParameter = 900;
constexpr int kMoreItems = 901;
constexpr int kTooLongValueList = 1926;
constexpr int kThirdWord = 1927;
constexpr int kNoCommand = 1928;
constexpr int kFileError = 3968;
constexpr int kMemoryError = 3969;

constexpr size_t kErrorListSize = 10;
constexpr size_t kErrorTextLength = 40;
// The value list holds this many characters (its terminator aside).
constexpr size_t kValueListLength = 255;

struct DecoderError {
  int code;
  std::string text;
};

// The records of one definition file, sized by its first pass.
struct DefinitionBlock {
  // The records point at one another by address, so these vectors must not reallocate once filling
  // starts. load_records reserves their full size first; moving the block's unique_ptr later
  // leaves the records where they are.
  std::vector<cd_com> commands;
  std::vector<cd_word> words;
  std::vector<cd_par> parameters;
};

inline constexpr size_t kNoWord = static_cast<size_t>(-1);

// An option as typed, before and after matching. The value "1" stays when nothing is written after
// the option name or after its '=', and has_value tells that default from a written "1".
struct TypedOption {
  std::string name;
  std::string value = "1";
  // A value was written after '='.
  bool has_value = false;
  // The word written right after the option (its index among the words),
  // kNoWord when another option or nothing follows.
  size_t next_word = kNoWord;
  // The code of the first parameter the option set; -1 for none.
  int code = -1;
  // The following word was taken as the option's value.
  bool took_next_word = false;
};

// Everything that outlives a single call. Parameters and callers hold raw pointers into words,
// options and value_items, so these vectors may change only when a new decode replaces them and
// the old values have been forgotten.
struct DecoderState {
  std::vector<std::unique_ptr<DefinitionBlock>> blocks;
  cd_com* last_command = nullptr;
  bool unique = false;
  int32_t counter = 0;
  bool have_line = false;
  // The tokens of the last successful decode; parameter values and the
  // words of cd_q_object point into them.
  std::vector<std::string> words;
  std::vector<TypedOption> options;
  // Words taken as the values of options: cd_q_object passes over them.
  std::vector<bool> word_bound;
  // The typed options of the last decode that no parameter took, in order.
  std::vector<std::string> unknown_options;
  std::vector<std::string> value_items;
  size_t object_position = 0;
  std::vector<DecoderError> errors;
  std::string error_text;
};

DecoderState& state() {
  static DecoderState decoder;
  return decoder;
}

void record_error(int code, std::string_view text) { _cd_set_error(0, code, std::string(text).c_str()); }

// Frees the records and clears the pointers to them together. A last_command left behind would
// make the next load link its first command to freed memory, and a _current_com left behind would
// let the queries read it.
void forget_definitions() {
  DecoderState& decoder = state();
  decoder.blocks.clear();
  decoder.last_command = nullptr;
  _comlist = nullptr;
  _current_com = nullptr;
}

bool contains(const std::string& line, std::string_view text) { return line.find(text) != std::string::npos; }

// The lines of a definition file, each whole: a record is never split into
// pieces that could read as records of their own.
std::vector<std::string> read_lines(std::FILE* file) {
  // fgets delivers at most 255 characters at a time, so a line of 600 arrives in three pieces and
  // is joined until its newline is seen. A last line without a newline is kept too.
  std::vector<std::string> lines;
  std::string line;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') lines.push_back(std::exchange(line, std::string()));
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The same lines of a definition text held in memory.
std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t line_end = text.find('\n');
    const std::size_t length = line_end == std::string_view::npos ? text.size() : line_end + 1;
    lines.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// Judges by the first character alone: '1' to '4' give the type, anything else, a leading blank
// included, gives 0 and the line is ignored.
int record_type(const std::string& line) {
  if (line.empty()) return 0;
  const char first = line[0];
  return first >= '1' && first <= '4' ? first - '0' : 0;
}

void copy_name(char (&target)[CD_NAME_SIZE], const char* source) {
  std::snprintf(target, CD_NAME_SIZE, "%s", source);
}

// The records read words with "%63s".
static_assert(CD_NAME_SIZE == 64);

// The word of a type-2 or type-3 record (its second field).
std::string_view record_word(std::string_view line) {
  // Skips the type field and the blanks after it, then cuts at the next blank: "2 SHOW 5" gives
  // "SHOW". A record with nothing after its type gives an empty word, which passes the length
  // test.
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t type_end = line.find_first_of(kBlanks);
  if (type_end == std::string_view::npos) return {};
  const std::size_t start = line.find_first_not_of(kBlanks, type_end);
  if (start == std::string_view::npos) return {};
  const std::size_t end = line.find_first_of(kBlanks, start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// A word the records cannot hold whole would be cut, and its command (or
// option) could not be typed: the file is refused before anything loads.
bool words_fit(const std::vector<std::string>& lines, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    const int type = record_type(lines[i]);
    if (type != 2 && type != 3) continue;
    const std::string_view word = record_word(lines[i]);
    // A word may have at most 63 characters, which leaves room for the terminator in the 64 of a
    // name.
    if (word.size() < CD_NAME_SIZE) continue;
    record_error(kFileError, "Too long word " + std::string(word));
    return false;
  }
  return true;
}

// Appends the records of lines [first, end) as one block: the counts of the
// first pass size the block, the second pass fills and links it.
int load_records(const std::vector<std::string>& lines, size_t first, size_t end) {
  DecoderState& decoder = state();
  size_t commands = 0, words = 0, parameters = 0;
  for (size_t i = first; i < end; ++i) {
    switch (record_type(lines[i])) {
      case 1: ++commands; break;
      case 2: ++words; break;
      case 3: ++parameters; break;
      default: break;
    }
  }
  // A text without commands is no error: nothing is appended and the caller sees success.
  if (commands == 0) return 0;
  // Checked before the first record is linked, so a refused file leaves the command chain as it
  // was.
  if (!words_fit(lines, first, end)) return kFileError;
  std::unique_ptr<DefinitionBlock> block;
  try {
    block = std::make_unique<DefinitionBlock>();
    // Reserving the counted sizes keeps the addresses taken below valid, because emplace_back
    // within the capacity does not move elements.
    block->commands.reserve(commands);
    block->words.reserve(words);
    block->parameters.reserve(parameters);
  } catch (const std::bad_alloc&) {
    record_error(kMemoryError, "malloc failed");
    return kMemoryError;
  }
  cd_com* current = nullptr;
  cd_par* last_parameter = nullptr;
  for (size_t i = first; i < end; ++i) {
    const char* line = lines[i].c_str();
    const int type = record_type(lines[i]);
    // Word, parameter and number records belong to the latest command record; those standing
    // before the first command have no owner and are passed over.
    if (type == 0 || (type != 1 && current == nullptr)) continue;
    int a = 0, b = 0;
    char name[CD_NAME_SIZE] = {};
    if (type == 1) {
      if (block->commands.size() == block->commands.capacity()) {
        record_error(kMemoryError, "Internal malloc failed");
        return kMemoryError;
      }
      std::sscanf(line, "%*d %d %d", &a, &b);
      cd_com& command = block->commands.emplace_back();
      command = cd_com{0, a, b, 1, nullptr, nullptr, nullptr, nullptr, decoder.last_command};
      // last_command survives from earlier loads, so the commands of a further file continue the
      // same chain rather than starting a new one.
      if (decoder.last_command != nullptr) decoder.last_command->next = &command;
      if (_comlist == nullptr) _comlist = &command;
      decoder.last_command = current = &command;
      // Makes the next parameter record start the list of this command instead of extending that
      // of the previous one.
      last_parameter = nullptr;
    } else if (type == 2) {
      // A third word is reported and dropped, but loading goes on and can still return 0; the
      // caller learns of it through cd_error.
      if (current->word2 != nullptr) {
        record_error(kThirdWord, "Not more than two command words, ignore this");
        continue;
      }
      std::sscanf(line, "%*d %63s %d", name, &a);
      cd_word& word = block->words.emplace_back();
      copy_name(word.text, name);
      word.number = a;
      (current->word1 == nullptr ? current->word1 : current->word2) = &word;
    } else if (type == 3) {
      std::sscanf(line, "%*d %63s %d %d", name, &a, &b);
      cd_par& parameter = block->parameters.emplace_back();
      parameter = cd_par{0, {}, a, b, 1, nullptr, nullptr};
      copy_name(parameter.name, name);
      (last_parameter == nullptr ? current->first_par : last_parameter->next) = &parameter;
      last_parameter = &parameter;
    } else {
      std::sscanf(line, "%*d %d", &a);
      current->number2 = a;
    }
  }
  // The state takes ownership here; the links in _comlist rely on the block staying alive until
  // forget_definitions.
  decoder.blocks.push_back(std::move(block));
  return 0;
}

// Loads the records of definition lines: the header form's records stand
// between "#if 0" and "#endif" after the identification line, the
// command-list form's from the first line on.
int load_definition_lines(const std::vector<std::string>& lines, bool list_form) {
  size_t first = 0;
  // In the header form the first line must carry the identification text. With "#if 0" on line
  // index 1 the records start at index 2. Without any "#if 0", first ends up beyond the last line
  // and the return below reports success with nothing loaded.
  if (!list_form) {
    if (lines.empty() || !contains(lines[0], _cd_comfile_ident)) {
      record_error(kFileError, "Wrong file type");
      return kFileError;
    }
    while (first < lines.size() && !contains(lines[first], "#if 0")) ++first;
    ++first;
  }
  size_t end = first;
  while (end < lines.size() && !contains(lines[end], "#endif")) ++end;
  return first < lines.size() ? load_records(lines, first, end) : 0;
}

size_t common_beginning(const char* a, const char* b) {
  size_t n = 0;
  while (a[n] != '\0' && a[n] == b[n]) ++n;
  return n;
}

// Sets the shortest accepted spelling of a parameter to the longest beginning it shares with
// another parameter of the same command, at least 1. FILE beside FORMAT shares "F", so one letter
// is enough; FILE beside FILTER shares "FIL", so three are needed. A spelling of just the shared
// part still fits both names.
void compute_minimum_lengths() {
  for (cd_com* command = _comlist; command != nullptr; command = command->next) {
    for (cd_par* p = command->first_par; p != nullptr; p = p->next) {
      size_t longest = 0;
      for (cd_par* q = command->first_par; q != nullptr; q = q->next) {
        if (q != p) longest = std::max(longest, common_beginning(p->name, q->name));
      }
      p->min_length = static_cast<int32_t>(std::max<size_t>(1, longest));
    }
  }
}

// ---- Decoding ----

// Whether a '/' typed right after the text so far belongs to the token it
// follows: inside a word ("out/result.yaml") or an option value
// ("/file=out/result.yaml") it is part of a path; after a blank, another '/'
// or an option name it starts an option ("/up/all").
bool slash_inside_token(const std::string& compact) {
  const size_t blank = compact.rfind(' ');
  const std::string_view token = std::string_view(compact).substr(blank == std::string::npos ? 0 : blank + 1);
  // Directly after a blank the token is empty, so the slash starts an option. For "/up" the front
  // is '/' and there is no '=', so a second slash starts another option, while "out" or
  // "/file=out" continues as a path.
  if (token.empty() || token.back() == '=' || token.back() == '/') return false;
  return token.front() != '/' || token.find('=') != std::string_view::npos;
}

// Tabs become blanks, runs of blanks one blank, leading and trailing blanks
// and carets go, and blanks next to '=' and '/' are dropped, all outside
// double quotes. A '/' inside a word or an option value is escaped, so that
// a file name keeps its folders instead of turning into options.
std::string normalise_line(std::string_view line) {
  // Worked example: `set  /file = out/a.txt` becomes `set /file = out\/a.txt` in the first pass
  // and `set/file=out\/a.txt` in the second. The escape marks the path slash for the Tokenizer,
  // which takes an unescaped '/' as the start of an option.
  std::string compact;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // A backslash carries the next character through untouched, so an escaped quote does not
    // switch quoting and an escaped blank is not merged.
    if (c == '\\' && i + 1 < line.size()) {
      compact += c;
      compact += line[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted) {
      if (c == '\t') c = ' ';
      if (c == '^') continue;
      if (c == ' ' && (compact.empty() || compact.back() == ' ')) continue;
      if (c == '/' && slash_inside_token(compact)) compact += '\\';
    }
    compact += c;
  }
  if (!compact.empty() && compact.back() == ' ' && !quoted) compact.pop_back();
  // A second pass is needed because dropping a blank depends on the character after it. Runs are
  // already single blanks here, so looking one character ahead is enough.
  std::string result;
  quoted = false;
  for (size_t i = 0; i < compact.size(); ++i) {
    const char c = compact[i];
    if (c == '\\' && i + 1 < compact.size()) {
      result += c;
      result += compact[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted && c == ' ') {
      const bool before_sign = i + 1 < compact.size() && (compact[i + 1] == '=' || compact[i + 1] == '/');
      const bool after_sign = !result.empty() && (result.back() == '=' || result.back() == '/');
      if (before_sign || after_sign) continue;
    }
    result += c;
  }
  return result;
}

// The split line. quoted runs parallel to words and marks those in which a double quote opened;
// the value list is kept as raw text until the command is known.
struct Tokens {
  std::vector<std::string> words;
  std::vector<bool> quoted;
  std::vector<TypedOption> options;
  std::string value_list;
  bool has_value_list = false;
};

enum class Target { kWord, kOptionName, kOptionValue };

// Splits a normalised line in one pass, with separators moving the word or option counter and
// other characters going to the current slot. For "a/b=c d", 'a' fills word 0, '/' ends it and
// opens option 0 named "b", '=' directs "c" to its value, and the blank closes the option so that
// "d" becomes word 1 and is noted as the word following option 0. An instance carries its counters
// along, so it serves for a single run.
class Tokenizer {
 public:
  Tokens run(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      // The backslash is kept with its character, so an escaped separator is stored as text;
      // remove_escapes deals with the backslashes after the split.
      if (c == '\\') {
        append(c);
        if (i + 1 < line.size()) append(line[++i]);
      } else if (quoted_) {
        if (c == '"') quoted_ = false;
        else append(c);
      } else if (c == '"') {
        quoted_ = true;
        slot_word_quoted();
      } else if (c == ' ') {
        // Read before advance(), which moves option_count_ on: this is the index of the option the
        // blank ends, or kNoWord when it ends a word.
        const size_t ended = counting_options_ ? option_count_ : kNoWord;
        advance();
        counting_options_ = false;
        target_ = Target::kWord;
        after_option_ = ended;
      } else if (c == '/') {
        advance();
        counting_options_ = true;
        target_ = Target::kOptionName;
        after_option_ = kNoWord;
      } else if (c == '=') {
        // The counter stays: a value after a word, not an option, is dropped.
        target_ = Target::kOptionValue;
        value_started_ = false;
      } else if (c == '(' && line.find(')', i + 1) != std::string::npos) {
        const size_t close = line.find(')', i + 1);
        tokens_.value_list = line.substr(i + 1, close - i - 1);
        tokens_.has_value_list = true;
        skip_next_advance_ = true;
        i = close;
      } else if (c == ')') {
        // ends the token; the next character starts or continues one
      } else {
        append(c);
      }
    }
    // The end of the line closes the last token as a separator would. The resizes then bring the
    // vectors to the counted lengths.
    advance();
    tokens_.words.resize(word_count_);
    tokens_.quoted.resize(word_count_);
    tokens_.options.resize(option_count_);
    return tokens_;
  }

 private:
  void append(char c) {
    switch (target_) {
      case Target::kWord:
        grow_words();
        note_word_after_option();
        tokens_.words[word_count_] += c;
        break;
      case Target::kOptionName:
        grow_options();
        tokens_.options[option_count_].name += c;
        break;
      case Target::kOptionValue:
        grow_options();
        // The default "1" is cleared at the first value character, not at '=', so "/b=" keeps the
        // value "1" and has_value stays false.
        if (!value_started_) tokens_.options[option_count_].value.clear();
        value_started_ = true;
        tokens_.options[option_count_].has_value = true;
        tokens_.options[option_count_].value += c;
        break;
    }
  }
  void slot_word_quoted() {
    if (target_ != Target::kWord) return;
    grow_words();
    note_word_after_option();
    // Marks the slot even when nothing stands between the quotes, so "" after a blank still makes
    // an empty word.
    tokens_.quoted[word_count_] = true;
  }
  // A word that starts right after an option (only a blank between them).
  void note_word_after_option() {
    // Acts on the first character of a word only; a word that already has text was noted before.
    if (after_option_ == kNoWord || !tokens_.words[word_count_].empty()) return;
    grow_options_to(after_option_);
    tokens_.options[after_option_].next_word = word_count_;
    after_option_ = kNoWord;
  }
  void grow_options_to(size_t index) {
    if (tokens_.options.size() <= index) tokens_.options.resize(index + 1);
  }
  void grow_words() {
    if (tokens_.words.size() <= word_count_) {
      tokens_.words.resize(word_count_ + 1);
      tokens_.quoted.resize(word_count_ + 1);
    }
  }
  void grow_options() {
    if (tokens_.options.size() <= option_count_) tokens_.options.resize(option_count_ + 1);
  }
  // A separator advances the counter chosen by the last blank or slash.
  void advance() {
    if (skip_next_advance_) {
      skip_next_advance_ = false;
      return;
    }
    if (counting_options_) {
      ++option_count_;
    } else {
      ++word_count_;
    }
  }

  Tokens tokens_;
  Target target_ = Target::kWord;
  bool quoted_ = false;
  bool value_started_ = false;
  bool skip_next_advance_ = false;
  bool counting_options_ = false;
  size_t word_count_ = 0;
  size_t option_count_ = 0;
  size_t after_option_ = kNoWord;
};

// Drops a backslash and keeps the character after it, so `out\/a` gives `out/a` and a doubled
// backslash gives one. A backslash at the very end has nothing to escape and stays.
std::string without_escapes(const std::string& token) {
  if (token.size() < 2) return token;
  std::string result;
  for (size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '\\' && i + 1 < token.size()) ++i;
    result += token[i];
  }
  return result;
}

void remove_escapes(Tokens& tokens) {
  for (size_t i = 0; i < tokens.words.size() && !tokens.quoted[i]; ++i) tokens.words[i] = without_escapes(tokens.words[i]);
  for (TypedOption& option : tokens.options) option.value = without_escapes(option.value);
}

// True when the typed text is a beginning of the defined name. An empty typed text fits any name,
// so callers that must refuse it test the length first. The comparison is case-sensitive; callers
// pass the typed text in upper case.
bool begins(const char* defined, const std::string& typed) {
  return std::strncmp(defined, typed.c_str(), typed.size()) == 0;
}

bool command_matches(const cd_com& command, const std::string& first, const std::string* second) {
  if (command.word1 == nullptr || !begins(command.word1->text, first)) return false;
  // A definition with one word accepts any second typed word, which is then an object. A
  // definition with two words also accepts the first word typed alone.
  return command.word2 == nullptr || second == nullptr || begins(command.word2->text, *second);
}

// The command of the typed words by the uniqueness mode, or the failure code.
int find_command(const Tokens& tokens, cd_com*& found) {
  found = nullptr;
  if (tokens.words.empty()) {
    record_error(kNotFound, "Command not found");
    return kNotFound;
  }
  const std::string first = upper_case(tokens.words[0]);
  const std::string second = tokens.words.size() > 1 ? upper_case(tokens.words[1]) : std::string();
  const std::string* typed_second = tokens.words.size() > 1 ? &second : nullptr;
  for (cd_com* command = _comlist; command != nullptr; command = command->next) {
    if (!command_matches(*command, first, typed_second)) continue;
    if (found == nullptr) {
      found = command;
      // Without the uniqueness mode the search ends at the first match. With it the whole chain is
      // searched, and a second match turns the result into a failure.
      if (!state().unique) break;
    } else {
      record_error(kNotUnique, "Not unique command ");
      found = nullptr;
      return kNotUnique;
    }
  }
  if (found == nullptr) {
    record_error(kNotFound, "Command not found");
    return kNotFound;
  }
  return 0;
}

void assign_value_list(cd_com& command, std::string list, int32_t counter) {
  if (list.size() > kValueListLength) {
    record_error(kTooLongValueList, "Too long value list");
    list.resize(kValueListLength);
  }
  std::vector<std::string>& items = state().value_items;
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = std::min(list.find_first_of(" ,", start), list.size());
    // Neighbouring separators produce no empty items: "a, b,,c" gives a, b and c. A value
    // therefore cannot be skipped by leaving its place blank.
    if (end > start) items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  size_t next = 0;
  // Pointers into the items are taken only now that the list is complete, since a growing vector
  // would move the strings. The items go in definition order to the parameters that carry a value;
  // those of kind 1 are switches and are passed over.
  for (cd_par* p = command.first_par; p != nullptr && next < items.size(); p = p->next) {
    if (p->kind == 1) continue;
    p->value = items[next++].data();
    p->stamp = counter;
  }
  if (next < items.size()) record_error(kMoreItems, "There is more items in value list");
}

// The parameter a typed option name selects: the first whose name it begins,
// with at least the parameter's minimum typed length; null for none.
const cd_par* selected_parameter(const cd_com& command, const std::string& typed) {
  // The minimum length is at least 1 after loading, so an empty option name selects nothing. If a
  // typed name fits several parameters, the first in definition order is returned.
  for (const cd_par* p = command.first_par; p != nullptr; p = p->next) {
    if (typed.size() >= static_cast<size_t>(p->min_length) && begins(p->name, typed)) return p;
  }
  return nullptr;
}
bool names_a_parameter(const cd_com& command, const std::string& typed) {
  return selected_parameter(command, typed) != nullptr;
}
int code_of_parameter(const cd_com& command, const std::string& typed) {
  const cd_par* p = selected_parameter(command, typed);
  return p == nullptr ? -1 : p->code;
}

// Values of earlier decodes point into tokens that are about to go.
void forget_values() {
  for (cd_com* command = _comlist; command != nullptr; command = command->next) {
    for (cd_par* p = command->first_par; p != nullptr; p = p->next) p->value = nullptr;
  }
}

// Clears the error list, sets the uniqueness mode, loads definitions by
// `read` and computes the minimum typed length of every parameter.
template <typename Read>
int initialise(int unique, Read read) {
  // Definitions already loaded stay, so a further call adds to them unless the reader drops them
  // itself. Clearing have_line makes the object and option value queries answer null until the
  // next decode.
  _cd_set_error(1, 0, nullptr);
  DecoderState& decoder = state();
  decoder.unique = unique != 0;
  decoder.have_line = false;
  const int result = read();
  if (result == 0) compute_minimum_lengths();
  return result;
}

}  // namespace

extern "C" {

// Mode 1 empties the list; any other mode appends. After ten entries further errors are dropped,
// so the earliest survive. Texts are cut at 40 characters: "Not more than two command words,
// ignore this" loses its last word.
void _cd_set_error(int mode, int code, const char* text) {
  std::vector<DecoderError>& errors = state().errors;
  if (mode == 1) {
    errors.clear();
    return;
  }
  if (errors.size() >= kErrorListSize) return;
  const std::string_view full(text == nullptr ? "" : text);
  errors.push_back(DecoderError{code, std::string(full.substr(0, kErrorTextLength))});
}

void _cd_upword(char* text) {
  if (text == nullptr) return;
  // The cast to unsigned char is required, because toupper is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (; *text != '\0'; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// Returns null when a name or mode is missing, when findfile gives no path or when the open fails.
// The caller owns the stream and must close it.
FILE* fpopen(const char* name, const char* mode, const char* variable) {
  if (name == nullptr || mode == nullptr) return nullptr;
  std::string folder_list;
  if (variable != nullptr && *variable != '\0') folder_list = std::string("$") + variable;
  const char* path = findfile(name, folder_list.empty() ? nullptr : folder_list.c_str());
  return path == nullptr ? nullptr : std::fopen(path, mode);
}

int _cd_read_db(const char* file_name) {
  const std::string_view name(file_name == nullptr ? "" : file_name);
  const size_t cmd = name.find(".cmd");
  const bool list_form = cmd != std::string_view::npos && cmd + 4 == name.size();
  std::FILE* file = nullptr;
  if (list_form) {
    // The command-list form replaces the definitions, while the header form adds to them. They are
    // dropped before the open, so a list file that cannot be opened leaves none loaded.
    forget_definitions();
    file = std::fopen(std::string(name).c_str(), "r");
  } else {
    // TARQ_BINARY_PATH takes precedence when both variables are set. With neither, findfile gets a
    // null folder list.
    const char* variable = std::getenv("TARQ_BINARY_PATH") != nullptr ? "TARQ_BINARY_PATH"
                           : std::getenv("HKW_COMMAND_PATH") != nullptr ? "HKW_COMMAND_PATH"
                                                                        : nullptr;
    file = fpopen(std::string(name).c_str(), "r", variable);
  }
  if (file == nullptr) {
    record_error(kFileError, "CD: cannot open file " + std::string(name));
    return kFileError;
  }
  std::vector<std::string> lines;
  try {
    lines = read_lines(file);
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    record_error(kMemoryError, "malloc failed");
    return kMemoryError;
  }
  std::fclose(file);
  return load_definition_lines(lines, list_form);
}

int _cd_read_db_text(const char* text) {
  std::vector<std::string> lines;
  try {
    lines = text_lines(text == nullptr ? "" : text);
  } catch (const std::bad_alloc&) {
    record_error(kMemoryError, "malloc failed");
    return kMemoryError;
  }
  return load_definition_lines(lines, false);
}


int cd_init(const char* name, const char* /*unused*/, int unique) {
  // The appended ".h" means that this entry reads the header form.
  const std::string file_name = std::string(name == nullptr ? "" : name) + ".h";
  return initialise(unique, [&] { return _cd_read_db(file_name.c_str()); });
}

int cd_init_text(const char* text, int unique) {
  return initialise(unique, [&] { return _cd_read_db_text(text); });
}

int cd_definitions_loaded(void) { return _comlist != nullptr ? 1 : 0; }

// Decodes one line and returns 0 or the failure code. A line without content, or a failed
// allocation while splitting it, returns before the stored result is touched, so the queries still
// answer for the previous line. When no command fits, the result is replaced and _current_com
// becomes null. Unknown options do not change the return value of 0; they are found through
// cd_error or TARQ_cd_unknown_option.
int cd_decode(const char* line) {
  _cd_set_error(1, 0, nullptr);
  if (line == nullptr || *line == '\0') {
    record_error(kNoCommand, "No valid command string");
    return kNoCommand;
  }
  DecoderState& decoder = state();
  Tokens tokens;
  try {
    const std::string normal = normalise_line(line);
    if (normal.empty()) {
      record_error(kNoCommand, "No valid command string");
      return kNoCommand;
    }
    tokens = Tokenizer().run(normal);
    remove_escapes(tokens);
  } catch (const std::bad_alloc&) {
    record_error(kMemoryError, "Cannot allocate memory");
    return kMemoryError;
  }
  cd_com* command = nullptr;
  const int found = find_command(tokens, command);
  // Needed even when no command was found, as the tokens are replaced in that case too and older
  // parameter values would point into freed strings.
  forget_values();
  decoder.have_line = true;
  decoder.words = std::move(tokens.words);
  decoder.options = std::move(tokens.options);
  decoder.word_bound.assign(decoder.words.size(), false);
  decoder.unknown_options.clear();
  decoder.value_items.clear();
  _current_com = command;
  if (found != 0) return found;

  // A parameter counts as set when its stamp equals that of its command. Raising the counter thus
  // unsets what earlier lines set, with no pass over the parameters.
  command->stamp = ++decoder.counter;
  // Objects start after the command words: index 2 for a two-word command, 1 otherwise.
  decoder.object_position = command->word2 != nullptr ? 2 : 1;
  // The list is assigned before the options, so an option naming the same parameter overrides the
  // list item.
  if (tokens.has_value_list) assign_value_list(*command, tokens.value_list, decoder.counter);
  if (decoder.options.empty()) return 0;
  // A command without parameters ignores its typed options without
  // recording an error.
  if (command->first_par == nullptr) {
    for (const TypedOption& option : decoder.options) decoder.unknown_options.push_back(option.name);
    return 0;
  }

  std::vector<bool> used(decoder.options.size(), false);
  // Parameters look for options, not the other way round. One short name may therefore set several
  // parameters, while the option's code stays that of the first. The break gives a parameter its
  // first fitting option, so in "/n=1 /n=2" the value is "1" and the second option remains unused.
  for (cd_par* p = command->first_par; p != nullptr; p = p->next) {
    for (size_t i = 0; i < decoder.options.size(); ++i) {
      const std::string name = upper_case(decoder.options[i].name);
      if (name.size() < static_cast<size_t>(p->min_length) || !begins(p->name, name)) continue;
      p->stamp = decoder.counter;
      p->value = decoder.options[i].value.data();
      if (!used[i]) decoder.options[i].code = p->code;
      used[i] = true;
      break;
    }
  }
  std::string unknown = "Unknown parameter :";
  bool any_unknown = false;
  for (size_t i = 0; i < decoder.options.size(); ++i) {
    if (used[i]) continue;
    unknown += " " + decoder.options[i].name;
    any_unknown = true;
    // An option typed twice ("/on /on") sets its parameter once; the repeat
    // is no unknown option.
    const std::string name = upper_case(decoder.options[i].name);
    if (!names_a_parameter(*command, name)) decoder.unknown_options.push_back(decoder.options[i].name);
    else decoder.options[i].code = code_of_parameter(*command, name);
  }
  if (any_unknown) record_error(kUnknownParameter, unknown);
  return 0;
}

// 0 stands for no current command, after a decode that found none or after the definitions were
// dropped.
int cd_q_cmnd(void) { return _current_com != nullptr ? _current_com->code : 0; }

int cd_q_option(int code) {
  if (_current_com == nullptr) return 0;
  for (cd_par* p = _current_com->first_par; p != nullptr; p = p->next) {
    // Only switches (kind 1) are answered here; parameters that carry a value are read through
    // cd_set_string and cd_set_string_n.
    if (p->kind == 1 && p->code == code && p->stamp == _current_com->stamp) return 1;
  }
  return 0;
}

namespace {
const cd_par* set_value_parameter(int code) {
  if (_current_com == nullptr) return nullptr;
  for (const cd_par* p = _current_com->first_par; p != nullptr; p = p->next) {
    if (p->kind != 1 && p->code == code && p->stamp == _current_com->stamp && p->value != nullptr) return p;
  }
  return nullptr;
}
}  // namespace

int cd_set_string(int code, char* buffer) {
  const cd_par* p = set_value_parameter(code);
  if (p == nullptr || buffer == nullptr) return 0;
  std::strcpy(buffer, p->value);
  return 1;
}

// Returns 1 when copied, 0 when the value is not set or the buffer is null, and -1 when it does
// not fit, with the buffer left unchanged. The terminator counts: "abc" needs a size of 4.
int cd_set_string_n(int code, char* buffer, size_t size) {
  const cd_par* p = set_value_parameter(code);
  if (p == nullptr || buffer == nullptr) return 0;
  const size_t length = std::strlen(p->value);
  if (length + 1 > size) return -1;
  std::memcpy(buffer, p->value, length + 1);
  return 1;
}

// Hands out the object words one by one, moving the position on, and null when none is left. The
// pointer leads into the stored words and is valid until a later decode replaces them.
char* cd_q_object(void) {
  DecoderState& decoder = state();
  if (_current_com == nullptr || !decoder.have_line) return nullptr;
  while (decoder.object_position < decoder.words.size() && decoder.word_bound[decoder.object_position]) {
    ++decoder.object_position;
  }
  if (decoder.object_position >= decoder.words.size()) return nullptr;
  return decoder.words[decoder.object_position++].data();
}

int cd_error(int mask, char** text) {
  DecoderState& decoder = state();
  decoder.error_text.clear();
  // The newest error comes first, each text after a newline. The returned pointer refers to a
  // buffer that the next call rewrites.
  for (auto it = decoder.errors.rbegin(); it != decoder.errors.rend(); ++it) {
    if ((it->code & mask) != 0) decoder.error_text += "\n" + it->text;
  }
  const bool any = !decoder.error_text.empty();
  if (!any) decoder.error_text = "No CD errors";
  if (text != nullptr) *text = decoder.error_text.data();
  return any ? 1 : 0;
}

}  // extern "C"

void TARQ_cd_forget_definitions() { forget_definitions(); }

// Lets the listed option codes take the word typed after them as their value, so that cd_q_object
// passes over it. Call it after cd_decode and before the first cd_q_object, because a word already
// handed out is not taken back.
void TARQ_cd_bind_option_words(std::span<const int32_t> codes) {
  DecoderState& decoder = state();
  if (_current_com == nullptr || !decoder.have_line) return;
  const size_t first_object = _current_com->word2 != nullptr ? 2 : 1;
  for (TypedOption& option : decoder.options) {
    // A value written with '=' takes precedence over the following word. Command words are never
    // taken: in "SET /X NAME" with the two-word command SET NAME, the word after the option has
    // index 1, below the first object at 2.
    if (option.has_value || option.next_word == kNoWord || option.next_word < first_object) continue;
    if (std::find(codes.begin(), codes.end(), option.code) == codes.end()) continue;
    if (option.next_word >= decoder.words.size() || decoder.word_bound[option.next_word]) continue;
    decoder.word_bound[option.next_word] = true;
    option.took_next_word = true;
  }
}

const char* TARQ_cd_option_value(int32_t code) {
  const DecoderState& decoder = state();
  if (_current_com == nullptr || !decoder.have_line) return nullptr;
  for (const TypedOption& option : decoder.options) {
    // The first typed option with the code decides. If it has neither a written value nor a bound
    // word the answer is null, even when a later repeat has one; the default "1" is not reported.
    if (option.code != code) continue;
    if (option.has_value) return option.value.c_str();
    if (option.took_next_word) return decoder.words[option.next_word].c_str();
    return nullptr;
  }
  return nullptr;
}

// Looks ahead without moving the object position. Bound words are not counted, so n = 0 is the
// word the next cd_q_object call will return.
const char* TARQ_cd_object_after(size_t n) {
  const DecoderState& decoder = state();
  if (_current_com == nullptr || !decoder.have_line) return nullptr;
  for (size_t i = decoder.object_position; i < decoder.words.size(); ++i) {
    if (decoder.word_bound[i]) continue;
    if (n == 0) return decoder.words[i].c_str();
    --n;
  }
  return nullptr;
}

// Gives the first unknown option as it was typed, in its original case and without the slash. An
// empty string means that there is none, or that no line has been decoded since the last
// initialisation.
std::string TARQ_cd_unknown_option() {
  const DecoderState& decoder = state();
  return decoder.have_line && !decoder.unknown_options.empty() ? decoder.unknown_options.front() : std::string();
}
