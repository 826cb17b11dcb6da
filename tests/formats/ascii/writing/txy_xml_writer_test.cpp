// The XML file of time series: head, element and tail, byte for byte.
#include "formats/ascii/writing/txy_xml_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/values/time_series.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes one time series to a temporary XML file and compares the text read back with literal
// fragments. Both tests go through one helper, which calls the head, element and tail writers in
// that order on a single open file, so the fragments also cover the joins between the three.
class TxyXmlWriter : public ::testing::Test {
 protected:
  std::string written(const TimeSeries& series, const char* name, int object_number) {
    const std::string path = folder.file("series.xml");
    std::FILE* file = std::fopen(path.c_str(), "w");
    write_txy_xml_head(file);
    write_txy_xml_element(file, series, "RESERVOIR", name, "inflow", object_number, 0);
    write_txy_xml_tail(file);
    // Closing flushes the buffered output; read before this, the file could still lack its end.
    std::fclose(file);
    return tarq_test::read_file(path);
  }

  tarq_test::TempDir folder;
};

constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TXY>\n<element>\n";

TEST_F(TxyXmlWriter, WritesEveryPointWithItsTimeAndNotGivenAsANumber) {
  TimeSeries series(1, 3, 4, "20240101000000000", 4, 0, -1, 1, 2, false);
  // Offsets count hours from the start time: 2 gives 20240101020000000.
  const int offsets[] = {0, 2};
  // 1e40 has no exact double, so fixed notation with 17 decimals prints the digits of the nearest
  // one, 10000000000000000303786028427003666890752.
  const double values[] = {1.5, 1e40};
  series.set_offsets(2, offsets);
  series.set_first_row_values(2, values);
  const std::string text = written(series, "Lake", 7);
  EXPECT_NE(text.find(std::string(kHead) +
                      "<Object>\nRESERVOIR\n</Object>\n<Name>\nLake\n</Name>\n<Keyword>\ninflow\n</Keyword>\n"
                      "<ObjectNumber>\n7\n</ObjectNumber>\n<id>\n3\n</id>\n<number>\n4\n</number>\n"
                      "<start_time>\n20240101000000000\n</start_time>\n<time_unit>\nHOUR\n</time_unit>\n"
                      "<period>\n0\n</period>\n<data_type>\n-1\n</data_type>\n"),
            std::string::npos)
      << text;
  // Whatever stands between data_type and npkt is not compared, as the two searches are separate.
  EXPECT_NE(text.find("<npkt>\n2\n</npkt>\n<ty_pairs>\n"
                      "<ty tval=\"20240101000000000\" yval=\"1.50000000000000000\">\n</ty>\n"
                      "<ty tval=\"20240101020000000\" yval=\"10000000000000000303786028427003666890752.00000000000000000\">\n</ty>\n"
                      "</ty_pairs>\n</element>\n</TXY>\n"),
            std::string::npos)
      << text;
}

TEST_F(TxyXmlWriter, EmptySeriesNoNameAndNoNumberLeaveTheirTagsEmpty) {
  // With no points set, npkt is 0 and ty_pairs is still opened and closed.
  const TimeSeries series(1, 0, 0, "20240101000000000", 4, 0, -1, -1, 0, false);
  // A null name and the number -1 each leave out the value line but keep the tag pair.
  const std::string text = written(series, nullptr, -1);
  EXPECT_NE(text.find("<Name>\n</Name>\n"), std::string::npos) << text;
  EXPECT_NE(text.find("<ObjectNumber>\n</ObjectNumber>\n"), std::string::npos);
  EXPECT_NE(text.find("<npkt>\n0\n</npkt>\n<ty_pairs>\n</ty_pairs>\n</element>\n</TXY>\n"), std::string::npos);
}

}  // namespace
