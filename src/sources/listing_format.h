#ifndef QUILLMAP_SOURCES_LISTING_FORMAT_H_
#define QUILLMAP_SOURCES_LISTING_FORMAT_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillmap {

// The format of a listing file: what --format asks, and what `auto` tells by the
// content. Each format but `auto` and `listing` is one table reader, entered once in
// the table of table_formats.cc.
enum class ListingFormat {
  kAuto,      // "auto": told by the content
  kListing,   // "listing": the fixed-column listing
  kHorizons,  // "horizons": a JPL Horizons observer table (text, CSV or the API's JSON)
  kMpc,       // "mpc": a Minor Planet Center ephemeris page or its pasted table
  kMiriade,   // "miriade": an IMCCE Miriade ephemeris answer (VOTable)
  kElements,  // "elements": orbital elements (MPC, Horizons, SBDB), rows computed from them
  // "miriade-text": an IMCCE Miriade ephemeris answer as text (-mime=text)
  kMiriadeText,
};

// The format `name` names, or nothing for any other text.
std::optional<ListingFormat> parse_listing_format(std::string_view name);

// The name --format gives `format`.
std::string_view listing_format_name(ListingFormat format);

// Every name --format takes, in a sentence: "auto, listing, ... or elements".
std::string listing_format_names();

// Every name --format takes, each with what it reads, in a sentence for --help:
// "auto (the default: told by its content), listing (the fixed columns), ...".
std::string listing_format_help();

}  // namespace quillmap

#endif  // QUILLMAP_SOURCES_LISTING_FORMAT_H_
