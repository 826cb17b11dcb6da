// XYT: curves that take effect from given time steps of the model's time
// axis (a curve valid from a date on). Entry i is (curve i, 17-character
// time text i, step index i), in the order the entries were added; the step
// indices are expected to ascend. Copies are deep.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/values/xy.h"

class tarq_sys;

class XYT {
 public:
  // Room for `capacity` entries, none held.
  explicit XYT(int32_t capacity = 0);
  XYT(const XYT& other);
  XYT& operator=(const XYT& other);
  XYT(XYT&&) noexcept = default;
  XYT& operator=(XYT&&) noexcept = default;
  ~XYT() = default;

  bool empty() const { return curves_.empty() && time_texts_.empty() && time_indices_.empty(); }
  int32_t size() const { return static_cast<int32_t>(curves_.size()); }
  bool is_consistent() const {
    return curves_.size() == time_texts_.size() && curves_.size() == time_indices_.size();
  }

  // Entry i; an index outside 0..size-1 throws.
  XY& curve_at(int32_t i) const;
  XY& operator[](uint32_t i) const;
  int32_t time_index_at(int32_t i) const;
  std::string time_text_at(int32_t i) const;

  // The curve whose step index equals k (first match); none when no index
  // does.
  XY* find_time_index(int32_t k) const;
  // The curve in force at step t: the first curve at or before the first
  // index, else the last entry whose index is at or below t; none when empty.
  XY* curve_at_step(int32_t t) const;

  // Stores a curve from model step k on, with the time text of that step's
  // start (the end of the horizon for k beyond the steps). An entry with
  // index k is replaced, otherwise the entry is appended.
  void add_at_step(const tarq_sys* model, std::unique_ptr<XY> curve, int32_t k);
  // Stores a curve from the model step that holds the time text on; the text
  // is kept cut or zero-filled to 17 characters.
  void add_at_time_text(const tarq_sys* model, std::unique_ptr<XY> curve, const char* time_text);
  // Removes the entry whose step index equals k (the first match), keeping
  // the order of the others; whether there was one.
  bool remove_at_step(int32_t k);

 private:
  void check_index(int32_t i) const;
  void store(std::unique_ptr<XY> curve, int32_t k, std::string time_text);

  std::vector<std::unique_ptr<XY>> curves_;
  std::vector<std::string> time_texts_;
  std::vector<int32_t> time_indices_;
};
