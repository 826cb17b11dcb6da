// Queries of the registries: objects, object types and attribute fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/api/attribute_fixture.h"

namespace {

// Checks what the registry queries answer for object types, attribute fields and objects, both for
// arguments that exist and for indices and names outside the registries. The fixture adds nothing
// of its own: the tests take the handle `lib` and the helpers from AttributeTest. They first
// obtain indices through attribute(), add() or TarqAddObject and then pass them to the query
// functions. Bad arguments have several outcomes that callers must tell apart: false, -1, an empty
// text, a null pointer or an exception with an exact text.
class MetadataQueries : public AttributeTest {};

// The count argument works in both directions: it goes in as the room of the buffer and comes back
// as the number of indices.
TEST_F(MetadataQueries, AttributeIndexListsTakeTheCapacity) {
  const int max_vol = attribute("reservoir", "max_vol", shapes::kMaxVol);
  const int storage = attribute("reservoir", "storage", shapes::kStorage);
  attribute("reservoir", "id", AttributeShape{"int", ATTRIBUTE_INTERNAL});
  const int type = TarqGetObjectTypeIndex(lib, "reservoir");
  // With a null buffer the call gives the count and writes no list, so 99 here is just a number
  // larger than what is needed.
  int n = 99;
  ASSERT_TRUE(TarqGetObjectTypeAttributeIndices(lib, type, n, nullptr));
  const int visible = n;  // internal attributes are not counted
  // The second call goes in with n equal to `visible`, so the buffer has exactly the room that the
  // call is told about.
  std::vector<int> all(static_cast<size_t>(visible));
  ASSERT_TRUE(TarqGetObjectTypeAttributeIndices(lib, "reservoir", n, all.data()));
  EXPECT_EQ(n, visible);
  EXPECT_NE(std::ranges::find(all, max_vol), all.end());
  EXPECT_NE(std::ranges::find(all, storage), all.end());
  int first = -1;
  // With less room than there are attributes the list is cut, not refused: room 1 gives one index,
  // the first of the full list.
  n = 1;
  ASSERT_TRUE(TarqGetObjectTypeAttributeIndices(lib, type, n, &first));
  EXPECT_EQ(n, 1);
  EXPECT_EQ(first, all[0]);
  n = 0;
  EXPECT_TRUE(TarqGetObjectTypeAttributeIndices(lib, -5, n, &first));  // a buffer of room 0 answers at once
  // A type name that is not found makes the call return false and leaves n as it was, so n cannot
  // be read as a count after a failure.
  n = 3;
  EXPECT_FALSE(TarqGetObjectTypeAttributeIndices(lib, "no_such_type", n, &first));
  EXPECT_EQ(n, 3);
}

TEST_F(MetadataQueries, AttributeFields) {
  const int max_vol = attribute("reservoir", "max_vol", shapes::kMaxVol);
  const int storage = attribute("reservoir", "storage", shapes::kStorage);
  const int internal = attribute("reservoir", "id", AttributeShape{"int", ATTRIBUTE_INTERNAL});
  const int curve = attribute("reservoir", "vol_head", AttributeShape{"xy", ATTRIBUTE_INPUT, 101, 102});
  const int text = attribute("market", "market_type", AttributeShape{"string", ATTRIBUTE_INPUT, -1, -1, "ENERGY"});
  const int count = TarqGetAttributeCount(lib);
  // The maximum length does not depend on the index being valid: -7 gives 256 too, which is the
  // size of the text buffers used further down.
  EXPECT_EQ(TarqGetAttributeInfoMaxLength(lib, -7), 256);
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, -1), "");
  // Without a registered default the text follows the data type: the int attribute gives "0" and
  // the xy attribute "None/null". A default given at registration, such as "ENERGY", is returned
  // as it stands.
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, internal), "0");
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, max_vol), "0.0");
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, curve), "None/null");
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, text), "ENERGY");
  const int not_given = attribute("plant", "sched_penalty_cost_down", shapes::kSchedPenaltyCostDown);
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, not_given), "NaN");  // registered as "1e40"
  // A string attribute registered without a default reads "Empty", which differs from the empty
  // text given for an index that names no attribute.
  const int file_name = attribute("global_settings", "model_file_name", AttributeShape{"string"});
  EXPECT_STREQ(TarqGetAttributeDefaultValue(lib, file_name), "Empty");
  // `count` is one past the last valid index. The interface function for the name answers with a
  // null pointer there, while the data type and the member function on the handle answer with an
  // empty text.
  EXPECT_STREQ(TarqGetAttributeDatatype(lib, count), "");
  EXPECT_EQ(TarqGetAttributeName(lib, count), nullptr);
  EXPECT_EQ(lib->GetAttributeName(static_cast<size_t>(count)), "");
  EXPECT_FALSE(TarqAttributeIsInput(lib, count));

  char unit[100];
  TarqGetAttributeXunit(lib, storage, unit);
  EXPECT_STREQ(unit, "NO_UNIT");
  TarqGetAttributeYunit(lib, storage, unit);
  EXPECT_STREQ(unit, "MM3");

  // `type` starts with a text and the flags start as true, so that the reservoir text and the
  // false flags below can come only from the call.
  char type[256] = "untouched", name[256], second[256], data_type[256], x[256], y[256];
  bool object_param = true, input = true, output = true;
  TarqGetAttributeInfo(lib, storage, type, object_param, name, second, data_type, x, y, input, output);
  EXPECT_STREQ(type, "reservoir");
  EXPECT_STREQ(name, "storage");
  EXPECT_STREQ(data_type, "txy");
  EXPECT_FALSE(object_param);
  EXPECT_FALSE(input);
  EXPECT_TRUE(output);
  // An internal attribute is neither input nor output. `output` is still true from the call
  // before, so this call has to clear it.
  TarqGetAttributeInfo(lib, internal, type, object_param, name, second, data_type, x, y, input, output);
  EXPECT_FALSE(input);
  EXPECT_FALSE(output);
  // An index that names no attribute gives empty texts, and a null handle
  // names none either.
  char emptied[256] = "untouched";
  TarqGetAttributeInfo(lib, count, emptied, object_param, name, second, data_type, x, y, input, output);
  EXPECT_STREQ(emptied, "");
  // The call before has emptied the buffer. Without this refill the next check would pass even if
  // the call wrote nothing.
  std::strcpy(emptied, "untouched");
  TarqGetAttributeInfo(nullptr, storage, emptied, object_param, name, second, data_type, x, y, input, output);
  EXPECT_STREQ(emptied, "");
  std::strcpy(emptied, "untouched");
  TarqGetAttributeXunit(nullptr, storage, emptied);
  EXPECT_STREQ(emptied, "");
}

TEST_F(MetadataQueries, AttributeIndexLookupsThrowForUnknownNames) {
  const int reservoir = add("reservoir", "R");
  const int max_vol = attribute("reservoir", "max_vol", shapes::kMaxVol);
  // The type name overload and the object index overload must agree on the index, since the object
  // is of that type.
  EXPECT_EQ(TarqGetAttributeIndex(lib, "reservoir", "max_vol"), max_vol);
  EXPECT_EQ(TarqGetAttributeIndex(lib, reservoir, "max_vol"), max_vol);
  // The second name finds the attribute as well.
  EXPECT_STREQ(TarqGetAttributeName(lib, TarqGetAttributeIndex(lib, "reservoir", "volume_schedule")),
               "sim_volume_schedule");
  EXPECT_EQ(thrown_text([&] { TarqGetAttributeIndex(lib, "reservoirs", "max_vol"); }),
            "Unknown object type: \"reservoirs\" (attribute \"max_vol\")");
  EXPECT_EQ(thrown_text([&] { TarqGetAttributeIndex(lib, "reservoir", "maxvol"); }),
            "Unknown attribute: \"maxvol\" for object type \"reservoir\"");
  // The object count is one past the last object index, so it is the smallest index that must be
  // refused.
  const int objects = TarqGetObjectCount(lib);
  EXPECT_EQ(thrown_text([&] { TarqGetAttributeIndex(lib, objects, "max_vol"); }),
            fmt::format("There are no objects with the index: \"{}\"", objects));
  EXPECT_EQ(thrown_text([&] { TarqGetAttributeIndex(lib, reservoir, "maxvol"); }),
            fmt::format("Unknown attribute: \"maxvol\" for reservoir object (object index={})", reservoir));
}

TEST_F(MetadataQueries, EmptyOrNullAttributeNameIsNeverFound) {
  // Most attributes have no second name; an empty name must not find the
  // first of them (the reservoir's "latitude").
  const int reservoir = add("reservoir", "R");
  // The cast gives both list elements the type const char*; a bare nullptr would leave the loop
  // without one common element type.
  for (const char* name : {"", static_cast<const char*>(nullptr)}) {
    // A null name is reported like an empty one, so one expected text serves both passes.
    EXPECT_EQ(thrown_text([&] { TarqGetAttributeIndex(lib, "reservoir", name); }),
              "Unknown attribute: \"\" for object type \"reservoir\"");
    EXPECT_EQ(thrown_text([&] { TarqGetAttributeIndex(lib, reservoir, name); }),
              fmt::format("Unknown attribute: \"\" for reservoir object (object index={})", reservoir));
  }
}

TEST_F(MetadataQueries, ObjectsAndObjectTypes) {
  // Two objects may share an id. The lookup by id then gives the one added first, and an id nobody
  // has gives -1.
  const int first = TarqAddObject(lib, "reservoir", "R1", 42);
  TarqAddObject(lib, "reservoir", "R2", 42);
  EXPECT_EQ(TarqGetObjectIndex(lib, 42), first);
  EXPECT_EQ(TarqGetObjectIndex(lib, 4711), -1);
  EXPECT_STREQ(TarqGetObjectName(lib, first), "R1");
  EXPECT_EQ(TarqGetObjectId(lib, first), 42);
  EXPECT_STREQ(TarqGetObjectType(lib, first), "reservoir");
  // Object queries answer an index outside the list with a null pointer, while the object type
  // name further down answers with an empty text. Both ends are tried: -1 and the count.
  EXPECT_EQ(TarqGetObjectType(lib, -1), nullptr);
  EXPECT_EQ(TarqGetObjectType(lib, TarqGetObjectCount(lib)), nullptr);
  EXPECT_EQ(TarqGetObjectName(lib, TarqGetObjectCount(lib)), nullptr);
  EXPECT_EQ(TarqGetObjectTypeIndex(lib, "no_such_type"), -1);
  EXPECT_STREQ(TarqGetObjectTypeName(lib, -1), "");
  EXPECT_STREQ(TarqGetObjectTypeName(lib, TarqGetObjectTypeCount(lib)), "");
  EXPECT_TRUE(TarqGetObjectTypeIsInput(lib, TarqGetObjectTypeIndex(lib, "reservoir")));
  EXPECT_TRUE(TarqGetObjectTypeIsOutput(lib, TarqGetObjectTypeIndex(lib, "system")));
  // An index far outside the type list answers false instead of throwing.
  EXPECT_FALSE(TarqGetObjectTypeIsInput(lib, 1000));
}

}  // namespace

namespace {

TEST_F(MetadataQueries, HiddenAttributesAreReadableOnlyWhenAskedFor) {
  const int internal = attribute("reservoir", "id", AttributeShape{"int", ATTRIBUTE_INTERNAL});
  // This attribute is registered as plain output and is hidden all the same, so the internal flag
  // is not the sole ground for hiding.
  const int gate_type = attribute("gate", "type", AttributeShape{"int", ATTRIBUTE_OUTPUT});
  const int max_vol = attribute("reservoir", "max_vol", shapes::kMaxVol);
  for (const int hidden : {internal, gate_type}) {
    EXPECT_FALSE(TarqCheckAttributeToGet(lib, hidden, false));
    EXPECT_TRUE(TarqCheckAttributeToGet(lib, hidden, true));
  }
  EXPECT_TRUE(TarqCheckAttributeToGet(lib, max_vol, false));
  // Asking for hidden attributes does not make an index past the end valid.
  EXPECT_FALSE(TarqCheckAttributeToGet(lib, TarqGetAttributeCount(lib), true));
  int value = -1;
  EXPECT_TRUE(TarqGetIntAttribute(lib, add("gate", "G"), gate_type, value));  // getters read hidden attributes
}

}  // namespace
