// Converts each shipped example listing with the built program and compares the
// catalog it writes, byte for byte, with the catalog shipped beside the listing.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <system_error>

#include "gtest/gtest.h"

namespace {

namespace fs = std::filesystem;

struct Example {
  const char* base_name;
  const char* kind_answer;
};

std::ostream& operator<<(std::ostream& out, const Example& example) {
  return out << example.base_name;
}

fs::path examples_dir() { return fs::path(QUILLMAP_SOURCE_DIR) / "examples"; }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh directory under the test's temporary directory, removed with everything
// in it when the test ends; `path` is empty when it could not be made.
struct ScratchDir {
  ScratchDir() {
    std::string pattern = (fs::path(testing::TempDir()) / "quillmap_examples_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  fs::path path;
};

// Runs the program in `dir` with standard input from `dir`/answers and standard
// output to `dir`/transcript; returns the wait status.
int run_program_in(const fs::path& dir) {
  pid_t child = fork();
  if (child == 0) {
    int in = open((dir / "answers").c_str(), O_RDONLY);
    int out = open((dir / "transcript").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    execl(QUILLMAP_PROGRAM, QUILLMAP_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (child > 0) waitpid(child, &status, 0);
  return status;
}

// The number of lines of a CR LF listing that start with a year from 2000 to 2199,
// counted without the program's reader: each of them must give one record.
int count_dated_lines(const std::string& listing) {
  int count = 0;
  for (std::size_t start = 0; start < listing.size();) {
    std::size_t end = listing.find('\r', start);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    if (line.size() >= 4 && line.find_first_not_of("0123456789") >= 4) {
      int year = std::stoi(line.substr(0, 4));
      if (year >= 2000 && year <= 2199) ++count;
    }
    start = end + 2;
  }
  return count;
}

class ExamplesTest : public testing::TestWithParam<Example> {};

TEST_P(ExamplesTest, ShippedCatalogHasOneRecordPerDatedLine) {
  const Example& example = GetParam();
  std::string listing = read_file(examples_dir() / (std::string(example.base_name) + ".TXT"));
  std::string catalog = read_file(examples_dir() / (std::string(example.base_name) + ".VXC"));
  ASSERT_FALSE(listing.empty());
  ASSERT_FALSE(catalog.empty()) << "examples/" << example.base_name
                                << ".VXC is missing: run examples/make_examples.py --catalogs";
  EXPECT_EQ(catalog.size(), 102u * static_cast<std::size_t>(count_dated_lines(listing)));
}

TEST_P(ExamplesTest, ConvertsToTheShippedCatalog) {
  const Example& example = GetParam();
  const std::string name = example.base_name;
  ScratchDir scratch;
  const fs::path& dir = scratch.path;
  ASSERT_FALSE(dir.empty());
  fs::copy_file(examples_dir() / (name + ".TXT"), dir / (name + ".TXT"));
  write_file(dir / "answers", name + "\n" + example.kind_answer + "\n");

  int status = run_program_in(dir);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string transcript = read_file(dir / "transcript");
  EXPECT_NE(transcript.find("CONVERSION COMPLETE"), std::string::npos) << transcript;
  std::string produced = read_file(dir / (name + ".VXC"));
  std::string expected = read_file(examples_dir() / (name + ".VXC"));
  ASSERT_EQ(produced.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(produced[i], expected[i]) << "first difference at record " << i / 102 + 1
                                        << ", position " << i % 102 + 1;
  }
}

std::string example_test_name(const testing::TestParamInfo<Example>& param_info) {
  return param_info.param.base_name;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ExamplesTest,
                         testing::Values(Example{"C2023A3", "C"}, Example{"PALLAS", "A"}),
                         example_test_name);

}  // namespace
