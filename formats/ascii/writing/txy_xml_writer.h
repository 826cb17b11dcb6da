// Time series as an XML file for the result reports: a head, one element per
// series and a tail, one tag or one value per line. The writers only print;
// the caller opens and closes the file and chooses the series.
#pragma once

#include <cstdio>

class TimeSeries;

// Each returns the result of its last print.
int write_txy_xml_head(std::FILE* file);
int write_txy_xml_tail(std::FILE* file);
// One element for scenario row `scenario` of the series. A null name leaves
// the Name tags empty, a negative object number the ObjectNumber tags.
// Values are written as numbers, the not-given marker included; NaN as 0.
int write_txy_xml_element(std::FILE* file, const TimeSeries& series, const char* object_text, const char* name_text,
                          const char* keyword_text, int object_number, int scenario);
