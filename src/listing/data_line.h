#ifndef QUILLMAP_LISTING_DATA_LINE_H_
#define QUILLMAP_LISTING_DATA_LINE_H_

#include <string_view>

// True when the year in columns 1-4 of `line` lies from 2000 to 2199: the line
// is a data line and becomes a record; every other line is skipped silently.
// Throws Failure when the year field is too large for a Single.
bool is_data_line(std::string_view line);

#endif  // QUILLMAP_LISTING_DATA_LINE_H_
