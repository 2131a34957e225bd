#include "batch/batch_run.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/failure_and_stop.h"
#include "batch/catalog_naming.h"
#include "batch/object_catalog.h"
#include "batch/object_filters.h"
#include "designations/object_names.h"
#include "elements/elements_file.h"
#include "elements/elements_table.h"
#include "listing/numbered_lines.h"
#include "platform/processors.h"
#include "run/reason_line.h"
#include "sources/format_recognition.h"
#include "sources/table_formats.h"
#include "text/words.h"

namespace quillmap {

namespace {

// The mark of a note a completed run gave, which the batch gives once.
constexpr char kNoteMark = '\x01';

// Ends the reading of the file when the batch stops.
struct ReadingStopped {};

// One object handed to the threads: its place in the file's order, its elements and
// its catalog's name.
struct Job {
  std::uint64_t sequence = 0;
  FileObject object;
  std::string name;
};

// Why the batch stopped before its end, if it did.
struct Stop {
  enum class Kind { kNone, kFailure, kTermination, kBreak } kind = Kind::kNone;
  ExitStatus status = ExitStatus::kCompleted;
  std::string lines;  // the reason lines of a failure
  int signal_number = 0;

  static Stop by_signal(int signal_number) {
    Stop stop;
    stop.kind = Kind::kTermination;
    stop.signal_number = signal_number;
    return stop;
  }
  static Stop by_break() {
    Stop stop;
    stop.kind = Kind::kBreak;
    return stop;
  }
  static Stop by_failure(ExitStatus status, std::string lines) {
    Stop stop;
    stop.kind = Kind::kFailure;
    stop.status = status;
    stop.lines = std::move(lines);
    return stop;
  }
};

// The objects in flight between the file's reader and the threads, and what became of
// each, given back in the file's order.
class Schedule {
 public:
  Schedule(std::string listing, std::size_t capacity)
      : listing_(std::move(listing)), capacity_(capacity) {}

  // Hands `job` to the threads, waiting while the queue is full; `tick` runs every
  // kTick meanwhile. Throws ReadingStopped once the batch stops.
  template <typename Tick>
  void push(Job job, Tick tick) {
    std::unique_lock lock(mutex_);
    while (queue_.size() >= capacity_ && stop_.kind == Stop::Kind::kNone) {
      to_reader_.wait_for(lock, kTick);
      lock.unlock();
      tick();
      lock.lock();
    }
    if (stop_.kind != Stop::Kind::kNone) throw ReadingStopped{};
    ++total_;
    pending_.insert(job.sequence);
    queue_.push_back(std::move(job));
    to_threads_.notify_one();
  }

  // The next job, or nothing when the queue is closed and empty or the batch stopped.
  std::optional<Job> take() {
    std::unique_lock lock(mutex_);
    to_threads_.wait(lock,
                     [&] { return !queue_.empty() || closed_ || stop_.kind != Stop::Kind::kNone; });
    if (queue_.empty() || stop_.kind != Stop::Kind::kNone) return std::nullopt;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    to_reader_.notify_one();
    return job;
  }

  // No more jobs come.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    to_threads_.notify_all();
  }

  // An object finished: its line on the error report (or none) and how it counts.
  void finish(std::uint64_t sequence, std::string text, bool queued,
              const std::function<void()>& count) {
    std::lock_guard lock(mutex_);
    if (!queued) ++total_;
    if (queued) pending_.erase(sequence);
    ++done_;
    count();
    if (!text.empty()) texts_.emplace(sequence, std::move(text));
    if (queued) to_reader_.notify_one();
  }

  // Stops the batch, the first stop's reason kept.
  void stop(Stop stop) {
    std::lock_guard lock(mutex_);
    if (stop_.kind == Stop::Kind::kNone) stop_ = std::move(stop);
    to_threads_.notify_all();
    to_reader_.notify_all();
  }
  bool stopped() {
    std::lock_guard lock(mutex_);
    return stop_.kind != Stop::Kind::kNone;
  }
  Stop stop_reason() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  // Waits up to kTick for a change.
  void wait_a_tick() {
    std::unique_lock lock(mutex_);
    to_reader_.wait_for(lock, kTick);
  }

  // The lines of the objects finished before every one still in flight (all of them
  // with `all`), in the file's order, each once.
  std::vector<std::string> lines_in_order(bool all) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    while (!texts_.empty() &&
           (all || pending_.empty() || texts_.begin()->first < *pending_.begin())) {
      lines.push_back(std::move(texts_.begin()->second));
      texts_.erase(texts_.begin());
    }
    return lines;
  }

  BatchProgress progress(bool all_read, double seconds) {
    std::lock_guard lock(mutex_);
    return {done_, total_, all_read, written_, seconds};
  }
  // The objects still queued when the batch stopped, which no thread will take.
  std::uint64_t abandoned() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

  std::uint64_t written_ = 0;  // guarded by mutex_, through finish()'s `count`

 private:
  static constexpr std::chrono::milliseconds kTick{100};

  std::string listing_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable to_threads_;  // a job queued, the queue closed, the batch stopped
  std::condition_variable to_reader_;   // room in the queue, an object finished, a stop
  std::deque<Job> queue_;
  bool closed_ = false;
  std::set<std::uint64_t> pending_;
  std::map<std::uint64_t, std::string> texts_;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
  Stop stop_;
};

// The summary's counts, guarded by the schedule's lock.
struct Counts {
  std::uint64_t refused = 0;
  std::uint64_t failed = 0;
  std::uint64_t not_done = 0;
  std::uint64_t without_nongravitational = 0;  // comets written without those forces
  std::array<std::uint64_t, 5> left_out{};     // by LeftOut
};

std::string reason_line(std::string_view file, std::string_view text) {
  std::ostringstream line;
  write_reason_line(line, file, text);
  return line.str();
}

std::string plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The names listed in the file of --objects, one a line, in its order, each by its
// name_key and as given, a name listed again left out; blank lines and lines that begin
// with '#' are none.
std::vector<std::pair<std::string, std::string>> listed_names(FileSystem& files,
                                                              const std::string& path) {
  const std::unique_ptr<InputFile> file = files.open_for_reading(path);
  NumberedLines lines(*file, std::string());
  std::vector<std::pair<std::string, std::string>> names;
  std::unordered_set<std::string> keys;
  while (const std::optional<std::string_view> line = lines.next()) {
    const std::string_view name = trim_blanks(*line);
    if (name.empty() || name.starts_with('#')) continue;
    std::string key = name_key(name);
    if (keys.insert(key).second) names.emplace_back(std::move(key), std::string(name));
  }
  file->close();
  return names;
}

// "A, B, C, D, E and 4 more": the first names of `names`, as the reasons list them.
std::string listed(const std::vector<std::string>& names) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

}  // namespace

BatchRun::BatchRun(const BatchPlatform& platform, RunOptions run_options, BatchOptions options,
                   PlaceOfElements place_of)
    : platform_(platform),
      run_options_(std::move(run_options)),
      options_(std::move(options)),
      place_of_(std::move(place_of)) {}

ExitStatus BatchRun::run() {
  std::ostream& report = platform_.error_report;
  FileSystem& files = platform_.files;
  const std::string listing = run_options_.listing_file.value_or("");
  const EphemerisWindow window = *run_options_.window;
  try {
    ElementsTable checked(NamedElements{}, window);  // refuses a window no run computes
  } catch (const UsageFailure& failure) {
    write_reason_line(report, failure.what());
    report << "Try 'quillmap --help'.\n";
    return ExitStatus::kUsageError;
  }

  // The directory of the catalogs, refused before any work when a file cannot be made
  // in it.
  std::string directory = options_.into.value_or("");
  if (!directory.empty() && !directory.ends_with('/')) directory += '/';
  try {
    const std::string check = directory + kWritableCheckName;
    files.open_for_writing(check, files.standard_streams())->close();
    files.remove_file(check);
  } catch (const Failure& failure) {
    write_reason_line(report, directory.empty() ? "." : options_.into.value(),
                      "the catalogs cannot be written there: " + failure.reason());
    return ExitStatus::kWriteFailure;
  }

  ObjectFilters filters{options_.kind, std::nullopt, options_.brighter, options_.elongation, {}};
  // --objects: each name_key, and the name as given.
  std::vector<std::pair<std::string, std::string>> listed_objects;
  std::unique_ptr<InputFile> file;
  try {
    if (options_.objects_file) {
      listed_objects = listed_names(files, *options_.objects_file);
      filters.object_keys.emplace();
      for (const auto& [key, name] : listed_objects) filters.object_keys->insert(key);
    }
    file = files.open_for_reading(listing);
  } catch (const Failure& failure) {
    write_reason_line(report, failure.file(), failure.reason());
    return ExitStatus::kOpenFailure;
  }

  RunOptions each_run = run_options_;
  each_run.object.reset();
  each_run.format = ListingFormat::kElements;
  if (!directory.empty()) each_run.catalog_directory = directory;
  const ObjectCatalogs catalogs(files, platform_.stops, each_run, filters, options_.charts,
                                place_of_);

  const unsigned jobs = options_.jobs != 0 ? options_.jobs : available_processors();
  Schedule schedule(listing, 4 * std::size_t{jobs} + 16);
  Counts counts;
  const auto started = std::chrono::steady_clock::now();
  bool all_read = false;
  std::set<std::string> notes_given;
  const auto give_lines = [&](bool all) {
    std::vector<std::string> lines = schedule.lines_in_order(all);
    if (lines.empty()) return;
    if (platform_.progress) platform_.progress->clear();
    for (std::string& line : lines) {
      // A note a completed run gives (rows outside the years kept) is the same for
      // every object of the window: it is given once.
      if (line.starts_with(kNoteMark)) {
        line.erase(0, 1);
        if (!notes_given.insert(line).second) continue;
      }
      report << line;
    }
    report.flush();
  };
  const auto tick = [&] {
    give_lines(false);
    if (platform_.progress) {
      const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
      platform_.progress->show(schedule.progress(all_read, seconds.count()));
    }
  };
  const auto stop_if_asked = [&] {
    if (const int signal_number = platform_.stops.termination_signal()) {
      schedule.stop(Stop::by_signal(signal_number));
    } else if (platform_.stops.break_requested()) {
      schedule.stop(Stop::by_break());
    }
    return schedule.stopped();
  };

  const auto work = [&] {
    while (std::optional<Job> job = schedule.take()) {
      if (stop_if_asked()) {
        schedule.finish(job->sequence, {}, true, [&] { ++counts.not_done; });
        break;
      }
      CatalogOutcome outcome;
      try {
        outcome = catalogs.write(job->object, job->name);
      } catch (const Terminated& terminated) {
        schedule.stop(Stop::by_signal(terminated.signal_number));
        schedule.finish(job->sequence, {}, true, [&] { ++counts.not_done; });
        break;
      } catch (const OperatorBreak&) {
        schedule.stop(Stop::by_break());
        schedule.finish(job->sequence, {}, true, [&] { ++counts.not_done; });
        break;
      } catch (const std::bad_alloc&) {
        outcome = CatalogOutcome::failed("not enough memory");
      } catch (const std::exception& failure) {
        outcome = CatalogOutcome::failed(failure.what());
      }
      std::string text;
      switch (outcome.kind) {
        case CatalogOutcome::Kind::kWritten:
          if (!outcome.notes.empty()) text = kNoteMark + outcome.notes;
          schedule.finish(job->sequence, std::move(text), true, [&] {
            ++schedule.written_;
            if (outcome.without_nongravitational) ++counts.without_nongravitational;
          });
          if (outcome.break_pressed) schedule.stop(Stop::by_break());
          break;
        case CatalogOutcome::Kind::kLeftOut:
          schedule.finish(job->sequence, {}, true,
                          [&] { ++counts.left_out[static_cast<int>(outcome.left_out)]; });
          break;
        case CatalogOutcome::Kind::kFailed:
          text = outcome.reason_is_lines
                     ? outcome.reason
                     : reason_line(listing, "line " + std::to_string(job->object.named.line) +
                                                ": " + job->object.named.names.shown() + ": " +
                                                outcome.reason);
          schedule.finish(job->sequence, std::move(text), true, [&] { ++counts.failed; });
          break;
        case CatalogOutcome::Kind::kStopped:
          schedule.stop(Stop::by_failure(outcome.status, outcome.reason));
          schedule.finish(job->sequence, {}, true, [&] { ++counts.not_done; });
          break;
      }
    }
  };

  std::optional<Failure> read_failure;
  std::exception_ptr unexpected;
  {
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < jobs; ++i) threads.emplace_back(work);
    std::uint64_t sequence = 0;
    std::unordered_map<std::string, std::uint64_t> names;  // of the objects kept so far
    NumberedLines lines(*file, std::string());
    const double from_jd = 2451545.0 + (window.from.julian_epoch - 2000.0) * 365.25;
    try {
      // Under `auto` the file is told as one run tells it: only a file of elements has
      // objects to compute.
      if (run_options_.format == ListingFormat::kAuto) {
        FormatRecognition recognition;
        const ToldFormat told = recognise_format(lines, recognition);
        if (!told.refusal.empty()) throw Failure(told.refusal);
        if (told.format != ListingFormat::kElements) {
          const TableFormat* format = table_format(told.format);
          throw Failure(std::string("--all computes the objects of a file of orbital elements; "
                                    "this is ") +
                        (format ? std::string(format->description) : "a fixed-column listing"));
        }
      }
      read_each_object(
          lines, from_jd,
          [&](FileObject object) {
            if (stop_if_asked()) throw ReadingStopped{};
            const std::uint64_t at = sequence++;
            const LeftOut left_out = filters.before_rows(object);
            if (left_out != LeftOut::kKept) {
              schedule.finish(at, {}, false,
                              [&] { ++counts.left_out[static_cast<int>(left_out)]; });
              if (at % 4096 == 0) tick();
              return;
            }
            std::string name = catalog_name_of(object);
            std::string refusal;
            if (name.empty()) {
              refusal = "no catalog name can be made of its designation";
            } else if (const auto [used, added] = names.emplace(name, object.named.line); !added) {
              refusal = "its catalog " + name + ".VXC would be that of line " +
                        std::to_string(used->second) + "; left out";
            }
            if (!refusal.empty()) {
              schedule.finish(at,
                              reason_line(listing, "line " + std::to_string(object.named.line) +
                                                       ": " + refusal),
                              false, [&] { ++counts.refused; });
              return;
            }
            schedule.push(Job{at, std::move(object), std::move(name)}, tick);
          },
          [&](std::uint64_t line, const std::string& reason) {
            if (stop_if_asked()) throw ReadingStopped{};
            schedule.finish(sequence++,
                            reason_line(listing, "line " + std::to_string(line) + ": " + reason),
                            false, [&] { ++counts.refused; });
          });
      file->close();
    } catch (const ReadingStopped&) {
    } catch (const LineFailure& failure) {
      read_failure = Failure(
          listing, "line " + std::to_string(lines.number()) + ": " + std::string(failure.what()));
    } catch (const Failure& failure) {
      read_failure =
          Failure(failure.file().empty() ? listing : failure.file(),
                  failure.file().empty() ? std::string(failure.what()) : failure.reason());
    } catch (const Terminated& terminated) {
      schedule.stop(Stop::by_signal(terminated.signal_number));
    } catch (const std::bad_alloc&) {
      read_failure = Failure(listing, "not enough memory");
    } catch (...) {
      // Given on once the threads have stopped.
      unexpected = std::current_exception();
      schedule.stop(Stop::by_failure(ExitStatus::kUntrappedFailure, {}));
    }
    if (read_failure) schedule.stop(Stop::by_failure(ExitStatus::kReadFailure, {}));
    all_read = !schedule.stopped();
    schedule.close();
    // The threads finish what they hold; meanwhile the lines and the progress go on.
    // Once the batch stops, the objects still queued are left undone.
    for (;;) {
      tick();
      const BatchProgress now = schedule.progress(all_read, 0);
      const std::uint64_t left = schedule.stopped() ? schedule.abandoned() : 0;
      if (now.done + left == now.total) break;
      stop_if_asked();
      schedule.wait_a_tick();
    }
  }
  if (unexpected) std::rethrow_exception(unexpected);
  counts.not_done += schedule.abandoned();
  give_lines(true);
  if (platform_.progress) {
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
    platform_.progress->show(schedule.progress(all_read, seconds.count()), true);
    platform_.progress->clear();
  }

  const Stop stop = schedule.stop_reason();
  if (stop.kind == Stop::Kind::kFailure && !stop.lines.empty()) report << stop.lines;
  if (read_failure) write_reason_line(report, read_failure->file(), read_failure->reason());
  if (all_read) {
    std::vector<std::string> unmatched;
    for (const auto& [key, name] : listed_objects) {
      if (!filters.matched_keys.contains(key)) unmatched.push_back(name);
    }
    if (!unmatched.empty()) {
      write_reason_line(report, *options_.objects_file,
                        plural(unmatched.size(), "name answers", "names answer") +
                            " to no object of " + listing + ": " + listed(unmatched));
    }
  }

  // One run tells its comet so; a batch of thousands tells their number once.
  if (counts.without_nongravitational != 0) {
    write_reason_line(report, listing,
                      plural(counts.without_nongravitational, "comet", "comets") +
                          " computed without non-gravitational forces (these elements give none)");
  }
  const BatchProgress done = schedule.progress(all_read, 0);
  std::string summary = plural(done.written, "catalog", "catalogs") + " written of " +
                        plural(done.total, "object", "objects");
  std::string left_out;
  const auto add_left_out = [&](bool given, LeftOut why, std::string_view option) {
    if (!given) return;
    left_out += (left_out.empty() ? "" : ", ") +
                std::to_string(counts.left_out[static_cast<int>(why)]) + " by " +
                std::string(option);
  };
  add_left_out(options_.kind.has_value(), LeftOut::kKind, "--kind");
  add_left_out(options_.objects_file.has_value(), LeftOut::kObjects, "--objects");
  add_left_out(options_.brighter.has_value(), LeftOut::kBrighter, "--brighter");
  add_left_out(options_.elongation.has_value(), LeftOut::kElongation, "--elongation");
  if (!left_out.empty()) summary += "; left out: " + left_out;
  summary += "; " + std::to_string(counts.refused) + " refused; " + std::to_string(counts.failed) +
             " failed";
  if (counts.not_done != 0) summary += "; " + std::to_string(counts.not_done) + " not done";
  platform_.output << "quillmap: " << listing << ": " << summary << "\n" << std::flush;

  switch (stop.kind) {
    case Stop::Kind::kTermination:
      throw_terminated(stop.signal_number);
    case Stop::Kind::kBreak:
      throw OperatorBreak{};
    case Stop::Kind::kFailure:
      return stop.status;
    case Stop::Kind::kNone:
      break;
  }
  return counts.refused + counts.failed != 0 ? ExitStatus::kObjectsFailed : ExitStatus::kCompleted;
}

}  // namespace quillmap
