#ifndef QUILLMAP_RUN_COMMAND_LINE_H_
#define QUILLMAP_RUN_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/batch_options.h"
#include "run/run_options.h"

namespace quillmap {

// What the program's arguments ask for: quillmap [OPTION]... [BASE [KIND]].
struct CommandLine {
  enum class Action {
    kConvert,      // the run, its first prompts answered by `answers`
    kShowHelp,     // -h, --help
    kShowVersion,  // -V, --version
    kUsageError,   // arguments that cannot be read: `usage_error` says why
  };
  Action action = Action::kConvert;
  // The operands BASE and KIND, in that order, zero to two of them, as given.
  std::vector<std::string> answers;
  // The options that the run takes, for kConvert.
  RunOptions run_options;
  // --all and the options of a batch: a catalog for every object of the file.
  std::optional<BatchOptions> batch;
  // One line for a usage error, without the program's name, for example
  // "unrecognized option '--frobnicate'".
  std::string usage_error;
};

// Reads the arguments after the program's name with getopt_long. Options may come
// before, between and after the operands; "--" ends them, so an operand that starts
// with "-" follows it. The first help or version option decides, unless an argument
// before it is wrong. Nothing is written and the environment is not consulted.
CommandLine parse_command_line(std::span<const char* const> arguments);

// The text of --help, ending in a line feed.
std::string_view help_text();
// The text of --version: the version and the source of the boundary table, ending in
// a line feed.
std::string version_text();

}  // namespace quillmap

#endif  // QUILLMAP_RUN_COMMAND_LINE_H_
