/*
 * Keeps keys and numbers in two parallel vectors, keys_[i] belonging to values_[i], so a change
 * has to touch both together, and reads by index check the bounds first.
 */
#include "core/values/sy.h"

#include "core/tarq_core_exception.h"

SY::SY(int32_t capacity) {
  if (capacity > 0) {
    keys_.reserve(capacity);
    values_.reserve(capacity);
  }
}

void SY::add(const std::string& key, double value) {
  values_.push_back(value);
  keys_.push_back(key);
}

// A null key is stored as an empty one, because a std::string must not be built from a null
// pointer.
void SY::add(const char* key, double value) { add(std::string(key == nullptr ? "" : key), value); }

void SY::assign(const std::vector<std::string>& keys, const std::vector<double>& values) {
  if (keys.size() != values.size()) throw TarqCoreException("Cannot set SY with s and y vectors of different length");
  keys_ = keys;
  values_ = values;
}

void SY::check_index(int32_t i) const {
  if (i < 0 || i >= size()) throw TarqCoreException("Index {:d} is out of bounds for SY with {:d} points", i, size());
}

double SY::value_at(int32_t i) const {
  check_index(i);
  return values_[i];
}

std::string SY::key_at(int32_t i) const {
  check_index(i);
  return keys_[i];
}

double SY::value_of(std::string_view key) const {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return values_[i];
  }
  return 0.0;
}
