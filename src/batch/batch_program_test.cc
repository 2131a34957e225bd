// The batch (--all) as the operator runs it: the built program on a file of real
// comet lines, on one thread and on several, stopped by signals and a full disk, and
// showing its progress on a terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_test_support.h"
#include "testing/pty_test_support.h"

namespace quillmap {
namespace {

std::string read_whole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Real CometEls.txt lines of eight comets (data/elements/README.md).
const std::string kComets = read_whole(QUILLMAP_SOURCE_DIR "/data/elements/cometels_sample.txt");

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every file of `directory` with its bytes.
std::map<std::string, std::string> files_in(const std::filesystem::path& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    files[entry.path().filename().string()] = read_whole(entry.path());
  }
  return files;
}

const std::vector<std::string> kYear2027 = {"--from=2027-01-01", "--to=2027-12-31"};
constexpr std::uintmax_t kYearBytes = 365 * 102;

// The one line a batch gives for its comets computed without non-gravitational forces.
std::string without_forces(const std::string& comets) {
  return "quillmap: CometEls.txt: " + comets +
         " computed without non-gravitational forces (these elements give none)\n";
}

ProgramResult run_batch(const ScratchDirectory& dir, std::vector<std::string> arguments) {
  std::vector<std::string> all = {"--all", "-l", "CometEls.txt"};
  all.insert(all.end(), kYear2027.begin(), kYear2027.end());
  all.insert(all.end(), arguments.begin(), arguments.end());
  return run_program(dir, "", {.arguments = all});
}

TEST(BatchProgram, WritesTheCatalogsOneRunPerObjectWritesWhateverTheThreads) {
  ScratchDirectory dir;
  dir.write("CometEls.txt", kComets);
  for (const std::string filter : {"", "--brighter=12"}) {
    std::map<std::string, std::string> written;
    std::string summary;
    // One thread, then every core (no -j).
    for (const std::string jobs : {"-j1", ""}) {
      const std::string into = "out" + (jobs.empty() ? "-all" : jobs) + filter;
      std::filesystem::create_directory(dir / into);
      std::vector<std::string> arguments = {"--into=" + into};
      if (!jobs.empty()) arguments.push_back(jobs);
      if (!filter.empty()) arguments.push_back(filter);
      const ProgramResult result = run_batch(dir, arguments);
      ASSERT_EQ(result.exit_status, 0) << result.errors;
      EXPECT_EQ(result.errors, without_forces(filter.empty() ? "8 comets" : "1 comet"));
      if (summary.empty()) summary = result.output;
      EXPECT_EQ(result.output, summary) << jobs;
      const std::map<std::string, std::string> files = files_in(dir / into);
      if (written.empty()) written = files;
      EXPECT_TRUE(files == written) << jobs << " " << filter;
    }
    EXPECT_EQ(written.size(), filter.empty() ? 8u : 1u) << summary;
    if (!filter.empty()) {
      EXPECT_EQ(summary,
                "quillmap: CometEls.txt: 1 catalog written of 8 objects; left out: 7 by "
                "--brighter; 0 refused; 0 failed\n");
    }
    // Each is the catalog of one run asked for the object by its designation.
    const struct {
      const char* object;
      const char* name;
    } objects[] = {{"C/2009 K3", "C2009K3"}, {"C/2010 F4", "C2010F4"}, {"C/2010 M1", "C2010M1"},
                   {"C/2010 R1", "C2010R1"}, {"128P-B", "0128P-B"},    {"141P-D", "0141P-D"},
                   {"C/1995 O1", "C1995O1"}, {"2P", "0002P"}};
    std::filesystem::create_directories(dir / "single");
    for (const auto& one : objects) {
      const auto catalog = written.find(std::string(one.name) + ".VXC");
      if (catalog == written.end()) continue;
      std::vector<std::string> arguments = {"-l", "../CometEls.txt",
                                            std::string("--object=") + one.object};
      arguments.insert(arguments.end(), kYear2027.begin(), kYear2027.end());
      arguments.insert(arguments.end(), {one.name, "C"});
      const ProgramResult single =
          run_program(dir, "", {.subdirectory = "single", .arguments = arguments});
      ASSERT_EQ(single.exit_status, 0) << single.errors;
      // Compared whole, not shown: a catalog of a year is 37 KB.
      EXPECT_TRUE(dir.read(std::string("single/") + one.name + ".VXC") == catalog->second)
          << one.name;
      EXPECT_EQ(catalog->second.size(), kYearBytes) << one.name;
    }
  }
}

TEST(BatchProgram, ADirectoryThatCannotTakeTheCatalogsIsRefusedBeforeAnyWork) {
  ScratchDirectory dir;
  dir.write("CometEls.txt", kComets);
  dir.write("a-file", "");
  const struct {
    const char* into;
    const char* reason;
  } cases[] = {
      {"missing",
       "quillmap: missing: the catalogs cannot be written there: No such file or "
       "directory\n"},
      {"a-file", "quillmap: a-file: the catalogs cannot be written there: Not a directory\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = run_batch(dir, {std::string("--into=") + c.into});
    EXPECT_EQ(result.exit_status, 2) << c.into;
    EXPECT_EQ(result.errors, c.reason);
    EXPECT_EQ(result.output, "");
  }
  EXPECT_EQ(files_in(dir.path()).size(), 5u) << "CometEls.txt, a-file and the streams only";
}

TEST(BatchProgram, AFileThatHoldsNoElementsIsRefusedAsARunRefusesIt) {
  ScratchDirectory dir;
  dir.write("CometEls.txt",
            read_whole(QUILLMAP_SOURCE_DIR "/examples/PALLAS.TXT"));  // a listing
  const ProgramResult result = run_batch(dir, {});
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.errors,
            "quillmap: CometEls.txt: --all computes the objects of a file of orbital elements; "
            "this is a fixed-column listing\n");
  EXPECT_EQ(result.output,
            "quillmap: CometEls.txt: 0 catalogs written of 0 objects; 0 refused; 0 failed\n");
}

TEST(BatchProgram, AFullDiskStopsTheBatchWithItsReason) {
  ScratchDirectory dir;
  const std::vector<std::string> lines = lines_of(kComets);
  // 2P (the last line) second: one catalog before it, six after.
  std::string file = lines[0] + "\n" + lines.back() + "\n";
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) file += lines[i] + "\n";
  dir.write("CometEls.txt", file);
  std::filesystem::create_directory(dir / "out");
  std::filesystem::create_symlink("/dev/full", dir / "out/0002P.VXC");
  const ProgramResult result = run_batch(dir, {"--into=out", "-j1"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.errors,
            "quillmap: out/0002P.VXC: No space left on device\n" + without_forces("1 comet"));
  // The objects counted are those read when the batch stopped (the reader runs a few
  // objects ahead, as far as it got): every one read and not written is not done.
  int objects = 0, not_done = 0;
  ASSERT_EQ(std::sscanf(result.output.c_str(),
                        "quillmap: CometEls.txt: 1 catalog written of %d objects; 0 refused; "
                        "0 failed; %d not done\n",
                        &objects, &not_done),
            2)
      << result.output;
  EXPECT_GE(objects, 2);
  EXPECT_LE(objects, 8);
  EXPECT_EQ(not_done, objects - 1) << result.output;
  const std::map<std::string, std::string> files = files_in(dir / "out");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.begin()->second.size(), kYearBytes);
}

// Many objects, so that a signal finds the batch at work: Encke's real line renumbered.
std::string many_comets(int count) {
  const std::string encke = lines_of(kComets).back();
  std::string file;
  for (int n = 2; n < 2 + count; ++n) {
    std::string line = encke;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", n);
    line.replace(0, 4, number);
    const std::string printed = std::to_string(n) + "P/Encke";
    line.replace(102, printed.size() + 2, printed + "  ");
    file += line + "\n";
  }
  return file;
}

TEST(BatchProgram, ASignalStopsTheBatchWithEveryCatalogWhole) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    ScratchDirectory dir;
    dir.write("CometEls.txt", many_comets(400));
    std::filesystem::create_directory(dir / "out");
    std::vector<std::string> arguments = {"--all", "-l", "CometEls.txt", "--into=out", "-j2"};
    arguments.insert(arguments.end(), kYear2027.begin(), kYear2027.end());
    const StartedProgram program = start_program(dir, "", {.arguments = arguments});
    // Once a first catalog is whole, the batch is at work on others.
    ASSERT_TRUE(wait_for_size(dir / "out/0002P.VXC", kYearBytes));
    ::kill(program.pid, signal_number);
    const ProgramResult result = wait_for(program);
    EXPECT_EQ(result.signal_number, signal_number) << result.errors;
    const std::map<std::string, std::string> files = files_in(dir / "out");
    EXPECT_GE(files.size(), 1u);
    EXPECT_LT(files.size(), 400u);
    for (const auto& [name, bytes] : files) {
      EXPECT_EQ(bytes.size(), kYearBytes) << name << " after signal " << signal_number;
    }
    EXPECT_NE(result.output.find(" not done\n"), std::string::npos) << result.output;
  }
}

TEST(BatchProgram, ShowsItsProgressOnATerminalOnly) {
  ScratchDirectory dir;
  dir.write("CometEls.txt", kComets);
  // Not a terminal: no progress line.
  const ProgramResult piped = run_batch(dir, {});
  EXPECT_EQ(piped.exit_status, 0);
  EXPECT_EQ(piped.errors, without_forces("8 comets"));
  // On the terminal, its line ends in CR LF.
  std::string note = without_forces("8 comets");
  note.insert(note.size() - 1, "\r");

  for (const bool quiet : {false, true}) {
    PseudoTerminal terminal;
    if (!terminal.unavailable().empty()) GTEST_SKIP() << terminal.unavailable();
    const std::string path = dir.path().string();
    const pid_t program = start_on_terminal(terminal, [path, quiet] {
      if (chdir(path.c_str()) != 0) return 125;
      execl(QUILLMAP_PROGRAM, QUILLMAP_PROGRAM, "--all", "-l", "CometEls.txt", "--from=2027-01-01",
            "--to=2027-12-31", "--into=.", quiet ? "--quiet" : "-j2", static_cast<char*>(nullptr));
      return 126;
    });
    ChildOutput& screen = terminal.screen();
    ASSERT_TRUE(screen.wait_for("quillmap: CometEls.txt: 8 catalogs written of 8 objects"));
    const std::string before_summary = screen.came_before();
    const int status = wait_for_end(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (quiet) {
      EXPECT_EQ(before_summary, note) << "--quiet";
    } else {
      // The last drawing tells every object done, then the line is blanked for the
      // note and the summary.
      const std::string last = "\rquillmap: 8 of 8 objects, 8 catalogs, ";
      const std::size_t drawn = before_summary.rfind(last);
      ASSERT_NE(drawn, std::string::npos) << before_summary;
      const std::size_t blanked = before_summary.rfind("\r ");
      EXPECT_GT(blanked, drawn);
      EXPECT_TRUE(before_summary.ends_with(" \r" + note)) << before_summary;
    }
  }
}

}  // namespace
}  // namespace quillmap
