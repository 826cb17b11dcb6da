/*
 * Creates and deletes scratch folders, switches the working folder and back, and copies whole
 * files to and from strings in binary mode, so line endings stay as they are.
 */
#include "tests/support/temp_dir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace tarq_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarq_test_XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
  owner_ = static_cast<long>(getpid());
}

TempDir::~TempDir() {
  if (static_cast<long>(getpid()) != owner_) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedCwd::ScopedCwd(const std::filesystem::path& to) : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(to);
}

ScopedCwd::~ScopedCwd() {
  // The error_code overload reports failure without throwing, which would end the program from a
  // destructor.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace tarq_test
