// TarqCoreException: the one exception type of the interface layer, the
// registries and the value types. Its text is formatted at the throw site
// with fmt placeholders ("{:s}", "{:d}", "{:f}", "{}").
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/core.h>

class TarqCoreException : public std::runtime_error {
 public:
  template <typename... Args>
  explicit TarqCoreException(fmt::format_string<Args...> format, Args&&... args)
      : std::runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};
