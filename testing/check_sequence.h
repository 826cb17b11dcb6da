// The protocol by which model testing runs a fixed sequence of checks: each
// check counts into its own pair of counters, its counts are added to the
// caller's totals, its status is folded into the sequence's status, and a
// status other than 0, 2, 3 or 4 ends the sequence.
#pragma once

// A check status after which the following checks still run.
inline bool TARQ_check_status_goes_on(int status) { return status == 0 || (status >= 2 && status <= 4); }

class CheckSequence {
 public:
  // Adds every check's counts to `errors` and `warnings` (not zeroed here).
  CheckSequence(int& errors, int& warnings) : errors_(errors), warnings_(warnings) {}

  // Runs check(e, w) with fresh counters unless the sequence has ended; a
  // status other than 0, 2, 3 or 4 ends it.
  template <typename Check>
  CheckSequence& then(Check check) {
    return run(check, true);
  }
  // The same, but the check's status never ends the sequence.
  template <typename Check>
  CheckSequence& then_without_stop(Check check) {
    return run(check, false);
  }
  // Folds a status that was reached outside the sequence's checks.
  void fold(int status);

  int status() const { return status_; }
  bool ended() const { return ended_; }

 private:
  template <typename Check>
  CheckSequence& run(Check check, bool may_end) {
    if (ended_) return *this;
    int e = 0;
    int w = 0;
    const int status = check(e, w);
    errors_ += e;
    warnings_ += w;
    fold(status);
    if (may_end && !TARQ_check_status_goes_on(status)) ended_ = true;
    return *this;
  }

  int& errors_;
  int& warnings_;
  int status_ = 0;
  bool ended_ = false;
};
