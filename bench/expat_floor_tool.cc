// Parses an XML file with expat and nothing else, for the benchmark of the Miriade road:
// its floor, the instructions expat itself takes for the same bytes. The file is read
// in blocks of 64 KiB straight into expat's buffer, as the reader feeds it, and no
// handler is set. Exits 1 when the file cannot be read or is not well-formed.
//
// Usage: expat_floor_tool FILE

#include <expat.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: expat_floor_tool FILE\n");
    return 2;
  }
  std::FILE* const file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  constexpr int kBlockBytes = 64 * 1024;
  XML_Parser const parser = XML_ParserCreate(nullptr);
  int status = 0;
  for (;;) {
    void* const buffer = XML_GetBuffer(parser, kBlockBytes);
    if (buffer == nullptr) {
      status = 1;
      break;
    }
    const std::size_t count = std::fread(buffer, 1, kBlockBytes, file);
    const bool last = count == 0;
    if (XML_ParseBuffer(parser, static_cast<int>(count), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      std::fprintf(stderr, "%s: %s\n", argv[1], XML_ErrorString(XML_GetErrorCode(parser)));
      status = 1;
      break;
    }
    if (last) break;
  }
  XML_ParserFree(parser);
  std::fclose(file);
  return status;
}
