/*
 * Runs a function in a forked child and tells the parent what it returned, what it printed and how
 * it ended. The returned text travels through a pipe, while standard output and error go to two
 * files in the child's folder. The exit code separates a finished body from one that threw, leaked
 * or had no folder to work in. The parent reads the pipe to its end, then waits for the child, and
 * only then reads the files.
 */
#include "tests/sweeps/child_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWEEPS_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SWEEPS_LEAK_CHECK 1
#endif
#ifdef SWEEPS_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include "tests/support/descriptor_io.h"

namespace sweeps {
// Named, not anonymous: the sweep program is compiled as one unit.
namespace child_processes {

// Exit codes of the child that the parent tells apart.
constexpr int kChildDone = 0;
constexpr int kChildThrew = 3;
constexpr int kChildLeaked = 4;
constexpr int kChildNoFolder = 5;

// Relative names: the child opens them after its chdir, so the parent has to put the folder in
// front.
constexpr const char* kOutFile = "child_out.txt";
constexpr const char* kErrFile = "child_err.txt";

// A file that cannot be opened gives an empty string, as when the child never got into its folder.
std::string whole_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Points a standard descriptor at a new file of the folder.
bool redirect(int fd, const char* file) {
  const int target = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (target < 0) return false;
  const bool ok = ::dup2(target, fd) >= 0;
  ::close(target);
  return ok;
}

void flush_everything() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

[[noreturn]] void run_child(int fd, const std::string& folder, int timeout_seconds,
                            const std::function<std::string()>& body) {
  if (::chdir(folder.c_str()) != 0 || !redirect(STDOUT_FILENO, kOutFile) || !redirect(STDERR_FILENO, kErrFile)) {
    _exit(kChildNoFolder);
  }
  // The default action of SIGALRM ends the process: a body that never
  // returns is ended there.
  std::signal(SIGALRM, SIG_DFL);
  ::alarm(static_cast<unsigned>(timeout_seconds));
  int code = kChildDone;
  std::string text;
  try {
    text = body();
  } catch (const std::exception& e) {
    text = std::string("the check's body threw: ") + e.what();
    code = kChildThrew;
  } catch (...) {
    text = "the check's body threw an exception that is no std::exception";
    code = kChildThrew;
  }
  // _exit flushes no stdio buffers, so whatever the body printed must reach the files here.
  flush_everything();
#ifdef SWEEPS_LEAK_CHECK
  // Looked for only after a normal return, so that a leak never hides an exception. The
  // recoverable check reports and returns, which leaves the child able to choose its own exit
  // code.
  if (code == kChildDone && __lsan_do_recoverable_leak_check() != 0) code = kChildLeaked;
  flush_everything();
#endif
  // Sent after a throw too, since the parent takes the exception's message from the pipe.
  tarq_test::write_all(fd, text);
  ::close(fd);
  // _exit: the child must not run the parent's atexit handlers or flush its
  // copies of the parent's stdio buffers.
  _exit(code);
}

std::string how_child_ended(int status, int timeout_seconds, const std::string& text) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // The alarm set in run_child arrives as this signal, so it is reported as a timeout and not as
    // a crash.
    if (signal == SIGALRM) return "no end within " + std::to_string(timeout_seconds) + " s";
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  if (!WIFEXITED(status)) return "ended in an unknown way";
  switch (WEXITSTATUS(status)) {
    case kChildThrew: return text;
    case kChildLeaked: return "leaked memory";
    case kChildNoFolder: return "could not work in its folder";
    default: return "exit code " + std::to_string(WEXITSTATUS(status));
  }
}

}  // namespace child_processes

ChildRun run_in_child(const std::string& folder, int timeout_seconds, const std::function<std::string()>& body) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) {
    run.how_ended = "pipe failed";
    return run;
  }
  child_processes::flush_everything();  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    run.how_ended = "fork failed";
    return run;
  }
  if (pid == 0) {
    ::close(fds[0]);
    // Does not return, so the child never goes on into the parent's half below.
    child_processes::run_child(fds[1], folder, timeout_seconds, body);
  }
  ::close(fds[1]);
  // The pipe ends only once no writer is left, hence the close just above. Reading comes before
  // waitpid because a child with more text than the pipe holds would block in its write and never
  // exit.
  const std::string text = tarq_test::read_all(fds[0]);
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.out = child_processes::whole_file(std::filesystem::path(folder) / child_processes::kOutFile);
  run.err = child_processes::whole_file(std::filesystem::path(folder) / child_processes::kErrFile);
  run.finished = WIFEXITED(status) && WEXITSTATUS(status) == child_processes::kChildDone;
  if (run.finished) {
    // Text from a child that threw or leaked is not handed on here; for a throw it becomes
    // how_ended.
    run.text = text;
  } else {
    run.how_ended = child_processes::how_child_ended(status, timeout_seconds, text);
  }
  return run;
}

std::string sanitizer_report_line(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos) {
      return line;
    }
  }
  return {};
}

}  // namespace sweeps
