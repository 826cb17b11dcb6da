/*
 * Keeps curves with the step index and time text from which each applies, in three vectors that
 * share one position per entry. Both add methods work out the missing half of the time (text from
 * step, or step from text) through the model and end in store, which alone replaces or appends.
 * Lookups scan the step indices and use the position found to reach the curve.
 */
#include "core/values/xyt.h"

#include <algorithm>

#include "core/tarq_core_exception.h"
#include "core/time/time_routines.h"
#include "core/time/time_steps.h"

namespace {

constexpr std::size_t kTimeTextLength = 17;

}  // namespace

XYT::XYT(int32_t capacity) {
  if (capacity > 0) {
    curves_.reserve(capacity);
    time_texts_.reserve(capacity);
    time_indices_.reserve(capacity);
  }
}

XYT::XYT(const XYT& other) : time_texts_(other.time_texts_), time_indices_(other.time_indices_) {
  curves_.reserve(other.curves_.size());
  for (const auto& c : other.curves_) curves_.push_back(std::make_unique<XY>(*c));
}

XYT& XYT::operator=(const XYT& other) {
  if (this != &other) *this = XYT(other);
  return *this;
}

void XYT::check_index(int32_t i) const {
  if (i < 0 || i >= size()) throw TarqCoreException("Index {:d} out of bounds for XYT with {:d} XYs", i, size());
}

XY& XYT::curve_at(int32_t i) const {
  check_index(i);
  return *curves_[i];
}

XY& XYT::operator[](uint32_t i) const {
  // The index is unsigned, so a negative argument arrives as a huge value and is caught by this
  // one comparison.
  if (i >= curves_.size()) {
    throw TarqCoreException("Index {:d} out of bounds for XYT with {:d} XYs", i, size());
  }
  return *curves_[i];
}

int32_t XYT::time_index_at(int32_t i) const {
  check_index(i);
  return time_indices_[i];
}

std::string XYT::time_text_at(int32_t i) const {
  check_index(i);
  return time_texts_[i];
}

XY* XYT::find_time_index(int32_t k) const {
  const auto found = std::find(time_indices_.begin(), time_indices_.end(), k);
  return found == time_indices_.end() ? nullptr : curves_[found - time_indices_.begin()].get();
}

XY* XYT::curve_at_step(int32_t t) const {
  if (curves_.empty()) return nullptr;
  if (t <= time_indices_[0]) return curves_[0].get();
  // With indices 0, 24 and 48, t = 30 stops at 48 and gives the curve of 24, while t = 60 passes
  // them all and gives the last. The scan relies on ascending indices; store appends without
  // sorting, so the order of the adds decides.
  for (std::size_t i = 1; i < time_indices_.size(); ++i) {
    if (t < time_indices_[i]) return curves_[i - 1].get();
  }
  return curves_.back().get();
}

void XYT::store(std::unique_ptr<XY> curve, int32_t k, std::string time_text) {
  const auto found = std::find(time_indices_.begin(), time_indices_.end(), k);
  if (found != time_indices_.end()) {
    const auto i = found - time_indices_.begin();
    // Replacing destroys the old curve, so pointers to it from earlier lookups dangle; the entry
    // keeps its position.
    curves_[i] = std::move(curve);
    time_texts_[i] = std::move(time_text);
    return;
  }
  curves_.push_back(std::move(curve));
  time_indices_.push_back(k);
  time_texts_.push_back(std::move(time_text));
}

void XYT::add_at_step(const tarq_sys* model, std::unique_ptr<XY> curve, int32_t k) {
  if (k < 0) throw TarqCoreException("Cannot add XY to XYT with negative time interval index {:d}", k);
  if (!curve) throw TarqCoreException("Illegal to add null XY to XYT");
  char text[TIME_TEXT_BUFFER_SIZE] = {};
  TARQ_step_time_text(model, text, k);
  store(std::move(curve), k, text);
}

bool XYT::remove_at_step(int32_t k) {
  const auto found = std::find(time_indices_.begin(), time_indices_.end(), k);
  if (found == time_indices_.end()) return false;
  // The position is taken first because erasing from time_indices_ invalidates the iterator; that
  // vector therefore goes last.
  const auto i = found - time_indices_.begin();
  curves_.erase(curves_.begin() + i);
  time_texts_.erase(time_texts_.begin() + i);
  time_indices_.erase(found);
  return true;
}

void XYT::add_at_time_text(const tarq_sys* model, std::unique_ptr<XY> curve, const char* time_text) {
  if (!curve) throw TarqCoreException("Illegal to add null XY to XYT");
  const int32_t k = TARQ_step_index_of_time_text(model, time_text);
  // Building a std::string from a null pointer is undefined, so null becomes an empty text.
  std::string text = time_text == nullptr ? std::string() : std::string(time_text);
  // For example, "20240101" is stored as "20240101000000000".
  text.resize(kTimeTextLength, '0');
  store(std::move(curve), k, std::move(text));
}
