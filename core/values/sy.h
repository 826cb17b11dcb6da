// SY: numbers keyed by text, in the order they were added. Keys are not
// unique; a lookup by key finds the first entry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SY {
 public:
  // Room for `capacity` entries, none held.
  explicit SY(int32_t capacity = 0);

  void add(const std::string& key, double value);
  void add(const char* key, double value);
  // Replaces both vectors with copies; different lengths throw.
  void assign(const std::vector<std::string>& keys, const std::vector<double>& values);
  bool empty() const { return keys_.empty() && values_.empty(); }
  int32_t size() const { return static_cast<int32_t>(values_.size()); }
  double value_at(int32_t i) const;
  std::string key_at(int32_t i) const;
  // The value of the first entry with exactly this key; 0 when none has it
  // (an absent key cannot be told from a stored 0).
  double value_of(std::string_view key) const;
  const std::vector<std::string>& keys() const { return keys_; }
  const std::vector<double>& values() const { return values_; }

 private:
  void check_index(int32_t i) const;

  std::vector<std::string> keys_;
  std::vector<double> values_;
};
