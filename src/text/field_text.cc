#include "text/field_text.h"

#include <algorithm>
#include <cstring>

std::string_view field_text(std::string_view text, std::size_t start, std::size_t length) {
  const std::size_t skipped = start - 1;
  if (skipped >= text.size()) return {};
  return text.substr(skipped, length);
}

void overlay_text(std::span<char> target, std::size_t start, std::size_t length,
                  std::string_view source) {
  const std::size_t skipped = start - 1;
  if (skipped >= target.size()) return;
  const std::size_t count = std::min({source.size(), target.size() - skipped, length});
  if (count > 0) std::memcpy(target.data() + skipped, source.data(), count);
}
