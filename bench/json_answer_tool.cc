// Writes a Horizons table (text or CSV, as horizons_csv_tool makes it) as the answer of
// the Horizons API would carry it, {"signature": {...}, "result": TABLE} in that order, for the
// benchmark of the JSON answer against the same rows as CSV.
//
// Usage: json_answer_tool TABLE ANSWER

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: json_answer_tool TABLE ANSWER\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream out(argv[2], std::ios::binary);
  // The members in the order the API writes them, the signature first (nlohmann's object
  // would order them by name).
  out << R"({"signature":{"source":"NASA/JPL Horizons API","version":"1.2"},"result":)"
      << nlohmann::json(table).dump() << "}";
  if (!in || !out.flush()) {
    std::cerr << "json_answer_tool: cannot read " << argv[1] << " or write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
