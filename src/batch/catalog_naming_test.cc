/*
 * Checks catalog_name_of from a FileObject down to the finished name. Rows with packed columns go
 * through the comet or minor planet unpacking, and rows whose packed field is empty go straight to
 * the printed designation. The second test gives packed columns that yield no name and expects the
 * printed one instead.
 */
#include "batch/catalog_naming.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmap {
namespace {

// Sets just the three fields catalog_name_of reads; an empty `packed` makes it skip the unpacking.
FileObject object_of(std::string packed, bool comet, std::string printed) {
  FileObject object;
  object.packed_columns = std::move(packed);
  object.comet = comet;
  object.named.elements.designation = std::move(printed);
  return object;
}

TEST(CatalogNaming, NamesEachKindOfDesignationReadably) {
  struct Case {
    const char* what;
    const char* packed;  // columns 1-12 of the line, as the MPC's files hold them
    bool comet;
    const char* printed;
    const char* name;
  };
  const Case cases[] = {
      {"numbered periodic comet", "0002P       ", true, "2P/Encke", "0002P"},
      {"fragment of a numbered comet", "0128P      b", true, "128P/Shoemaker-Holt", "0128P-B"},
      {"fragment of two letters", "0073P     bt", true, "73P/Schwassmann-Wachmann", "0073P-BT"},
      {"interstellar object", "0003I       ", true, "3I/ATLAS", "0003I"},
      {"long-period comet", "    CJ95O010", true, "C/1995 O1 (Hale-Bopp)", "C1995O1"},
      {"periodic comet not numbered", "    PJ96R020", true, "P/1996 R2 (Lagerkvist)", "P1996R2"},
      {"comet of a large cycle", "    CK14UR1N", true, "C/2014 UN271", "C2014UN271"},
      {"fragment of a comet", "    CK05R01b", true, "C/2005 R1-B", "C2005R1-B"},
      {"numbered minor planet", "00433       ", false, "(433) Eros", "00433"},
      {"six-digit number", "A0345       ", false, "(100345)", "100345"},
      {"provisional designation", "K16Ge1X     ", false, "2016 GX401", "2016GX401"},
      // Not an MPC line: named from the printed designation.
      {"printed comet", "", true, "C/2023 A3 (Tsuchinshan-ATLAS)", "C2023A3"},
      {"printed numbered comet", "", true, "1P/Halley", "0001P"},
      {"printed numbered minor planet", "", false, "(1) Ceres", "00001"},
      {"printed provisional designation", "", false, "2024 AA", "2024AA"},
      {"nothing to keep", "", false, "()", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(catalog_name_of(object_of(c.packed, c.comet, c.printed)), c.name) << c.what;
  }
}

TEST(CatalogNaming, PackedColumnsThatUnpackToNothingFallBackToThePrintedName) {
  // The four number columns are blank, so the name hangs on unpacking the seven columns after the
  // type letter, which has to fail here.
  EXPECT_EQ(catalog_name_of(object_of("    C?????? ", true, "C/2020 F3 (NEOWISE)")), "C2020F3");
  // Trimmed, this is three characters long, neither the 5 of a packed number nor the 7 of a packed
  // provisional designation, so no unpacking is tried.
  EXPECT_EQ(catalog_name_of(object_of("K9*        ", false, "2019 AB")), "2019AB");
}

}  // namespace
}  // namespace quillmap
