// The field reads of the date library's parser, walked over a text without
// converting anything.
#include "core/time/time_text_shape.h"

#include <cctype>

namespace TarqTimeDetail {

namespace {

// A plain range test does not depend on the locale and takes any char value, including negative
// ones.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The position only moves forward, and a failed read does not put it back, so a caller must stop
// at the first failure. The cursor holds a view, so the text must outlive it.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  // At least one and at most `most` digits.
  bool digits(std::size_t most) {
    std::size_t count = 0;
    while (count < most && pos_ < text_.size() && is_digit(text_[pos_])) {
      ++pos_;
      ++count;
    }
    return count > 0;
  }

  bool signed_digits(std::size_t most) {
    // The sign does not count toward the limit, so "-2024" passes with a limit of 4. A sign with
    // no digit after it fails.
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
    return digits(most);
  }

  bool literal(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  void white_space() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  bool seconds_follow() const { return pos_ < text_.size() && (is_digit(text_[pos_]) || text_[pos_] == '.'); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class FieldRead { failed, passed, seconds_reached, unknown };

FieldRead read_date(TextCursor& in) {
  // The reads run left to right and stop at the first failure, so their order is the layout
  // itself.
  const bool ok = in.signed_digits(4) && in.literal('-') && in.digits(2) && in.literal('-') && in.digits(2);
  return ok ? FieldRead::passed : FieldRead::failed;
}

FieldRead read_seconds(const TextCursor& in) {
  return in.seconds_follow() ? FieldRead::seconds_reached : FieldRead::failed;
}

FieldRead read_time(TextCursor& in) {
  // For "12:30:05" this consumes "12:30:" and leaves the cursor on the 0, where read_seconds only
  // looks and consumes nothing.
  const bool ok = in.digits(2) && in.literal(':') && in.digits(2) && in.literal(':');
  return ok ? read_seconds(in) : FieldRead::failed;
}

FieldRead read_conversion(TextCursor& in, char conversion) {
  switch (conversion) {
    case 'F': return read_date(in);
    case 'T': return read_time(in);
    case 'S': return read_seconds(in);
    case 'Y': return in.signed_digits(4) ? FieldRead::passed : FieldRead::failed;
    case 'm':
    case 'd':
    case 'H':
    case 'M': return in.digits(2) ? FieldRead::passed : FieldRead::failed;
    default: return FieldRead::unknown;
  }
}

}  // namespace

bool reaches_seconds_field(std::string_view text, std::string_view specifier) {
  TextCursor in{text};
  for (std::size_t i = 0; i < specifier.size(); ++i) {
    const char c = specifier[i];
    FieldRead read = FieldRead::passed;
    // A percent sign that ends the specifier has no letter after it and is matched as an ordinary
    // character.
    if (c == '%' && i + 1 < specifier.size()) {
      read = read_conversion(in, specifier[++i]);
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      in.white_space();
    } else if (!in.literal(c)) {
      read = FieldRead::failed;
    }
    if (read == FieldRead::failed) return false;
    if (read == FieldRead::seconds_reached || read == FieldRead::unknown) return true;
  }
  // Text left over after the specifier is not examined.
  return true;
}

}  // namespace TarqTimeDetail
