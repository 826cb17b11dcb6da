// The log files open in the process, so that two handles never write one
// file: a handle that would open a log another handle holds gets a name of
// its own, the wanted name with "_2", "_3" ... before its extension
// ("tarq.log" becomes "tarq_2.log"). The message log, the XML log, the run
// log of a quiet console and the solver's log are claimed this way. The
// registry is shared by every handle of the process and guarded by a lock.
#pragma once

#include <string>
#include <string_view>

// One claimed log file name, released when the claim goes or is replaced.
// A holder (a handle, or a system object made without one) may claim a
// name it holds already: it keeps the name, and the name stays held until
// every one of its claims is released.
class LogNameClaim {
 public:
  LogNameClaim() = default;
  ~LogNameClaim() { release(); }
  LogNameClaim(const LogNameClaim&) = delete;
  LogNameClaim& operator=(const LogNameClaim&) = delete;
  LogNameClaim(LogNameClaim&& other) noexcept;
  LogNameClaim& operator=(LogNameClaim&& other) noexcept;

  // Claims `wanted` for `holder`, or the first numbered name no other holder
  // has, in place of what this claim held; returns the name claimed.
  const std::string& claim(const void* holder, std::string_view wanted);
  void release() noexcept;

  // The name claimed; empty when nothing is.
  const std::string& name() const { return name_; }
  // Whether another holder had the name wanted, so that another was claimed.
  bool renamed() const { return !name_.empty() && name_ != wanted_; }
  const std::string& wanted() const { return wanted_; }

 private:
  const void* holder_ = nullptr;
  std::string wanted_;
  std::string name_;
};

// "<stem>_<n><extension>" in the folder of `name`.
std::string TARQ_numbered_log_name(std::string_view name, int n);
