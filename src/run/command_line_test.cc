/*
 * Feeds argument lists to the parser and compares the whole result: the action, the option fields
 * and the exact error text. Each list goes through one helper and starts after the program's name.
 * Two tests follow what `--chart` means with and without `--all`; the last runs a table of refused
 * command lines.
 */
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmap {
namespace {

// The parser gets a view of this by-value vector, which stays alive until the call returns.
CommandLine parsed(std::vector<const char*> arguments) { return parse_command_line(arguments); }

TEST(CommandLine, AllTakesTheBatchsOptions) {
  const CommandLine line =
      parsed({"--all", "-l", "CometEls.txt", "--from=2027-01-01", "--to=2027-12-31", "--into=out",
              "--brighter=12", "--elongation=45", "--kind=C", "--objects=list.txt", "-j", "3",
              "--quiet", "--chart"});
  ASSERT_EQ(line.action, CommandLine::Action::kConvert) << line.usage_error;
  // An assertion rather than an expectation, because the lines below dereference the optional.
  ASSERT_TRUE(line.batch);
  EXPECT_EQ(line.batch->into, "out");
  EXPECT_EQ(line.batch->brighter, 12);
  EXPECT_EQ(line.batch->elongation, 45);
  EXPECT_EQ(line.batch->kind, 'C');
  EXPECT_EQ(line.batch->objects_file, "list.txt");
  EXPECT_EQ(line.batch->jobs, 3u);
  EXPECT_TRUE(line.batch->quiet);
  EXPECT_TRUE(line.batch->charts) << "--chart takes no file with --all";
  EXPECT_FALSE(line.run_options.chart_path);
  EXPECT_EQ(line.run_options.listing_file, "CometEls.txt");
  // The dates of `--from` and `--to` land in the run's options, not the batch's.
  EXPECT_TRUE(line.run_options.window);
}

TEST(CommandLine, WithoutAllChartStillTakesItsFile) {
  // The file is a separate argument here. Were it not taken by `--chart`, it would count as an
  // operand, making three with the two C's, where at most two are allowed.
  const CommandLine line = parsed({"--chart", "C.svg", "C", "C"});
  ASSERT_EQ(line.action, CommandLine::Action::kConvert) << line.usage_error;
  EXPECT_FALSE(line.batch);
  EXPECT_EQ(line.run_options.chart_path, "C.svg");
}

TEST(CommandLine, RefusesABatchThatCannotRun) {
  struct Case {
    std::vector<const char*> arguments;
    const char* reason;
  };
  // Order matters where a line has two faults: `--brighter=bright` also lacks `--from` and `--to`,
  // yet the bad value is what must be reported. Messages use the long name even for a short
  // option, so `-j 4` is told as '--jobs'.
  const Case cases[] = {
      {{"--all", "--from=2027-01-01", "--to=2027-12-31"},
       "'--all' needs the file of elements: -l FILE"},
      {{"--all", "-l", "-", "--from=2027-01-01", "--to=2027-12-31"},
       "'--all' cannot read standard input ('-l -')"},
      {{"--all", "-l", "E.txt"}, "'--all' needs '--from' and '--to'"},
      {{"--all", "-l", "E.txt", "--object=2P", "--from=2027-01-01", "--to=2027-12-31"},
       "'--all' and '--object' exclude each other"},
      {{"--all", "-l", "E.txt", "--from=2027-01-01", "--to=2027-12-31", "NAME"},
       "'--all' names each catalog itself: no operand 'NAME'"},
      {{"-l", "E.txt", "--brighter=12", "X", "C"}, "option '--brighter' is for a batch (--all)"},
      {{"-j", "4", "X", "C"}, "option '--jobs' is for a batch (--all)"},
      {{"--all", "-l", "E.txt", "--brighter=bright"},
       "invalid value 'bright' for '--brighter': a magnitude"},
      {{"--all", "-l", "E.txt", "--elongation=190"},
       "invalid value '190' for '--elongation': degrees from 0 to 180"},
      {{"--all", "-l", "E.txt", "--kind=comet"},
       "invalid kind 'comet' for '--kind': C (comets) or A (minor planets)"},
      {{"--all", "-l", "E.txt", "-j", "0"},
       "invalid number of jobs '0': a whole number from 1 to 1024"},
      {{"--all", "-l", "E.txt", "-j", "2.5"},
       "invalid number of jobs '2.5': a whole number from 1 to 1024"},
      {{"--all", "-l", "E.txt", "--into="}, "option '--into' requires a directory"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parsed(c.arguments);
    // The expected reason is printed on a mismatch to identify the case, and the loop goes on to
    // the rest.
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError) << c.reason;
    EXPECT_EQ(line.usage_error, c.reason);
  }
}

}  // namespace
}  // namespace quillmap
