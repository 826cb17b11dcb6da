/*
 * Opens, writes, flushes and closes text files, turning a failure at any of these steps into one
 * printed message whose kind becomes the caller's status. The system's reason travels through
 * errno, which later library calls may overwrite, so it is cleared before an operation and saved
 * right after a failure. A status of 0 means success.
 */
#include "core/messages/report_file_io.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"

namespace {

std::string reason_text(int error) {
  return fmt::format("Reason: {:s}", error != 0 ? std::strerror(error) : "the file could not be written");
}

// A message holds at most 999 characters: a longer file name is cited by
// its beginning.
constexpr std::size_t kCitedNameMax = 900;

// A name of 950 characters becomes 903 with the mark, which leaves 96 of the 999 for the message's
// own words.
std::string cited(const std::string& name) {
  return name.size() > kCitedNameMax ? name.substr(0, kCitedNameMax) + "..." : name;
}

int report_failure(tarq_sys* system, const std::string& name, int error) {
  return TARQ_mess_print_mess_detail(system, reason_text(error), kMessageFileLocked, cited(name).c_str());
}

}  // namespace

int TARQ_report_unwritten_file(tarq_sys* system, const std::string& name, int error) {
  return report_failure(system, name, error);
}

int TARQ_write_report_text(tarq_sys* system, const std::string& name, const std::string& text) {
  int status = 0;
  ReportFile file = TARQ_open_report_file(system, name, status);
  if (!file) return status;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
    // Saved before the reset, since closing the file may change errno.
    const int error = errno;
    file.reset();
    return report_failure(system, name, error);
  }
  return TARQ_close_report_file(system, file, name);
}

ReportFile TARQ_open_report_file(tarq_sys* system, const std::string& name, int& status, const char* mode) {
  errno = 0;
  ReportFile file(std::fopen(name.c_str(), mode));
  status = file ? 0 : report_failure(system, name, errno);
  // TARQ_close_report_file reads errno without clearing it first, so nothing left over from the
  // opening may remain.
  errno = 0;
  return file;
}

int TARQ_close_report_file(tarq_sys* system, ReportFile& file, const std::string& name) {
  if (!file) return 0;
  // Ownership leaves `file` here, so its deleter cannot close the stream a second time.
  std::FILE* stream = file.release();
  // ferror also catches an earlier failed write that this flush no longer reports.
  const bool written = std::fflush(stream) == 0 && std::ferror(stream) == 0;
  int error = errno;
  const bool closed = std::fclose(stream) == 0;
  if (written && !closed) error = errno;
  return written && closed ? 0 : report_failure(system, name, error);
}

int TARQ_check_report_stream(tarq_sys* system, std::FILE* stream, const std::string& name) {
  if (stream == nullptr) return 0;
  if (std::fflush(stream) == 0 && std::ferror(stream) == 0) return 0;
  const int error = errno;
  // The stream stays open for its owner; without this, the next check would report the same
  // failure again.
  std::clearerr(stream);
  return report_failure(system, name, error);
}
