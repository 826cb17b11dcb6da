// A temporary folder that lives as long as the object; tests use it as a
// scratch working folder because the library writes log files into the
// current folder.
#pragma once

#include <filesystem>
#include <string>

namespace tarq_test {

class TempDir {
 public:
  TempDir();
  // Removes the folder in the process that made it only: a forked child
  // that ends with exit() leaves its parent's folder alone.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Path of a file inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  long owner_;  // the id of the process that made it
};

// Changes the working folder for the lifetime of the object and restores it.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::filesystem::path& to);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::filesystem::path previous_;
};

// Reads a whole file into a string; empty when it does not exist.
std::string read_file(const std::string& path);
// Writes a string to a file, replacing it.
void write_file(const std::string& path, const std::string& content);

}  // namespace tarq_test
