// Reading numbers from text the same way whatever the process's locale: a
// host that switches to a decimal-comma locale must not turn "0.01" into 0.
// Every reader takes the whole text (blanks around it allowed) and tells a
// text that is no number apart from a number the target type cannot hold.
#pragma once

#include <string_view>

enum class NumberTextStatus {
  kRead,        // the text is a number and the value holds it
  kNotANumber,  // the text is empty, has no digits or has text after the number
  kOutOfRange,  // the text is a number the target type cannot hold
};

template <typename T>
struct NumberText {
  NumberTextStatus status = NumberTextStatus::kNotANumber;
  T value{};
  bool read() const { return status == NumberTextStatus::kRead; }
};

// A decimal floating-point number ("12.5", "-1e-3", ".5"), a hexadecimal one
// with 0x ("0x1.8p1"), "inf", "infinity" or "nan", with an optional sign.
// Numbers beyond the type's range, also those too small to be told from 0,
// are out of range.
NumberText<double> TARQ_number_double(std::string_view text);
NumberText<float> TARQ_number_single(std::string_view text);

// A decimal integer with an optional sign.
NumberText<int> TARQ_number_int(std::string_view text);

// An integer with an optional sign, hexadecimal after 0x, octal after a
// leading 0, else decimal ("16", "0x10", "020").
NumberText<int> TARQ_number_int_base(std::string_view text);
