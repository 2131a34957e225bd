#ifndef QUILLMAP_SERVICES_MIRIADE_XML_FEED_H_
#define QUILLMAP_SERVICES_MIRIADE_XML_FEED_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The calling convention of expat's handlers, without the parser's own declarations.
#include <expat_external.h>

#include "platform/file_system.h"

namespace quillmap {

// The bytes of an answer fed to expat: the bytes already read first, then the file in
// blocks read straight into expat's own buffer, each event handed to the handler; text
// only while the handler wants it (want_text), so that expat makes no call for the text
// a reader passes over. Memory stays bounded: a token longer than kMaxTokenBytes is
// refused.
//
// The handler is told the parse one event at a time, expat calling its members
//   void start_element(const char* written_name, const char** attributes);
//   void end_element(const char* written_name);
//   void character_data(std::string_view text);
// directly (no virtual call: an answer makes dozens of events a row). Names are given
// as written, prefix and all ("vot:TD"): the answer's elements are matched by their
// local names (local_xml_name_of), any prefix dropped, bound to a namespace or not,
// which a handler finds only where it must (expat has matched an end to its start).
// Attributes are as written, in pairs of name and value ended by a null.
class MiriadeXmlFeed {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::size_t kMaxTokenBytes = 1 << 20;

  // `file` is kept open by the caller; `peeked` are its first bytes, already read.
  template <class Handler>
  MiriadeXmlFeed(InputFile& file, std::string peeked, Handler& handler)
      : MiriadeXmlFeed(file, std::move(peeked),
                       Events{&handler, &start_of<Handler>, &end_of<Handler>, &text_of<Handler>}) {}
  ~MiriadeXmlFeed();
  MiriadeXmlFeed(const MiriadeXmlFeed&) = delete;
  MiriadeXmlFeed& operator=(const MiriadeXmlFeed&) = delete;

  // Parses to the end of the answer (true), or to malformed XML or a stop() (false).
  // Throws Failure for a token over kMaxTokenBytes and for a file that cannot be read.
  bool run();
  // From a handler: ends the parse at this event.
  void stop();
  // Whether character_data is called for the text that follows (at first it is).
  void want_text(bool wanted);

  // The line of the event being handled, or where expat found the XML malformed.
  std::uint64_t line() const;
  // expat's message for malformed XML, and whether the answer ended inside a token or
  // an element (it was cut short) rather than being malformed.
  std::string_view error_message() const;
  bool ended_early() const;

 private:
  struct Expat;
  InputFile& file_;
  std::string peeked_;
  Expat* expat_;
  std::uint64_t fed_bytes_ = 0;
  std::uint64_t last_event_byte_ = 0;  // where the token not yet parsed begins

  // The handler and expat's calls of it.
  struct Events {
    void* handler;
    void(XMLCALL* start)(void*, const XML_Char*, const XML_Char**);
    void(XMLCALL* end)(void*, const XML_Char*);
    void(XMLCALL* text)(void*, const XML_Char*, int);
  };
  MiriadeXmlFeed(InputFile& file, std::string peeked, Events events);

  template <class Handler>
  static void XMLCALL start_of(void* handler, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Handler*>(handler)->start_element(name, attributes);
  }
  template <class Handler>
  static void XMLCALL end_of(void* handler, const XML_Char* name) {
    static_cast<Handler*>(handler)->end_element(name);
  }
  template <class Handler>
  static void XMLCALL text_of(void* handler, const XML_Char* text, int length) {
    static_cast<Handler*>(handler)->character_data(
        std::string_view(text, static_cast<std::size_t>(length)));
  }

  Events events_;
};

// `name` without its prefix: "vot:TABLE" is "TABLE".
std::string_view local_xml_name(std::string_view name);
// The same of a name as expat gives it, found in one pass over its bytes.
std::string_view local_xml_name_of(const char* name);

// The value of the attribute `name` of a start tag, or "".
std::string_view xml_attribute(const char** attributes, std::string_view name);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_XML_FEED_H_
