#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace rollway::testing {

/// A program run with pipes on its standard input and output (standard error is kept apart), for
/// end-to-end tests that talk to `rollway` the way a QA script does.
///
/// Every read and wait has a deadline: a program that hangs or stops answering fails the test with a
/// message naming what was awaited, and is killed, instead of holding the test until CTest's time-out.
class ChildProcess {
 public:
  /// Long enough for the slowest build (the sanitizers'), far below CTest's time-out.
  static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};

  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void WriteLine(const std::string& line);
  /// Ends the program's standard input.
  void CloseInput();
  /// The next line of standard output, or nothing at end of output (or, with a test failure, when
  /// none came within `timeout`).
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = kDefaultTimeout);
  /// Closes standard input and waits; the exit code (128 + signal when killed). A program still
  /// running after `timeout` fails the test and is killed.
  int Wait(std::chrono::milliseconds timeout = kDefaultTimeout);
  void Kill();
  /// Everything the program wrote to standard error, up to its end (or `timeout`).
  std::string ErrorOutput(std::chrono::milliseconds timeout = kDefaultTimeout);

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  /// Reads whatever arrives on standard output or error before `deadline`; false when nothing
  /// did and neither has ended.
  bool Pump(Deadline deadline);
  /// Fails the test for `what` not coming in time, and kills the program.
  void TimedOut(const std::string& what, std::chrono::milliseconds timeout);

  std::string program_;
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string buffer_;
  std::string errorBuffer_;
  std::optional<int> exitCode_;
};

/// Runs the program to its end with `input` on standard input; its exit code and outputs.
struct RunResult {
  int exitCode;
  std::string output;
  std::string error;
};
RunResult RunProgram(const std::vector<std::string>& arguments, const std::string& input = "");

}  // namespace rollway::testing
