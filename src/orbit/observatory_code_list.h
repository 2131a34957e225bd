#ifndef QUILLMAP_ORBIT_OBSERVATORY_CODE_LIST_H_
#define QUILLMAP_ORBIT_OBSERVATORY_CODE_LIST_H_

#include <string>
#include <string_view>
#include <vector>

#include "orbit/observatory_code.h"

namespace quillmap {

// The codes of the MPC's list as its page (ObsCodes.html) prints them: the lines after
// the heading "Code  Long.   cos      sin    Name" up to the end of the page's <pre>,
// each in the list's fixed columns (code 1-3, longitude 4-13, rho cos phi' 14-21,
// rho sin phi' 22-30, name from 31). Each code's views point into `page`; its name is
// as printed, HTML's character references (&amp; and the like) left for the caller.
// Throws Failure, naming the line, for a page without the heading or a line that is
// not a code in those columns, so that a damaged list never becomes a table.
std::vector<ObservatoryCode> read_observatory_code_list(std::string_view page);

// `name` with the four character references HTML gives plain text (&amp; &lt; &gt;
// &quot;) read back as their characters.
std::string unescaped_html_text(std::string_view name);

}  // namespace quillmap

#endif  // QUILLMAP_ORBIT_OBSERVATORY_CODE_LIST_H_
