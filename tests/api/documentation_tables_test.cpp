// The documentation tables: header lines and line ends, what is left out,
// description tidying and unit notes, defaults, and the failures that leave
// the file untouched.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "api/documentation_tables.h"
#include "api/tarq_lib_system.h"
#include "core/tarq_core_exception.h"
#include "core/version_info.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"

namespace {

using tarq_test::read_file;
using tarq_test::write_file;

// Gives each test a fresh handle whose registered attributes can be replaced by a few made up for
// the case. The tests then have the handle write a table to a file in the working directory and
// compare the text read back. For the attribute table, bad units are reported by an exception, and
// refusal turns that exception into text that can be compared.
class DocumentationTables : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  // Replaces the registered attributes by the test's own, of type reservoir.
  void add_attribute(const char* name, const char* data_type, int io_kind, int x_unit, int y_unit,
                     std::string_view description, std::string_view default_value = "", bool required = false) {
    auto attribute = std::make_unique<AttributeDescriptor>();
    // The index is the position the attribute takes when it is pushed below, so it has to be read
    // before the push.
    attribute->attribute_index = lib->attribute_types.size();
    // Dereferenced without a check, so the type reservoir must be registered on the handle.
    attribute->object_type_index = *lib->FindObjectTypeIndex("reservoir");
    // Matches the data type by name. A name that matches nothing leaves data_type_index at its
    // initial value, so the spelling must be one the handle knows.
    for (size_t i = 0; i < lib->data_types.size(); ++i) {
      if (lib->data_types[i] == data_type) attribute->data_type_index = i;
    }
    attribute->name = name;
    attribute->io_kind = io_kind;
    attribute->x_unit = x_unit;
    attribute->y_unit = y_unit;
    attribute->description = description;
    attribute->default_value = default_value;
    attribute->required = required;
    attribute->version_added = "13.0.0.a";
    lib->attribute_types.push_back(std::move(attribute));
  }

  // Returns the exception's text, or "no exception" when the table was written. Other exception
  // types pass through and fail the test.
  std::string refusal(const std::string& path) {
    try {
      lib->TARQ_write_attribute_doc(path);
    } catch (const TarqCoreException& error) {
      return error.what();
    }
    return "no exception";
  }

  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(DocumentationTables, AttributeTableRowsDefaultsAndUnitNotes) {
  // Drops the registered catalogue so that the table holds just the rows added here and can be
  // compared whole.
  lib->attribute_types.clear();
  // The quotes inside the description are dropped, a full stop is added before the unit, equal x
  // and y units give a single note, and the default 1e40 is shown as NaN.
  add_attribute("latitude", "double", ATTRIBUTE_INPUT, 102, 102, "Latitude \"north\"", "1e40");
  add_attribute("hidden_internal", "double", ATTRIBUTE_INTERNAL, -1, -1, "x");
  // This is an input like count below, yet it has no row in the expected table.
  add_attribute("linearized_level", "int", ATTRIBUTE_INPUT, -1, -1, "x");
  // Trailing blanks and the line break are trimmed, and since the text already ends in a full stop
  // no second one is added. The empty default of an int is shown as 0.
  add_attribute("count", "int", ATTRIBUTE_INPUT, -1, -1, "Ends well.  \n", "", true);
  // An empty description gets no full stop, which leaves the blank in front of the unit note. For
  // txy the y unit alone is named.
  add_attribute("storage", "txy", ATTRIBUTE_OUTPUT, 4, 101, "");
  add_attribute("vol_head", "xy", ATTRIBUTE_INPUT, 101, 102, "Curve");
  // For sy the pair is labelled s and y; the -1 that reads NO_UNIT for an int reads STRING here.
  add_attribute("names", "sy", ATTRIBUTE_INPUT, -1, 126, "Keys");
  add_attribute("label", "string", ATTRIBUTE_INPUT, -1, -1, "Label");
  lib->TARQ_write_attribute_doc("attributes.csv");
  // The comparison covers the line ends too: the last row is written without one.
  EXPECT_EQ(read_file("attributes.csv"),
            "Object type,Attribute name,Data type,I/O,Required,Default value,Version added,Description\n"
            "reservoir,latitude,double,Input,No,NaN,13.0.0.a,\"Latitude north. Unit: METER.\"\n"
            "reservoir,count,int,Input,Yes,0,13.0.0.a,\"Ends well. Unit: NO_UNIT.\"\n"
            "reservoir,storage,txy,Output,No,None/null,13.0.0.a,\" Unit (y): MM3.\"\n"
            "reservoir,vol_head,xy,Input,No,None/null,13.0.0.a,\"Curve. Units: x: MM3 and y: METER.\"\n"
            "reservoir,names,sy,Input,No,None/null,13.0.0.a,\"Keys. Units: s: STRING and y: NOK.\"\n"
            "reservoir,label,string,Input,No,Empty,13.0.0.a,\"Label. Unit: STRING.\"");
}

TEST_F(DocumentationTables, AttributeTableFailuresLeaveTheFileUntouched) {
  // The old content is there to show that a failing call does not even empty the file; it is
  // checked once after all three failures.
  write_file("attributes.csv", "old");
  lib->attribute_types.clear();
  add_attribute("bad", "double", ATTRIBUTE_INPUT, 0, 0, "");
  EXPECT_EQ(refusal("attributes.csv"), "Object reservoir: attribute bad has invalid units.");
  lib->attribute_types.clear();
  // An int_array has one unit, so 101 and 102 contradict each other; the same pair is fine for the
  // xy attribute in the test above.
  add_attribute("bad", "int_array", ATTRIBUTE_INPUT, 101, 102, "");
  EXPECT_EQ(refusal("attributes.csv"), "Object reservoir: attribute bad has mismatched units.");
  lib->attribute_types.clear();
  add_attribute("bad", "stxy", ATTRIBUTE_INPUT, -1, -1, "");
  EXPECT_EQ(refusal("attributes.csv"), "The unit documentation for datatype stxy is not implemented.");
  EXPECT_EQ(read_file("attributes.csv"), "old");
}

TEST_F(DocumentationTables, ObjectTypeTable) {
  lib->TARQ_write_object_type_doc("types.csv");
  const std::string text = read_file("types.csv");
  // Finding the header at position 0 means the file starts with it; rfind with a start of 0 looks
  // nowhere else.
  ASSERT_EQ(text.rfind("Object type,Legal output connections,I/O,Version added,Description\n", 0), 0U);
  EXPECT_NE(text.back(), '\n');
  EXPECT_EQ(text.find("\nsystem,"), std::string::npos);
  EXPECT_EQ(text.find("\nflow_constraint,"), std::string::npos);
  // A type with no legal output connections still gets a quoted, empty field.
  EXPECT_NE(text.find("\nglobal_settings,\"\",Output,"), std::string::npos);
  EXPECT_NE(text.find("\nreservoir,\""), std::string::npos);
}

TEST_F(DocumentationTables, CommandTable) {
  lib->TARQ_write_command_doc("commands.csv");
  const std::string text = read_file("commands.csv");
  // Pins the header and the first row together. This row shows that a command without a value gets
  // an empty quoted field.
  ASSERT_EQ(text.rfind("Command,Options,Value,Version added,Description\nset newgate,\"/on, /off\",\"\",13.0.0.a,\"Deprecated\"\n", 0),
            0U);
  // Without options the field is left bare, with no quotes around it.
  EXPECT_NE(text.find("\nprint model,,\"string\",13.0.0.a,\""), std::string::npos);
  EXPECT_EQ(text.find("\nset capacity,"), std::string::npos);
  EXPECT_EQ(text.find("\nsend time,"), std::string::npos);
  // Unlike the attribute and object type tables, this one ends with a line end.
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(TARQ_format_command_options({}), "");
}

TEST_F(DocumentationTables, MessageTableAndListing) {
  lib->TARQ_write_message_doc("messages.csv");
  const std::string table = read_file("messages.csv");
  ASSERT_EQ(table.rfind("Code,Type,Message\n", 0), 0U);
  // The line break in the message is written as a backslash and an n, so that the row stays on one
  // line.
  EXPECT_NE(table.find("\n1001,0,\"Command: %s\\n\"\n"), std::string::npos);
  lib->TARQ_write_message_text("messages.txt");
  const std::string listing = read_file("messages.txt");
  ASSERT_EQ(listing.rfind(tarq_version::summary() + "\n\n", 0), 0U);
  // In the listing a message takes three lines: its text, its type and its code.
  EXPECT_NE(listing.find("\nCommand: %s\\n\n0\n1001\n"), std::string::npos);
}

}  // namespace

namespace {

// Every attribute registered so far documents its units.
TEST(DocumentationTablesOfTheCatalogue, AttributeTableOfTheRegisteredCatalogueIsWritten) {
  TarqSystem* lib = TarqInit(true, true);
  // Here nothing is cleared, so an attribute with invalid or mismatched units would make this call
  // throw and fail the test.
  lib->TARQ_write_attribute_doc("catalogue.csv");
  const std::string text = tarq_test::read_file("catalogue.csv");
  EXPECT_EQ(text.rfind("Object type,Attribute name,", 0), 0U);
  EXPECT_NE(text.back(), '\n');
  TarqFree(lib);
}

}  // namespace
