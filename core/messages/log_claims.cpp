/*
 * Keeps one process-wide map from a log file's path to its holder and claim count, so that a path
 * belongs to one holder at a time. A claim tries the wanted name and then numbered ones until the
 * map accepts one; releasing lowers the count and frees the path at zero.
 */
#include "core/messages/log_claims.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

struct Holding {
  const void* holder;
  int count;
};

struct Registry {
  std::mutex mutex;
  // By the file's absolute path, so that "tarq.log" and "./tarq.log" are one.
  std::map<std::string, Holding> held;
};

// Never destroyed: claims of system objects destroyed at exit still find it.
Registry& registry() {
  static Registry* const all = new Registry;
  return *all;
}

// If the absolute path cannot be formed, the name itself is the key.
std::string path_key(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? name : absolute.lexically_normal().string();
}

// Takes the name for the holder when it is free or the holder's own.
bool take(Registry& all, const std::string& name, const void* holder) {
  // Inserts only when the path is free; a holder's second claim raises its count to 2.
  const auto [found, added] = all.held.try_emplace(path_key(name), Holding{holder, 1});
  if (added) return true;
  if (found->second.holder != holder) return false;
  ++found->second.count;
  return true;
}

}  // namespace

std::string TARQ_numbered_log_name(std::string_view name, int n) {
  const std::filesystem::path path{std::string(name)};
  std::filesystem::path numbered = path.parent_path();
  numbered /= path.stem().string() + "_" + std::to_string(n) + path.extension().string();
  return numbered.string();
}

// Emptying the source's name keeps its destructor from releasing the claim moved here.
LogNameClaim::LogNameClaim(LogNameClaim&& other) noexcept
    : holder_(std::exchange(other.holder_, nullptr)),
      wanted_(std::move(other.wanted_)),
      name_(std::exchange(other.name_, std::string())) {}

LogNameClaim& LogNameClaim::operator=(LogNameClaim&& other) noexcept {
  if (this == &other) return *this;
  release();
  holder_ = std::exchange(other.holder_, nullptr);
  wanted_ = std::move(other.wanted_);
  name_ = std::exchange(other.name_, std::string());
  return *this;
}

const std::string& LogNameClaim::claim(const void* holder, std::string_view wanted) {
  // The old claim stays held during the search, so claiming the same name again goes from 1 to 2
  // and back to 1.
  LogNameClaim fresh;
  fresh.holder_ = holder;
  fresh.wanted_ = std::string(wanted);
  Registry& all = registry();
  {
    // This lock must end before the assignment below, whose release() takes the same non-recursive
    // mutex.
    const std::lock_guard<std::mutex> guard(all.mutex);
    std::string name = fresh.wanted_;
    // Numbers always attach to the wanted name: tarq_2.log, then tarq_3.log.
    for (int n = 2; !take(all, name, holder); ++n) name = TARQ_numbered_log_name(fresh.wanted_, n);
    fresh.name_ = std::move(name);
  }
  *this = std::move(fresh);
  return name_;
}

void LogNameClaim::release() noexcept {
  if (name_.empty()) return;
  Registry& all = registry();
  const std::lock_guard<std::mutex> guard(all.mutex);
  const auto found = all.held.find(path_key(name_));
  if (found != all.held.end() && found->second.holder == holder_ && --found->second.count == 0) all.held.erase(found);
  name_.clear();
}
