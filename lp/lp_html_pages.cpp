#include "lp/lp_html_pages.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "core/lp_catalogue.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "lp/lp_entry_texts.h"

namespace {

// A longer line is read, and converted, in pieces of this many characters.
constexpr int kLinePiece = 9999;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool is_name_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ','; }

void write_text(std::FILE* page, std::string_view text) { std::fwrite(text.data(), 1, text.size(), page); }

// The integer right after a run of name letters, read as the C decimal
// conversion reads it (leading white space and a sign allowed); false when
// there is none or it does not fit an int.
bool number_after(const char* text, int& number) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
  number = static_cast<int>(value);
  return true;
}

// Converts one line: names that a column or row of the catalogue carries
// become its span, every other character is copied (escaped for HTML).
void convert_line(tarq_sys* system, std::FILE* page, const std::string& line) {
  std::size_t p = 0;
  while (p < line.size()) {
    std::size_t run_end = p;
    while (run_end < line.size() && is_name_letter(line[run_end])) ++run_end;
    if (run_end == p) {
      write_text(page, lp_html_escape(std::string_view(&line[p], 1)));
      ++p;
      continue;
    }
    const std::string run = line.substr(p, run_end - p);
    int number = 0;
    if (run_end < line.size() && line[run_end] != ' ' && number_after(line.c_str() + run_end, number) && number != 0) {
      const std::string digits = std::to_string(number);
      std::string short_name;
      lp_describe_entry(system, page, short_name, number, run + digits);
      p = std::min(line.size(), run_end + digits.size());
    } else {
      write_text(page, lp_html_escape(run));
      p = run_end;
    }
  }
}

}  // namespace

void lp_add_model_file(tarq_sys* system, const std::string& file_name) {
  system->lp_catalogue.model_files.push_back(file_name);
}

void lp_write_html_all(tarq_sys* system) {
  // A copy: a page written for one file never changes the list being walked.
  const std::vector<std::string> files = system->lp_catalogue.model_files;
  for (const std::string& file : files) lp_write_html(system, file.c_str());
}

void lp_write_html(tarq_sys* system, const char* model_file) {
  const File model(std::fopen(model_file, "r"));
  if (model == nullptr) {
    TARQ_mess_print_mess(system, kMessageUnableToOpenFile, model_file);
    return;
  }
  const std::string page_name = std::string(model_file) + ".html";
  const File page(std::fopen(page_name.c_str(), "w"));
  if (page == nullptr) {
    TARQ_mess_print_mess(system, kMessageUnableToOpenFile, page_name.c_str());
    return;
  }
  write_text(page.get(), "<HTML><HEAD><TITLE>Interactive HTML LP-model: ");
  write_text(page.get(), lp_html_escape(model_file));
  write_text(page.get(), "</TITLE></HEAD><BODY><pre>");
  write_text(page.get(), "Point the mouse cursor at a highlighted text to get detailed data:<HR>");
  std::vector<char> buffer(kLinePiece + 1);
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), model.get()) != nullptr) {
    convert_line(system, page.get(), std::string(buffer.data()));
  }
  write_text(page.get(), "</pre></BODY></HTML>");
}
