#include "tests/support/stream_redirect.h"

#include <unistd.h>

namespace tarq_test {

ScopedStreamRedirect::ScopedStreamRedirect(std::FILE* stream, const std::string& path, const char* mode)
    : stream_(stream) {
  std::fflush(stream_);
  saved_ = ::dup(::fileno(stream_));
  if (saved_ < 0) return;
  ok_ = std::freopen(path.c_str(), mode, stream_) != nullptr;
}

ScopedStreamRedirect::~ScopedStreamRedirect() {
  if (saved_ < 0) return;
  std::fflush(stream_);
  // freopen reopened the stream on its own descriptor number; put the saved
  // descriptor back under that number.
  ::dup2(saved_, ::fileno(stream_));
  ::close(saved_);
  std::clearerr(stream_);
}

}  // namespace tarq_test
