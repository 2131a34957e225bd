#include "services/miriade_xml_feed.h"

#include <expat.h>

#include <algorithm>
#include <utility>

#include "base/failure_and_stop.h"

namespace quillmap {

// The parser itself, kept out of the header. Names reach the handlers as written, with
// their prefix: the answer's elements are matched by their local names, so an answer
// whose prefix no xmlns binds is read as one that declares it.
struct MiriadeXmlFeed::Expat {
  XML_Parser parser;
};

std::string_view local_xml_name(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view local_xml_name_of(const char* name) {
  const char* local = name;
  const char* at = name;
  for (; *at != '\0'; ++at) {
    if (*at == ':') local = at + 1;
  }
  return {local, static_cast<std::size_t>(at - local)};
}

std::string_view xml_attribute(const char** attributes, std::string_view name) {
  for (const char** a = attributes; *a != nullptr; a += 2) {
    if (name == *a) return a[1];
  }
  return {};
}

MiriadeXmlFeed::MiriadeXmlFeed(InputFile& file, std::string peeked, Events events)
    : file_(file), peeked_(std::move(peeked)), expat_(new Expat{nullptr}), events_(events) {
  expat_->parser = XML_ParserCreate(nullptr);
  if (expat_->parser == nullptr) {
    delete expat_;
    throw Failure("not enough memory");
  }
  XML_SetUserData(expat_->parser, events_.handler);
  XML_SetElementHandler(expat_->parser, events_.start, events_.end);
  XML_SetCharacterDataHandler(expat_->parser, events_.text);
}

MiriadeXmlFeed::~MiriadeXmlFeed() {
  XML_ParserFree(expat_->parser);
  delete expat_;
}

void MiriadeXmlFeed::stop() { XML_StopParser(expat_->parser, XML_FALSE); }

void MiriadeXmlFeed::want_text(bool wanted) {
  XML_SetCharacterDataHandler(expat_->parser, wanted ? events_.text : nullptr);
}

bool MiriadeXmlFeed::run() {
  XML_Parser const parser = expat_->parser;
  std::size_t peeked_at = 0;
  for (;;) {
    if (fed_bytes_ - last_event_byte_ > kMaxTokenBytes) {
      throw Failure("an XML token (a tag, a comment or a declaration) over " +
                    std::to_string(kMaxTokenBytes) + " bytes at line " + std::to_string(line()));
    }
    void* const buffer = XML_GetBuffer(parser, static_cast<int>(kBlockBytes));
    if (buffer == nullptr) throw Failure("not enough memory");
    std::size_t count = 0;
    if (peeked_at < peeked_.size()) {
      count = std::min(kBlockBytes, peeked_.size() - peeked_at);
      std::copy_n(peeked_.data() + peeked_at, count, static_cast<char*>(buffer));
      peeked_at += count;
      if (peeked_at == peeked_.size()) std::string().swap(peeked_);  // no longer needed
    } else {
      count = file_.read(static_cast<char*>(buffer), kBlockBytes);
    }
    fed_bytes_ += count;
    const bool last = count == 0;
    if (XML_ParseBuffer(parser, static_cast<int>(count), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      return false;
    }
    if (last) return true;
    // After a parse, expat's position is just past its last event: where the token it
    // could not finish begins. It has none (-1) after a parse that made no progress,
    // whose token is the one before.
    const XML_Index at = XML_GetCurrentByteIndex(parser);
    if (at >= 0) last_event_byte_ = static_cast<std::uint64_t>(at);
  }
}

std::uint64_t MiriadeXmlFeed::line() const { return XML_GetCurrentLineNumber(expat_->parser); }

std::string_view MiriadeXmlFeed::error_message() const {
  return XML_ErrorString(XML_GetErrorCode(expat_->parser));
}

bool MiriadeXmlFeed::ended_early() const {
  const XML_Error code = XML_GetErrorCode(expat_->parser);
  return code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
         code == XML_ERROR_PARTIAL_CHAR || code == XML_ERROR_UNCLOSED_CDATA_SECTION;
}

}  // namespace quillmap
