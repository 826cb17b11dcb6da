/*
 * Forks a child that runs the body under the named locale and sends its text back through a pipe,
 * while the parent turns that text and the child's exit code into a ChildOutcome. The exit code is
 * read first: kChildNoLocale means the body never ran, and kChildDone means the text is the
 * result. Any other ending counts as a failed child.
 */
#include "tests/support/locale_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <locale>

#include "tests/support/descriptor_io.h"

namespace tarq_test {
namespace {

// Exit codes of the child that the parent tells apart.
constexpr int kChildDone = 0;
constexpr int kChildNoLocale = 3;

[[noreturn]] void run_child(int fd, const std::string& locale_name,
                            const std::function<std::string()>& body) {
  if (std::setlocale(LC_ALL, locale_name.c_str()) == nullptr) _exit(kChildNoLocale);
  std::string text;
  try {
    // Inside the try because std::locale throws for a name it can't build; that reaches the parent
    // as an "exception: " text with finished true.
    std::locale::global(std::locale(locale_name));
    text = body();
  } catch (const std::exception& e) {
    text = std::string("exception: ") + e.what();
  } catch (...) {
    text = "exception: unknown";
  }
  write_all(fd, text);
  ::close(fd);
  // _exit: the child must not run the parent's atexit handlers or flush its
  // copies of the parent's stdio buffers.
  _exit(kChildDone);
}

}  // namespace

ChildOutcome run_in_locale(const std::string& locale_name, const std::function<std::string()>& body) {
  ChildOutcome outcome;
  int fds[2];
  if (::pipe(fds) != 0) {
    outcome.text = "pipe failed";
    return outcome;
  }
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    outcome.text = "fork failed";
    return outcome;
  }
  if (pid == 0) {
    ::close(fds[0]);
    run_child(fds[1], locale_name, body);
  }
  ::close(fds[1]);
  // Read before waiting: a child whose text overfills the pipe blocks until someone reads, so
  // waiting first could hang both.
  std::string text = read_all(fds[0]);
  ::close(fds[0]);
  int status = 0;
  // A signal can interrupt the wait, so EINTR retries.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kChildNoLocale) {
    outcome.text = "locale " + locale_name + " is not available (scripts/setup.sh generates it)";
    return outcome;
  }
  outcome.locale_set = true;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != kChildDone) {
    outcome.text = "child process failed: " + text;
    return outcome;
  }
  outcome.finished = true;
  outcome.text = text;
  return outcome;
}

}  // namespace tarq_test
