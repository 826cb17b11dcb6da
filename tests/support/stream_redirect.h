// Points a standard stream (stdin, stdout, stderr) at a file for the
// lifetime of the object and then back at what it was, so that a test that
// feeds the console or reads what was printed leaves the streams of later
// tests in the same process as it found them.
#pragma once

#include <cstdio>
#include <string>

namespace tarq_test {

class ScopedStreamRedirect {
 public:
  ScopedStreamRedirect(std::FILE* stream, const std::string& path, const char* mode);
  ~ScopedStreamRedirect();
  ScopedStreamRedirect(const ScopedStreamRedirect&) = delete;
  ScopedStreamRedirect& operator=(const ScopedStreamRedirect&) = delete;

  // False when the file could not be opened (the stream is unchanged).
  bool ok() const { return ok_; }

 private:
  std::FILE* stream_;
  int saved_ = -1;
  bool ok_ = false;
};

}  // namespace tarq_test
