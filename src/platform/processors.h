#ifndef QUILLMAP_PLATFORM_PROCESSORS_H_
#define QUILLMAP_PLATFORM_PROCESSORS_H_

namespace quillmap {

// How many processors this process may run on (its affinity mask, sched_getaffinity(2)),
// at least 1.
unsigned available_processors();

}  // namespace quillmap

#endif  // QUILLMAP_PLATFORM_PROCESSORS_H_
