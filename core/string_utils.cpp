// Text and file utilities shared by the reports, the input-line reader, the
// XML log and the command decoder.
#include "core/string_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/text_encoding.h"

// Edits C strings in place, finds and loads files, and converts letter case. string_all_substitute
// repeats string_first_substitute until that returns null, and each substitution shifts the rest
// of the text with move_string before writing the replacement. AsciiToString and ModelFileToString
// differ only in the form they pass to read_text_file, which reads the bytes, settles line ends
// and recodes UTF-8 to ISO-8859-1. The in-place editors never allocate, so the caller's buffer
// must have room for the longest result and its terminator.
char* STR_rjus(char* text, size_t width) {
  if (text == nullptr) return text;
  const size_t length = std::strlen(text);
  if (length >= width) return text;
  const size_t pad = width - length;
  // The move takes the terminator along: "42" at width 5 has pad 3, so three bytes go to offset 3
  // and three spaces fill the front.
  std::memmove(text + pad, text, length + 1);
  std::memset(text, ' ', pad);
  return text;
}

// A negative shift drops characters from the front and ignores the limit; a positive one moves the
// text right and cuts it at limit characters, so the buffer needs limit + 1 bytes. The first
// places keep their old bytes for the caller to overwrite: "abcd" with shift 2 and limit 5 becomes
// "ababc".
char* move_string(char* text, int shift, int limit) {
  if (text == nullptr || shift == 0) return text;
  const long length = static_cast<long>(std::strlen(text));
  if (shift < 0) {
    const long kept = length + shift;
    if (kept <= 0) {
      text[0] = '\0';
    } else {
      std::memmove(text, text - shift, static_cast<size_t>(kept) + 1);
    }
    return text;
  }
  if (limit < 0) return text;
  const long end = std::min<long>(length + shift, limit);
  text[end] = '\0';
  // Last character first, so that the overlapping move reads before it writes.
  for (long from = end - shift - 1; from >= 0; --from) text[from + shift] = text[from];
  return text;
}

char* string_first_substitute(char* text, const char* pattern, const char* replacement,
                              int limit) {
  // An empty pattern would match everywhere; nobody means that.
  if (text == nullptr || pattern == nullptr || replacement == nullptr || *pattern == '\0') {
    return nullptr;
  }
  char* found = std::strstr(text, pattern);
  if (found == nullptr) return nullptr;
  // The limit counts from the start of the text, but move_string works from the match, so the
  // characters before the match come off first.
  const long room = static_cast<long>(limit) - (found - text);
  if (room < 0) return nullptr;  // the text was already longer than its limit
  const long pattern_length = static_cast<long>(std::strlen(pattern));
  const long replacement_length = static_cast<long>(std::strlen(replacement));
  move_string(found, static_cast<int>(replacement_length - pattern_length),
              static_cast<int>(room));
  const long copied = std::min(replacement_length, room);
  std::memcpy(found, replacement, static_cast<size_t>(copied));
  // The replacement was cut at the limit; returning the end of the text leaves a repeated search
  // nothing to find.
  if (copied < replacement_length) return found + std::strlen(found);
  return found + copied;
}

int string_all_substitute(char* text, const char* pattern, const char* replacement, int limit) {
  if (text == nullptr) return 0;
  int count = 0;
  char* position = text;
  int remaining = limit;
  while (char* next = string_first_substitute(position, pattern, replacement, remaining)) {
    ++count;
    // The search resumes behind the replacement, so putting "%%" for "%" ends, and the limit
    // shrinks by the distance advanced: "a%b" with limit 10 continues at "b" with 7 left.
    remaining -= static_cast<int>(next - position);
    position = next;
  }
  return count;
}

namespace {

bool path_exists(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0;
}

}  // namespace

const char* findfile(const char* name, const char* folder_list) {
  if (name == nullptr || *name == '\0') return nullptr;
  const char* list = folder_list;
  if (list != nullptr && name[0] != '/' && list[0] == '$') list = std::getenv(list + 1);
  // An absolute name, a null list or an unset environment variable leaves just the name itself to
  // try, and the result is then the caller's own pointer.
  if (list == nullptr || name[0] == '/') return path_exists(name) ? name : nullptr;

  // The result stays valid until this thread calls findfile again.
  thread_local std::string found_path;
  const std::string folders(list);
  const std::string_view file_name(name);
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = folders.find(':', start);
    const std::string_view element =
        std::string_view(folders).substr(start, colon == std::string::npos ? colon : colon - start);
    // Overlong elements are skipped, not shortened. An empty element adds no slash and so means
    // the current folder: "/a::/b" tries /a/name, name, then /b/name.
    if (element.size() <= kFindfileMaxElement) {
      std::string joined;
      if (!element.empty()) {
        joined.append(element);
        joined.push_back('/');
      }
      joined.append(file_name);
      if (joined.size() <= kFindfileMaxPath && path_exists(joined.c_str())) {
        found_path = std::move(joined);
        return found_path.c_str();
      }
    }
    if (colon == std::string::npos) return nullptr;
    start = colon + 1;
  }
}

bool has_utf8_lead_byte(std::string_view text) {
  return text.find('\xC3') != std::string_view::npos;
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file under its ISO-8859-1 name first (the library's own encoding),
// then under the name as given.
FileHandle open_text_file(const char* file_name) {
  const std::string iso_name = UTF8toISO8859_1(file_name);
  FileHandle file(std::fopen(iso_name.c_str(), "rb"));
  if (!file) file.reset(std::fopen(file_name, "rb"));
  return file;
}

// The whole file, or nothing when it cannot be read (a folder, for example).
bool read_all(std::FILE* file, std::string& bytes) {
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  return std::ferror(file) == 0;
}

}  // namespace

namespace {

// How a text file becomes model text.
struct TextFileForm {
  bool double_percent;  // '%' written twice
  bool crlf_one_end;    // CR LF counts as one line end (line numbers stay those of the file)
};

std::string read_text_file(const char* file_name, TextFileForm form) {
  if (file_name == nullptr) return {};
  const FileHandle file = open_text_file(file_name);
  if (!file) return {};
  std::string bytes;
  if (!read_all(file.get(), bytes)) return {};
  if (form.crlf_one_end) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Only the CR of a pair is dropped; a lone CR stays and becomes a line end below. Without
      // this form "a\r\nb" yields two line ends.
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      bytes[kept++] = bytes[i];
    }
    bytes.resize(kept);
  }

  std::size_t percent_count = 0;
  for (char& c : bytes) {
    if (c == '\r') c = '\n';
    if (c == '%') ++percent_count;
  }
  const bool is_utf8 = has_utf8_lead_byte(bytes);

  std::string text;
  text.reserve(bytes.size() + (form.double_percent ? percent_count : 0) + 1);
  for (const char c : bytes) {
    // Text ends at the first NUL byte, and no closing line end is added then.
    if (c == '\0') return is_utf8 ? UTF8toISO8859_1(text) : text;
    text.push_back(c);
    if (c == '%' && form.double_percent) text.push_back('%');
  }
  // An empty file therefore gives one line end, while an unreadable one gives an empty string.
  text.push_back('\n');
  return is_utf8 ? UTF8toISO8859_1(text) : text;
}

}  // namespace

std::string AsciiToString(const char* file_name) {
  return read_text_file(file_name, TextFileForm{.double_percent = true, .crlf_one_end = false});
}

std::string ModelFileToString(const char* file_name) {
  return read_text_file(file_name, TextFileForm{.double_percent = false, .crlf_one_end = true});
}

// The caller owns the copy and must release it with delete[]. Copying stops at the first NUL
// inside the string, though the buffer is sized for all of it.
char* AllocateCharPointerFromString(std::string& s) {
  char* copy = new char[s.size() + 1];
  const std::size_t length = std::min(s.size(), std::strlen(s.c_str()));
  std::memcpy(copy, s.data(), length);
  copy[length] = '\0';
  return copy;
}

std::string lower_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string upper_case(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}
