#include "formats/yaml/yaml_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_loader_sections.h"
#include "formats/yaml/yaml_repeated_keys.h"
#include "formats/yaml/yaml_restrictions.h"
#include "formats/yaml/yaml_series_scan.h"
#include "formats/yaml/yaml_validation.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace TarqYaml {

namespace {

using TarqYamlValidation::TarqYamlException;
namespace doc = TarqYamlDocument;

// Documents loading on this thread right now. A load runs on the calling
// thread, and a nested load (a "read yaml" among a document's commands) runs
// inside it, so a per-thread count sees the whole chain.
thread_local int documents_loading = 0;

// The files "read yaml" is loading on this thread, outermost first.
thread_local std::vector<std::string> files_loading;

class DocumentNesting {
 public:
  DocumentNesting() {
    if (documents_loading >= kMaxDocumentNesting) {
      throw TarqYamlException(
          "YAML documents nest too deep: more than {:d} documents loading at once through the commands of "
          "their documents",
          kMaxDocumentNesting);
    }
    ++documents_loading;
  }
  ~DocumentNesting() { --documents_loading; }
  DocumentNesting(const DocumentNesting&) = delete;
  DocumentNesting& operator=(const DocumentNesting&) = delete;
};

// Marks a file as loading for the lifetime of the object; refuses a file
// that is loading already, which would read itself again without end.
class FileNesting {
 public:
  explicit FileNesting(const std::string& file_name) : identity_(FileIdentity(file_name)) {
    for (const std::string& loading : files_loading) {
      if (loading == identity_) {
        throw TarqYamlException(
            "The YAML file \"{:s}\" is already being loaded: a document may not read itself through its "
            "commands",
            file_name);
      }
    }
    files_loading.push_back(identity_);
  }
  ~FileNesting() { files_loading.pop_back(); }
  FileNesting(const FileNesting&) = delete;
  FileNesting& operator=(const FileNesting&) = delete;

 private:
  // One text per file however the path names it (relative, with "..").
  static std::string FileIdentity(const std::string& file_name) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(file_name, error);
    return error ? file_name : canonical.string();
  }

  std::string identity_;
};

// Why a file cannot be loaded, in the words of the refusal; empty for a
// regular file. Anything but a regular file is refused: a folder, a device
// such as /dev/zero, which never ends, a pipe, which waits for a writer.
std::string NotRegularFileReason(const std::string& file_name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file_name, error);
  if (!std::filesystem::exists(status)) return "it does not exist";
  if (std::filesystem::is_directory(status)) return "it is a folder";
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  return {};
}

// The whole file as one text; a file that is not a regular file, cannot be
// opened or fails to read is refused with the reason, so that no such file
// is loaded as an empty document and none holds the run. The buffer
// iterators read the file buffer directly, whose read errors are thrown, not
// flagged. Reading the text first also keeps those errors out of yaml-cpp,
// whose input stream does not free its buffer when a read throws.
std::string FileText(const std::string& file_name) {
  std::string reason = NotRegularFileReason(file_name);
  if (reason.empty()) {
    std::ifstream in(file_name, std::ios::binary);
    if (!in) {
      reason = "it cannot be opened";
    } else {
      try {
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.bad()) return text;
      } catch (const std::ios_base::failure&) {
      }
      reason = "it cannot be read";
    }
  }
  throw TarqYamlException("Could not read the YAML file \"{:s}\": {:s}", file_name, reason);
}

// The text of the file at `path`.
std::string yaml_file_text(const char* path) {
  return FileText(path == nullptr ? std::string() : std::string(path));
}

// The first line (from 0) of a second document in the text: content after
// a document marker ("---" or "...") at the start of a line that follows
// content of the first. yaml-cpp would load the first document alone and
// drop the others without a word. A block scalar's lines are indented, and
// a quoted text may not hold a marker line, so a marker at the start of a
// line ends a document wherever it stands.
std::optional<int> second_document_line(std::string_view text) {
  const auto is_marker = [](std::string_view line, std::string_view marker) {
    return line.substr(0, 3) == marker && (line.size() == 3 || line[3] == ' ' || line[3] == '\t' || line[3] == '\r');
  };
  const auto holds_content = [](std::string_view rest) {
    const size_t first = rest.find_first_not_of(" \t\r");
    return first != std::string_view::npos && rest[first] != '#';
  };
  bool content = false;  // the first document has begun
  bool ended = false;    // and a marker has ended it
  int line_number = 0;
  for (size_t at = 0; at <= text.size(); ++line_number) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (is_marker(line, "---") || is_marker(line, "...")) {
      if (content) ended = true;
      if (holds_content(line.substr(3))) {
        if (ended) return line_number;
        content = true;
      }
      continue;
    }
    if (!line.empty() && line.front() == '%' && !content) continue;  // a directive
    if (holds_content(line)) {
      if (ended) return line_number;
      content = true;
    }
  }
  return std::nullopt;
}

void refuse_second_document(std::string_view text) {
  if (const std::optional<int> line = second_document_line(text)) {
    throw TarqYamlException(
        "YAML model issue: The text holds a second document after a document marker (\"---\" or \"...\") (line "
        "{:d}, column 1): a model is one document, and the second would not be read",
        *line + 1);
  }
}

// A handle that stands for `handle` in a trial of a document before it is
// applied: silent, in the same online mode, holding what a document meets
// in `handle` (its time axis, objects with their input values, connections
// and restrictions), read from the document "print yaml /input_only" writes
// of it. A handle that holds nothing yet is stood for by a fresh one. Null
// when the copy cannot be made (then no trial can be run).
class TrialHandle {
 public:
  explicit TrialHandle(tarq_lib_system* handle) : trial_(TarqInit(true, true)) {
    trial_->online_optimization = handle->online_optimization;
    if (holds_nothing(*handle)) return;
    try {
      YAML::Node copy = EmitDocument(handle, EmitFlags{true, false, false, false});
      copy.remove(std::string(doc::kCommandsSection));
      const SeriesScan::Open none(nullptr);
      ApplyDocument(trial_, copy, true);
    } catch (const std::exception&) {
      TarqFree(trial_);
      trial_ = nullptr;
    }
  }
  ~TrialHandle() { TarqFree(trial_); }
  TrialHandle(const TrialHandle&) = delete;
  TrialHandle& operator=(const TrialHandle&) = delete;

  tarq_lib_system* get() const { return trial_; }

 private:
  bool holds_nothing(const tarq_lib_system& handle) const {
    return handle.objects.size() == trial_->objects.size() && handle.core->time_resolution == nullptr &&
           handle.core->multi_object_restrictions.empty();
  }

  tarq_lib_system* trial_;
};

// Applies the document whole or not at all: it is applied to a handle that
// stands for this one first, and only when that took it without a fault to
// this one. Its commands run after it is applied.
void load_document_whole(tarq_lib_system* handle, const YAML::Node& document, bool skip_commands) {
  TARQ_check_handle(handle);
  const DocumentNesting nesting;
  {
    const TrialHandle trial(handle);
    if (trial.get() != nullptr) ApplyDocument(trial.get(), document, true);
  }
  ApplyDocument(handle, document, skip_commands);
}

// Loads the text with its series blocks read straight from it where the
// scan is certain of them, else through yaml-cpp's tree alone.
void load_text(tarq_lib_system* handle, std::string_view text, bool skip_commands) {
  refuse_second_document(text);
  if (const std::optional<SeriesScan> scan = SeriesScan::Read(handle, text)) {
    const SeriesScan::Open open(&*scan);
    load_document_whole(handle, scan->Document(), skip_commands);
    return;
  }
  // No blocks of an enclosing document's scan are read in this one.
  const SeriesScan::Open none(nullptr);
  load_document_whole(handle, YAML::Load(std::string(text)), skip_commands);
}

// Runs a section's step; what it throws without a place gets the place of
// the section's key.
template <typename Step>
void section_step(const YAML::Node& document, std::string_view section, Step step) {
  for (const auto& entry : document) {
    if (entry.first.IsScalar() && entry.first.Scalar() == section) {
      TarqYamlValidation::AtPlace(entry.first.Mark(), [&] { step(entry.second); });
      return;
    }
  }
}

}  // namespace

YAML::Node ReadYamlFile(const char* path) {
  const std::string text = yaml_file_text(path);
  refuse_second_document(text);
  return YAML::Load(text);
}

void ApplyDocument(tarq_lib_system* handle, const YAML::Node& document, bool skip_commands) {
  TARQ_check_handle(handle);
  TarqYamlValidation::CheckAllowedKeysAtPlace(document, doc::TopLevelKeys());
  // Before anything is applied: a refused document changes nothing.
  TarqYamlValidation::CheckNoRepeatedKeys(document);
  // A document that brings a model makes the results of an earlier run
  // results of another model.
  if (doc::HasKey(document, doc::kTimeSection) || doc::HasKey(document, doc::kModelSection) ||
      doc::HasKey(document, doc::kConnectionsSection) || doc::HasKey(document, doc::kRestrictionsSection)) {
    handle->core->forget_optimisation_results();
    handle->core->forget_simulation_results();
  }
  section_step(document, doc::kTimeSection,
               [&](const YAML::Node& section) { TarqYamlLoader::LoadTimeSection(handle, section); });
  section_step(document, doc::kModelSection, [&](const YAML::Node& section) {
    TarqYamlLoader::CreateModelObjects(handle, section);
    TarqYamlLoader::LoadModelAttributes(handle, section);
  });
  section_step(document, doc::kConnectionsSection,
               [&](const YAML::Node& section) { TarqYamlLoader::LoadConnections(handle, section); });
  section_step(document, doc::kRestrictionsSection,
               [&](const YAML::Node& section) { TarqYaml::LoadRestrictionsSection(handle, section); });
  if (!skip_commands) {
    section_step(document, doc::kCommandsSection,
                 [&](const YAML::Node& section) { TarqYamlLoader::RunCommandSection(handle, section); });
  }
}

void LoadDocument(tarq_lib_system* handle, const YAML::Node& document, bool skip_commands) {
  load_document_whole(handle, document, skip_commands);
}

void LoadFromString(tarq_lib_system* handle, std::string_view text, bool skip_commands) {
  const std::string_view until_nul = text.substr(0, text.find('\0'));
  load_text(handle, until_nul, skip_commands);
}

void LoadFromFile(tarq_lib_system* handle, const char* path, bool skip_commands) {
  load_text(handle, yaml_file_text(path), skip_commands);
}

bool ReadYamlCommandFile(tarq_lib_system* handle, const char* file_name) {
  if (file_name == nullptr || *file_name == '\0') {
    throw TarqYamlException(R"(The command "read yaml" needs the name of a YAML file)");
  }
  const FileNesting nesting{std::string(file_name)};
  // The count of this document's failed commands, apart from those of the
  // document whose command reads this one.
  int& failed = TarqYamlLoader::FailedCommands();
  const int outer = failed;
  failed = 0;
  try {
    LoadFromString(handle, FileText(file_name), false);
  } catch (...) {
    failed = outer;
    throw;
  }
  const bool all_worked = failed == 0;
  failed = outer;
  return all_worked;
}

}  // namespace TarqYaml
