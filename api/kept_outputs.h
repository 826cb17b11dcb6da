// The output attributes of every object of a handle, copied before a command
// that may fail part way (a run, a simulation), so that a failed command
// leaves the results as it found them: the preparation of a run fills the
// result series with zeros and builds the bid groups anew, and a run that
// fails after some of its solves has written their results back. Values
// that live outside the objects are inputs and are not kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class tarq_lib_system;
class XY;
class XYN;
class XYT;
class SY;
class TimeSeries;

class KeptOutputs {
 public:
  // Copies the value of every output attribute of every object now
  // registered (an absent series or curve is kept as absent).
  explicit KeptOutputs(tarq_lib_system& lib);
  ~KeptOutputs();
  KeptOutputs(const KeptOutputs&) = delete;
  KeptOutputs& operator=(const KeptOutputs&) = delete;

  // Puts every kept value back; objects registered since keep theirs.
  void restore();

 private:
  using Value = std::variant<std::monostate, int, double, std::string, std::vector<int>, std::vector<double>,
                             std::vector<std::string>, std::unique_ptr<XY>, std::unique_ptr<XYN>,
                             std::unique_ptr<XYT>, std::unique_ptr<SY>, std::unique_ptr<TimeSeries>>;
  struct Kept {
    std::size_t object;
    std::size_t attribute;
    Value value;
  };

  tarq_lib_system& lib_;
  std::vector<Kept> kept_;
};
