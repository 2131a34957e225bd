#ifndef QUILLMAP_TEXT_TYPOGRAPHIC_SIGNS_H_
#define QUILLMAP_TEXT_TYPOGRAPHIC_SIGNS_H_

#include <string>
#include <string_view>

namespace quillmap {

// The signs that word processors, web pages and mail programs put in place of the
// ASCII ones a service printed, each folded back to the one byte it stands for, so a
// pasted table reads as the service wrote it and keeps its columns (one character,
// one byte): in UTF-8, U+2212 MINUS SIGN, U+2010 HYPHEN, U+2011 NON-BREAKING HYPHEN,
// U+2012 FIGURE DASH, U+2013 EN DASH, U+FE63 SMALL HYPHEN-MINUS and U+FF0D FULLWIDTH
// HYPHEN-MINUS to '-'; U+FF0B FULLWIDTH PLUS SIGN to '+'; U+00A0 NO-BREAK SPACE,
// U+2007 FIGURE SPACE, U+2009 THIN SPACE and U+202F NARROW NO-BREAK SPACE to ' '. The
// Latin-1 no-break space, a lone byte 160 that is no part of a UTF-8 sequence, is
// folded to ' ' too. Every other byte stays as it is.

// True when `text` holds a sign that fold_typographic_signs changes (a quick test,
// so that a line of plain ASCII is never copied).
bool has_typographic_signs(std::string_view text);

// `text` with its typographic signs folded.
std::string fold_typographic_signs(std::string_view text);

// `text` as it reads with its signs folded: `text` itself when it holds none (nothing is
// copied), else the folded text, kept in `folded` (valid while `folded` is unchanged).
std::string_view with_typographic_signs_folded(std::string_view text, std::string& folded);

}  // namespace quillmap

#endif  // QUILLMAP_TEXT_TYPOGRAPHIC_SIGNS_H_
