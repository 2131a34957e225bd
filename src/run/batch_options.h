#ifndef QUILLMAP_RUN_BATCH_OPTIONS_H_
#define QUILLMAP_RUN_BATCH_OPTIONS_H_

#include <optional>
#include <string>

namespace quillmap {

// What --all asks beyond one run's options: a catalog for every object of a file of
// orbital elements, as the command line's options say.
struct BatchOptions {
  // --into: the directory the catalogs are written into, as given; nothing for the
  // working directory.
  std::optional<std::string> into;
  // --brighter: keep an object one of whose rows is brighter than this magnitude.
  std::optional<double> brighter;
  // --elongation: keep an object one of whose rows (the same row as --brighter's, when
  // both are given) is at least this many degrees from the Sun.
  std::optional<double> elongation;
  // --kind: 'C' for the comets only, 'A' for the minor planets only.
  std::optional<char> kind;
  // --objects: a file of the designations to keep, one a line.
  std::optional<std::string> objects_file;
  // -j, --jobs: how many objects are computed at once; 0 for every core available.
  unsigned jobs = 0;
  // --quiet: no progress line on a terminal.
  bool quiet = false;
  // --chart with --all: a chart beside each catalog.
  bool charts = false;
};

}  // namespace quillmap

#endif  // QUILLMAP_RUN_BATCH_OPTIONS_H_
