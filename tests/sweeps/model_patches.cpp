/*
 * Turns a sweep model's YAML text into a changed copy: the text is parsed into a node tree, one
 * aspect of that tree is edited in place, and the whole tree is written out again. The helpers
 * take YAML nodes by value, yet a node is a handle to shared data, so what they assign lands in
 * the document being patched. The draw seeds the random figures, and a case that finds nothing to
 * change returns an empty result before anything is emitted.
 */
#include "tests/sweeps/model_patches.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sweeps/results_document.h"

namespace sweeps {
namespace model_patch {
namespace {

// A number as a document holds it: up to 9 significant digits.
std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// A series value's text (one number, or one per scenario) with every
// number scaled.
std::string scaled_words(const std::string& words, double factor) {
  // Splitting at whitespace scales each scenario's number by itself: "10 20" with factor 1.5
  // becomes "15 30".
  std::istringstream in(words);
  std::string word;
  std::string out;
  while (in >> word) out += (out.empty() ? "" : " ") + number_text(std::strtod(word.c_str(), nullptr) * factor);
  return out;
}

// Scales every value of a series node (time to value, the scenario table's
// header left alone), or a constant.
void scale_series(YAML::Node series, double factor) {
  if (series.IsScalar()) {
    series = scaled_words(series.Scalar(), factor);
    return;
  }
  if (!series.IsMap()) return;
  for (auto entry : series) {
    // The header row's value is not a number; strtod would turn its words into 0.
    if (entry.first.Scalar().find("Scenario") != std::string::npos) continue;
    if (entry.second.IsScalar()) entry.second = scaled_words(entry.second.Scalar(), factor);
  }
}

// Scales the attribute of every object of the kind; whether any was found.
bool scale_attribute(YAML::Node model, const char* kind, const char* attribute, double factor) {
  bool found = false;
  for (auto object : model[kind]) {
    YAML::Node value = object.second[attribute];
    if (!value) continue;
    scale_series(value, factor);
    found = true;
  }
  return found;
}

// Formats in UTC, so the machine's time zone cannot shift the written time.
std::string document_time_text(long long seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string emitted(const YAML::Node& document) {
  YAML::Emitter out;
  out << document;
  return std::string(out.c_str(), out.size());
}

}  // namespace
}  // namespace model_patch

PatchedModel patched_model(const SweepModel& model, ModelPatch patch, std::uint64_t draw) {
  using namespace model_patch;
  std::mt19937_64 random(draw);
  const auto real = [&random](double low, double high) {
    // The top 53 bits times 2^-53 give a fraction from 0 to just below 1. Standard distributions
    // may differ between library implementations; this arithmetic does not.
    return low + (high - low) * (static_cast<double>(random() >> 11) * 0x1.0p-53);
  };
  YAML::Node document = YAML::Clone(YAML::Load(model.yaml));
  document.remove("commands");
  YAML::Node model_section = document["model"];
  PatchedModel patched;
  switch (patch) {
    case ModelPatch::kPrices: {
      const double factor = std::round(real(0.7, 1.4) * 100) / 100;
      // Both calls stand apart from the test below, since joining them with || would skip the buy
      // prices once a sale price was found.
      const bool sale = scale_attribute(model_section, "market", "sale_price", factor);
      const bool buy = scale_attribute(model_section, "market", "buy_price", factor);
      if (!sale && !buy) return {};
      patched.what = "prices x " + number_text(factor);
      break;
    }
    case ModelPatch::kInflows: {
      const double factor = std::round(real(0.5, 1.5) * 100) / 100;
      if (!scale_attribute(model_section, "reservoir", "inflow", factor)) return {};
      patched.what = "inflows x " + number_text(factor);
      break;
    }
    case ModelPatch::kShorterHorizon: {
      YAML::Node time = document["time"];
      const long long start = document_seconds(time["starttime"].as<std::string>());
      const long long end = document_seconds(time["endtime"].as<std::string>());
      const long long hours = (end - start) / 3600;
      if (hours < 3) return {};
      // Keeps 2 to hours - 1 hours: with 24, the remainder by 22 is 0 to 21, so 2 to 23 are kept.
      // The check above also keeps the divisor from being 0.
      const long long kept = 2 + static_cast<long long>(random() % static_cast<std::uint64_t>(hours - 2));
      time["endtime"] = document_time_text(start + kept * 3600);
      patched.what = "horizon of " + std::to_string(kept) + " hours instead of " + std::to_string(hours);
      break;
    }
    case ModelPatch::kNoPlan: {
      YAML::Node reservoirs = model_section["reservoir"];
      if (!reservoirs || !reservoirs.IsMap() || reservoirs.size() == 0) return {};
      // Only the first reservoir in the document is changed; with an hrl of 850 its lrl becomes
      // 851.
      auto first = reservoirs.begin();
      const YAML::Node highest = first->second["hrl"];
      if (!highest || !highest.IsScalar()) return {};
      // The lowest level above the highest: model testing refuses the run.
      first->second["lrl"] = number_text(highest.as<double>() + 1.0);
      patched.what = "reservoir " + first->first.Scalar() + " with its lrl above its hrl";
      break;
    }
  }
  patched.yaml = emitted(document);
  return patched;
}

}  // namespace sweeps
