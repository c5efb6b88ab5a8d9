// Every console example in docs/console.md, run as written: the answers the page shows are the
// answers the console gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/GlRequired.h"

namespace rollway {
namespace {

struct Example {
  int line = 0;
  std::string input;                   // the commands, one a line
  std::vector<std::string> arguments;  // after `rollway console`
  std::string output;                  // the answers shown
};

/// "$ printf 'A\nB\n' | rollway console FLAGS", then the answers up to the closing fence.
std::vector<Example> ReadExamples(const std::string& path) {
  std::ifstream file(path);
  std::vector<Example> examples;
  std::string text;
  int number = 0;
  while (std::getline(file, text)) {
    ++number;
    const std::string start = "$ printf '";
    const std::string pipe = "' | rollway console";
    const std::size_t end = text.find(pipe);
    if (!text.starts_with(start) || end == std::string::npos) continue;
    Example example;
    example.line = number;
    const std::string format = text.substr(start.size(), end - start.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
      if (format[i] == '\\' && i + 1 < format.size() && format[i + 1] == 'n') {
        example.input += '\n';
        ++i;
      } else {
        example.input += format[i];
      }
    }
    std::istringstream flags(text.substr(end + pipe.size()));
    for (std::string flag; flags >> flag;) example.arguments.push_back(flag);
    while (std::getline(file, text) && text != "```") {
      ++number;
      example.output += text + "\n";
    }
    ++number;
    examples.push_back(example);
  }
  return examples;
}

/// Every path under /tmp/ in `text` moved into `folder`, so examples write nothing outside the test.
std::string Relocate(std::string text, const std::string& folder) {
  for (std::size_t at = text.find("/tmp/"); at != std::string::npos; at = text.find("/tmp/", at)) {
    text.replace(at, 5, folder + "/");
    at += folder.size() + 1;
  }
  return text;
}

TEST(ConsoleDocsTest, EveryExampleAnswersAsThePageShows) {
  const std::vector<Example> examples = ReadExamples(std::string(ROLLWAY_SOURCE_DIR) + "/docs/console.md");
  ASSERT_GE(examples.size(), 4u) << "the examples of docs/console.md were not found";
  for (const Example& example : examples) {
    SCOPED_TRACE(::testing::Message() << "docs/console.md:" << example.line);
    platform::ScratchFolder folder;
    std::vector<std::string> arguments{ROLLWAY_BINARY, "console"};
    for (const std::string& argument : example.arguments)
      arguments.push_back(Relocate(argument, folder.Path().string()));
    const auto run = testing::RunProgram(arguments, Relocate(example.input, folder.Path().string()));
    if (run.output.find("error: no off-screen drawing") != std::string::npos) {
      ROLLWAY_WITHOUT_GL() << run.output;
    }
    EXPECT_EQ(run.exitCode, 0) << run.error;
    EXPECT_EQ(run.output, example.output);
  }
}

}  // namespace
}  // namespace rollway
