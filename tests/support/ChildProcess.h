#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace rollway::testing {

/// A program run with pipes on its standard input and output (standard error is kept apart), for
/// end-to-end tests that talk to `rollway` the way a QA script does.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void WriteLine(const std::string& line);
  /// Ends the program's standard input.
  void CloseInput();
  /// The next line of standard output, or nothing at end of output.
  std::optional<std::string> ReadLine();
  /// Closes standard input and waits; the exit code (128 + signal when killed).
  int Wait();
  void Kill();
  /// Everything the program wrote to standard error (after it ended).
  std::string ErrorOutput();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int error_ = -1;
  std::string buffer_;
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
