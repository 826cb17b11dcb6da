// The connections section of the YAML model writer: full and compressed
// entries, shared names and pairs written once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/formats/yaml/yaml_emitter_fixture.h"

namespace {

using Keys = std::vector<std::string>;

// A reservoir with a plant below it, a standard, a spill and a bypass gate,
// and a junction fed by two reservoirs.
class YamlConnectionsTest : public YamlEmitterTest {
 protected:
  // The base set-up runs first since it gives the handle its time axis. The relations below make
  // six connections, the count that the full and the compressed tests both expect.
  void SetUp() override {
    YamlEmitterTest::SetUp();
    const int upper = add("reservoir", "Upper");
    relate(upper, "connection_standard", add("plant", "Station"));
    relate(upper, "connection_standard", add("gate", "Standard"));
    relate(upper, "spill", add("gate", "Overflow"));
    relate(upper, "bypass", add("gate", "Bypass"));
    const int junction = add("junction", "Junction");
    // The junction gets its inputs in this order, which is what the tests later read as order 0
    // for Left and 1 for Right.
    relate(add("reservoir", "Left"), "connection_standard", junction);
    relate(add("reservoir", "Right"), "connection_standard", junction);
  }

  // The entry of the connection from `from` to `to`; fails when there is not
  // exactly one.
  static YAML::Node entry(const YAML::Node& connections, const std::string& from, const std::string& to) {
    YAML::Node found;
    int matches = 0;
    for (const YAML::Node& e : connections) {
      if (e["from"].as<std::string>() == from && e["to"].as<std::string>() == to) {
        found = e;
        ++matches;
      }
    }
    // A non-fatal check, so a missing entry is reported with both names and the caller goes on
    // with an empty node.
    EXPECT_EQ(matches, 1) << from << " -> " << to;
    return found;
  }
};

// An uncompressed entry holds all six keys, even where the value is the plain one, such as order 0
// for the plant.
TEST_F(YamlConnectionsTest, FullEntriesCarryEveryKey) {
  const YAML::Node connections = dump()["connections"];
  ASSERT_EQ(connections.size(), 6u);
  const YAML::Node station = entry(connections, "Upper", "Station");
  EXPECT_EQ(keys_of(station), (Keys{"from", "to", "from_type", "to_type", "connection_type", "order"}));
  EXPECT_EQ(station["from_type"].as<std::string>(), "reservoir");
  EXPECT_EQ(station["to_type"].as<std::string>(), "plant");
  EXPECT_EQ(station["connection_type"].as<std::string>(), "connection_standard");
  EXPECT_EQ(station["order"].as<int>(), 0);
  // The relation was added under the short name "spill" but is written under its full name.
  EXPECT_EQ(entry(connections, "Upper", "Overflow")["connection_type"].as<std::string>(), "connection_spill");
  EXPECT_EQ(entry(connections, "Right", "Junction")["order"].as<int>(), 1);
}

// With compression an entry keeps a key only where it tells something: the connection type for
// spill and bypass, the order for inputs of the junction. The standard gate needs neither, so two
// names are enough.
TEST_F(YamlConnectionsTest, CompressedEntriesKeepWhatALoaderNeeds) {
  const YAML::Node connections = dump({.compress_connection = true})["connections"];
  ASSERT_EQ(connections.size(), 6u);
  EXPECT_EQ(keys_of(entry(connections, "Upper", "Station")), (Keys{"from", "to"}));
  EXPECT_EQ(keys_of(entry(connections, "Upper", "Standard")), (Keys{"from", "to"}));
  const YAML::Node spill = entry(connections, "Upper", "Overflow");
  EXPECT_EQ(keys_of(spill), (Keys{"from", "to", "connection_type"}));
  EXPECT_EQ(spill["connection_type"].as<std::string>(), "connection_spill");
  EXPECT_EQ(entry(connections, "Upper", "Bypass")["connection_type"].as<std::string>(), "connection_bypass");
  const YAML::Node left = entry(connections, "Left", "Junction");
  // The order is kept for Left although it is 0, a value the entry to the plant leaves out.
  EXPECT_EQ(keys_of(left), (Keys{"from", "to", "order"}));
  EXPECT_EQ(left["order"].as<int>(), 0);
  EXPECT_EQ(entry(connections, "Right", "Junction")["order"].as<int>(), 1);
}

// The new plant shares the name "Left" with a reservoir of the fixture. Both entries from "Left"
// must then carry from_type, while to_type stays out because "Junction" and "G1" each name one
// object.
TEST_F(YamlConnectionsTest, ANameSharedByTwoObjectsCarriesItsTypeEvenCompressed) {
  const int generator = add("generator", "G1");
  relate(add("plant", "Left"), "connection_standard", generator);
  const YAML::Node connections = dump({.compress_connection = true})["connections"];
  EXPECT_EQ(keys_of(entry(connections, "Left", "Junction")), (Keys{"from", "to", "from_type", "order"}));
  const YAML::Node plant = entry(connections, "Left", "G1");
  EXPECT_EQ(keys_of(plant), (Keys{"from", "to", "from_type"}));
  EXPECT_EQ(plant["from_type"].as<std::string>(), "plant");
}

TEST_F(YamlEmitterTest, APairRelatedBothWaysIsWrittenOnce) {
  // A plant and its generator list each other among their inputs.
  const int plant = add("plant", "Station");
  relate(plant, "connection_standard", add("generator", "G1"));
  const YAML::Node connections = dump()["connections"];
  ASSERT_EQ(connections.size(), 1u);
  // The one entry runs from the generator to the plant, against the direction in which the
  // relation was added. Joining both names checks the two ends in one comparison.
  EXPECT_EQ(connections[0]["from"].as<std::string>() + connections[0]["to"].as<std::string>(), "G1Station");
}

TEST_F(YamlEmitterTest, AWaterPathBackTheOtherWayIsWrittenToo) {
  // The plant takes from the lake and discharges into it: two connections.
  const int lake = add("reservoir", "Lake");
  const int plant = add("plant", "Plant");
  relate(lake, "connection_standard", plant);
  relate(plant, "connection_standard", lake);
  const YAML::Node connections = dump()["connections"];
  ASSERT_EQ(connections.size(), 2u);
  std::vector<std::string> written;
  for (const YAML::Node& entry : connections) {
    written.push_back(entry["from"].as<std::string>() + ">" + entry["to"].as<std::string>());
  }
  // Sorting makes the check independent of the order in which the two entries are written.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"Lake>Plant", "Plant>Lake"}));
}

// A lone object has nothing to connect, and the key is then left out altogether instead of holding
// an empty list.
TEST_F(YamlEmitterTest, NoConnectionNoSection) {
  add("reservoir", "Upper");
  EXPECT_FALSE(dump()["connections"].IsDefined());
}

}  // namespace
