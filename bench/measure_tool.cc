// Runs a command, waits for it, and prints on one line, separated by blanks: its wall
// time in seconds, its user and system CPU time in seconds, its peak resident size
// in KiB (ru_maxrss from wait4) and its exit status (128 + the signal number when a
// signal ended it). The command's own exit status is not this tool's: the tool exits
// 0 whenever it could run the command and wait for it.
//
// Usage: measure_tool [--stdin PATH] [--stdout PATH] [--] COMMAND [ARGUMENT...]
//   --stdin PATH   the command reads its standard input from PATH
//   --stdout PATH  the command writes its standard output to PATH (created or emptied)
//
// The command is started with fork(2), not vfork or posix_spawn, so the peak size
// counts only what the command itself touches and the small resident part of this
// tool that a fork copies.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

struct Options {
  const char* stdin_path = nullptr;
  const char* stdout_path = nullptr;
  char** command = nullptr;  // argv of the command, ended by nullptr
};

void print_usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--stdin PATH] [--stdout PATH] [--] COMMAND [ARGUMENT...]\n",
               program);
}

// Reads the options; false when they are not usable.
bool parse_options(int argc, char** argv, Options& options) {
  int index = 1;
  for (; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--") {
      ++index;
      break;
    }
    if ((argument == "--stdin" || argument == "--stdout") && index + 1 < argc) {
      (argument == "--stdin" ? options.stdin_path : options.stdout_path) = argv[++index];
      continue;
    }
    if (argument.starts_with("--")) return false;
    break;
  }
  if (index >= argc) return false;
  options.command = argv + index;
  return true;
}

double seconds_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double now_seconds() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// In the child: puts `path` on descriptor `target`, or ends the child.
void redirect(const char* path, int flags, int target) {
  const int fd = ::open(path, flags, 0666);
  if (fd < 0 || ::dup2(fd, target) < 0) {
    std::fprintf(stderr, "measure_tool: cannot open %s: %s\n", path, std::strerror(errno));
    ::_exit(127);
  }
  ::close(fd);
}

// In the child: sets up the standard streams and becomes the command.
[[noreturn]] void become_command(const Options& options) {
  if (options.stdin_path != nullptr) redirect(options.stdin_path, O_RDONLY, STDIN_FILENO);
  if (options.stdout_path != nullptr) {
    redirect(options.stdout_path, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
  }
  ::execvp(options.command[0], options.command);
  std::fprintf(stderr, "measure_tool: cannot run %s: %s\n", options.command[0],
               std::strerror(errno));
  ::_exit(127);
}

int exit_status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    print_usage(argv[0]);
    return 2;
  }
  std::fflush(nullptr);
  const double start = now_seconds();
  const pid_t child = ::fork();
  if (child < 0) {
    std::fprintf(stderr, "measure_tool: cannot fork: %s\n", std::strerror(errno));
    return 1;
  }
  if (child == 0) become_command(options);

  int wait_status = 0;
  rusage usage{};
  pid_t waited;
  do {
    waited = ::wait4(child, &wait_status, 0, &usage);
  } while (waited < 0 && errno == EINTR);
  const double wall = now_seconds() - start;
  if (waited < 0) {
    std::fprintf(stderr, "measure_tool: cannot wait: %s\n", std::strerror(errno));
    return 1;
  }
  std::printf("%.6f %.6f %.6f %ld %d\n", wall, seconds_of(usage.ru_utime),
              seconds_of(usage.ru_stime), usage.ru_maxrss, exit_status_of(wait_status));
  return 0;
}
