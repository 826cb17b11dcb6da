// The results document of a best-profit run: the cascade example optimised,
// its best-profit curves and bid matrices made, then written. The writer
// lays series, curves and lists as text blocks; the document is byte for
// byte the text yaml-cpp writes for the whole tree, file and text alike.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>

#include "formats/yaml/yaml_emitter.h"
#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace {

class BestProfitDocument : public e2e::ExampleRun {};

std::string tree_text(TarqSystem* lib, bool output_only) {
  YAML::Emitter emitter;
  emitter << TarqYaml::EmitDocument(lib, {false, output_only, false, false});
  return emitter.c_str();
}

TEST_F(BestProfitDocument, IsTheTreeEmittersText) {
  load("cascade.yaml");
  for (const char* line : {"start sim 3", "set code /incremental", "start sim 2", "create bp_curves",
                           "print bp_bid_matrix"}) {
    ASSERT_TRUE(command(line)) << line;
  }
  const std::string results = tree_text(lib, true);
  // The curves are there to be written: the plants' marginal-cost curves
  // and the bid matrices made of them.
  for (const char* key : {"best_profit_mc:", "best_profit_bid_matrix:", "best_profit_p:"}) {
    EXPECT_NE(results.find(key), std::string::npos) << key;
  }
  EXPECT_EQ(TarqYaml::EmitToString(lib, false, true, false, false, false), results);
  EXPECT_EQ(TarqYaml::EmitToString(lib, false, false, false, false, false), tree_text(lib, false));
  const tarq_test::TempDir dir;
  const std::string path = dir.file("results.yaml");
  TarqYaml::EmitToFile(lib, path.c_str(), false, true, false, false);
  EXPECT_EQ(tarq_test::read_file(path), results);
}

}  // namespace
