#ifndef QUILLMAP_SERVICES_MIRIADE_XML_FEED_H_
#define QUILLMAP_SERVICES_MIRIADE_XML_FEED_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quillmap {

// What a Miriade answer's parse tells, one event at a time. Names are given as written,
// prefix and all ("vot:TD"): the answer's elements are matched by their local names
// (local_xml_name_of), any prefix dropped, bound to a namespace or not, which a handler
// finds only where it must (expat has matched an end to its start). Attributes are as
// written, in pairs of name and value ended by a null.
class MiriadeXmlHandler {
 public:
  virtual void start_element(const char* written_name, const char** attributes) = 0;
  virtual void end_element(const char* written_name) = 0;
  virtual void character_data(std::string_view text) = 0;

 protected:
  ~MiriadeXmlHandler() = default;
};

// The bytes of an answer fed to expat: the bytes already read first, then the file in
// blocks read straight into expat's own buffer, each event handed to the handler; text
// only while the handler wants it (want_text), so that expat makes no call for the text
// a reader passes over. Memory stays bounded: a token longer than kMaxTokenBytes is
// refused.
class MiriadeXmlFeed {
 public:
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  static constexpr std::size_t kMaxTokenBytes = 1 << 20;

  // `file` is kept open by the caller; `peeked` are its first bytes, already read.
  MiriadeXmlFeed(InputFile& file, std::string peeked, MiriadeXmlHandler& handler);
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
  MiriadeXmlHandler& handler_;
  Expat* expat_;
  std::uint64_t fed_bytes_ = 0;
  std::uint64_t last_event_byte_ = 0;  // where the token not yet parsed begins

  static void on_start(void* user_data, const char* name, const char** attributes);
  static void on_end(void* user_data, const char* name);
  static void on_text(void* user_data, const char* text, int length);
};

// `name` without its prefix: "vot:TABLE" is "TABLE".
std::string_view local_xml_name(std::string_view name);
// The same of a name as expat gives it, found in one pass over its bytes.
std::string_view local_xml_name_of(const char* name);

// The value of the attribute `name` of a start tag, or "".
std::string_view xml_attribute(const char** attributes, std::string_view name);

}  // namespace quillmap

#endif  // QUILLMAP_SERVICES_MIRIADE_XML_FEED_H_
