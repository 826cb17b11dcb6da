// Reserve-capability sections: the reserve type is the first word of its
// value line in upper case, for the four capability kinds alike, whether the
// model reader or the section reader is given the line; other data codes are
// unknown data.
#include "formats/ascii/sections/ascii_capability_sections.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

class CapabilitySection : public AsciiReaderTest {
 protected:
  std::string reserve_type(const char* type, const char* name) {
    const std::optional<size_t> capability = object(type, name);
    if (!capability) return "<none>";
    return std::string(lib->GetStringValue(*capability, attribute(type, "reserve_type_name")).value_or("<unset>"));
  }

  // Reads the section of the line from the text that follows it.
  BlockResult section(const char* keyword_line, const std::string& following) {
    TarqSetAsciiFileString(lib, following.c_str());
    AsciiInput input(sys(), nullptr);
    return read_reserve_capability_section(input, split_keyword_line(keyword_line));
  }
};

// A value line with more than the type (a comment, a second word) keeps
// the type, which the run then resolves; kept whole it would resolve to no
// type at all. The type in double quotes, as the writers write a text, is
// read without them.
TEST_F(CapabilitySection, TheModelReaderKeepsTheFirstWordInUpperCase) {
  ASSERT_EQ(read("GEN_RESERVE_CAPABILITY reserve_type_name C1\nfcr_d_down for the summer\n"
                 "PUMP_RESERVE_CAPABILITY reserve_type_name C1\n\"Fcr_N_Up\"\n"
                 "PLANT_RESERVE_CAPABILITY reserve_type_name C1\nfrr_up\n"
                 "NEEDLE_COMB_RESERVE_CAPABILITY reserve_type_name C1\nrr_down 2\n"),
            0);
  EXPECT_EQ(errors_ + warnings_, 0);
  EXPECT_EQ(reserve_type("gen_reserve_capability", "C1"), "FCR_D_DOWN");
  EXPECT_EQ(reserve_type("pump_reserve_capability", "C1"), "FCR_N_UP");
  EXPECT_EQ(reserve_type("plant_reserve_capability", "C1"), "FRR_UP");
  EXPECT_EQ(reserve_type("needle_comb_reserve_capability", "C1"), "RR_DOWN");
  // The mark of a type not given, as the writers write it, reads back as it was.
  ASSERT_EQ(read("GEN_RESERVE_CAPABILITY reserve_type_name C2\n\"not_set\"\n"), 0);
  EXPECT_EQ(reserve_type("gen_reserve_capability", "C2"), "not_set");
}

TEST_F(CapabilitySection, AnotherDataCodeIsUnknownDataAndTheCapabilityIsMade) {
  read("GEN_RESERVE_CAPABILITY foo C1\n");
  EXPECT_EQ(warnings_, 1);
  ASSERT_EQ(printed(1218).size(), 1u);
  EXPECT_EQ(printed(1218).back(), "Unknown data: GEN_RESERVE_CAPABILITY C1 foo.\n");
  EXPECT_TRUE(object("gen_reserve_capability", "C1"));
}

TEST_F(CapabilitySection, TheSectionReaderTakesTheFirstWordInUpperCase) {
  for (const char* keyword : {"GEN_RESERVE_CAPABILITY", "PLANT_RESERVE_CAPABILITY", "NEEDLE_COMB_RESERVE_CAPABILITY",
                              "PUMP_RESERVE_CAPABILITY"}) {
    const BlockResult result = section((std::string(keyword) + " reserve_type_name C2").c_str(), "fcr_d_down extra\n");
    EXPECT_EQ(result.status, 0) << keyword;
  }
  EXPECT_EQ(reserve_type("gen_reserve_capability", "C2"), "FCR_D_DOWN");
  EXPECT_EQ(reserve_type("plant_reserve_capability", "C2"), "FCR_D_DOWN");
  EXPECT_EQ(reserve_type("needle_comb_reserve_capability", "C2"), "FCR_D_DOWN");
  EXPECT_EQ(reserve_type("pump_reserve_capability", "C2"), "FCR_D_DOWN");
  // A second section changes the same capability.
  section("GEN_RESERVE_CAPABILITY reserve_type_name C2", "rr_up\n");
  EXPECT_EQ(reserve_type("gen_reserve_capability", "C2"), "RR_UP");
}

// A missing value line is an error that says so (it used to fail with no
// message and no error counted).
TEST_F(CapabilitySection, AMissingValueLineIsAnErrorThatSaysSo) {
  const BlockResult result = section("GEN_RESERVE_CAPABILITY reserve_type_name C3", "");
  EXPECT_EQ(result.status, 4);
  EXPECT_EQ(result.errors, 1);
  EXPECT_EQ(printed(3535).back(), "GEN_RESERVE_CAPABILITY C3 reserve_type_name: the value line is missing before the "
                                  "end of the input.\n");
  EXPECT_TRUE(printed(1218).empty());
}

TEST_F(CapabilitySection, ThePumpSectionReadsItsTypeAndRefusesOtherDataCodes) {
  BlockResult result = section("PUMP_RESERVE_CAPABILITY reserve_type_name C4", "fcr_n_up\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(reserve_type("pump_reserve_capability", "C4"), "FCR_N_UP");
  result = section("PUMP_RESERVE_CAPABILITY max C4", "fcr_n_down\n");
  EXPECT_EQ(result.warnings, 1);
  EXPECT_EQ(printed(1218).back(), "Unknown data: PUMP_RESERVE_CAPABILITY C4 max.\n");
  EXPECT_EQ(reserve_type("pump_reserve_capability", "C4"), "FCR_N_UP");
}

}  // namespace
