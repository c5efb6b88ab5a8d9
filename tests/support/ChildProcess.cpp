/*
 * Forks a program onto three pipes and lets a test talk to it line by line under deadlines.
 * Reading and waiting both go through Pump, which polls standard output and standard error
 * together and appends to one buffer for each, so neither pipe fills up while the caller waits for
 * the other. ReadLine cuts lines from the first buffer and ErrorOutput returns the second. The
 * process is reaped once, in Wait, and the stored exit code marks that it is gone.
 */
#include "support/ChildProcess.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <thread>
#include <utility>

namespace rollway::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments)
    : program_(arguments.empty() ? std::string() : arguments.front()) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child must drop its copies of the pipe ends: holding the write end of its own input, it
    // would never see that input end.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; 127 is the shell's code for a command not found. _exit skips
    // the exit handlers and stream buffers copied from the test process.
    _exit(127);
  }
  // The parent closes the child's ends, since a write end kept here would stop read from ever
  // returning 0 at the end of an output.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  input_ = in[1];
  output_ = out[0];
  error_ = err[0];
  // Holds for the whole test process: a write to a program that has ended then returns -1, which
  // WriteLine handles, instead of killing the tests.
  signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  // No exit code means not yet reaped, so the program is killed and waited for, leaving no zombie.
  if (!exitCode_) {
    Kill();
    Wait();
  }
  for (int fd : {input_, output_, error_}) {
    if (fd >= 0) close(fd);
  }
}

void ChildProcess::WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  std::size_t written = 0;
  while (written < text.size()) {
    // A pipe may accept only part of the text, so the loop goes on from the first unwritten byte.
    ssize_t n = write(input_, text.data() + written, text.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

bool ChildProcess::Pump(Deadline deadline) {
  pollfd fds[2];
  nfds_t count = 0;
  for (int fd : {output_, error_}) {
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  }
  if (count == 0) return false;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // A passed deadline is clamped to 0, which still collects what has already arrived; a negative
  // time-out would make poll wait without limit.
  const int ready = poll(fds, count, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  for (nfds_t i = 0; i < count; ++i) {
    // A hang-up sets revents as well, and the read then returns 0, which marks the end of that
    // output.
    if (fds[i].revents == 0) continue;
    // A reference, so that the -1 below lands in the member itself.
    int& fd = fds[i].fd == output_ ? output_ : error_;
    std::string& into = fds[i].fd == output_ ? buffer_ : errorBuffer_;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      into.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(fd);  // the end of that output
      fd = -1;
    }
  }
  return true;
}

void ChildProcess::TimedOut(const std::string& what, std::chrono::milliseconds timeout) {
  ADD_FAILURE() << fmt::format("{} from {} did not come within {}; the program is killed", what, program_,
                               std::chrono::duration_cast<std::chrono::seconds>(timeout));
  Kill();
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  const Deadline deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::size_t newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    if (output_ < 0) {
      if (buffer_.empty()) return std::nullopt;
      // A last line without a newline is still handed out, once.
      return std::exchange(buffer_, {});
    }
    // The clock is checked too, because Pump drops fractions of a millisecond: with 0.4 ms left it
    // polls for 0 ms and may return false early.
    if (!Pump(deadline) && std::chrono::steady_clock::now() >= deadline) {
      TimedOut("a line of output", timeout);
      return std::nullopt;
    }
  }
}

void ChildProcess::CloseInput() {
  if (input_ >= 0) {
    close(input_);
    input_ = -1;
  }
}

int ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (exitCode_) return *exitCode_;
  CloseInput();
  const Deadline deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      TimedOut("the end", timeout);
      waitpid(pid_, &status, 0);  // killed: this returns at once
      break;
    }
    // Keep the pipes drained meanwhile, so a program writing a lot is not held up by them.
    if (!Pump(std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)))) {
      // With both outputs closed Pump returns false at once, and without this pause the loop would
      // spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // A program ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return *exitCode_;
}

void ChildProcess::Kill() {
  // Once the process is reaped its id may belong to another one, so no signal is sent then.
  if (pid_ > 0 && !exitCode_) kill(pid_, SIGKILL);
}

std::string ChildProcess::ErrorOutput(std::chrono::milliseconds timeout) {
  const Deadline deadline = std::chrono::steady_clock::now() + timeout;
  while (error_ >= 0) {
    if (!Pump(deadline) && std::chrono::steady_clock::now() >= deadline) {
      TimedOut("the end of standard error", timeout);
      break;
    }
  }
  return errorBuffer_;
}

RunResult RunProgram(const std::vector<std::string>& arguments, const std::string& input) {
  ChildProcess child(arguments);
  if (!input.empty()) {
    std::string text = input;
    // WriteLine adds a newline of its own, so "a" and "a\n" both arrive as "a\n".
    if (text.back() == '\n') text.pop_back();
    child.WriteLine(text);
  }
  child.CloseInput();
  RunResult result{0, {}, {}};
  while (std::optional<std::string> line = child.ReadLine()) result.output += *line + "\n";
  result.error = child.ErrorOutput();
  result.exitCode = child.Wait();
  return result;
}

}  // namespace rollway::testing
