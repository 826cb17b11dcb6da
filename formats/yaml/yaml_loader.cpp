#include "formats/yaml/yaml_loader.h"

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
#include "formats/yaml/yaml_loader_sections.h"
#include "formats/yaml/yaml_repeated_keys.h"
#include "formats/yaml/yaml_restrictions.h"
#include "formats/yaml/yaml_series_scan.h"
#include "formats/yaml/yaml_validation.h"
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

// Loads the text with its series blocks read straight from it where the
// scan is certain of them, else through yaml-cpp's tree alone.
void load_text(tarq_lib_system* handle, std::string_view text, bool skip_commands) {
  if (const std::optional<SeriesScan> scan = SeriesScan::Read(handle, text)) {
    const SeriesScan::Open open(&*scan);
    LoadDocument(handle, scan->Document(), skip_commands);
    return;
  }
  // No blocks of an enclosing document's scan are read in this one.
  const SeriesScan::Open none(nullptr);
  LoadDocument(handle, YAML::Load(std::string(text)), skip_commands);
}

}  // namespace

YAML::Node ReadYamlFile(const char* path) { return YAML::Load(yaml_file_text(path)); }

void LoadDocument(tarq_lib_system* handle, const YAML::Node& document, bool skip_commands) {
  TARQ_check_handle(handle);
  const DocumentNesting nesting;
  TarqYamlValidation::CheckAllowedKeys(document, doc::TopLevelKeys());
  // Before anything is applied: a refused document changes nothing.
  TarqYamlValidation::CheckNoRepeatedKeys(document);
  // A document that brings a model makes the results of an earlier run
  // results of another model.
  if (doc::HasKey(document, doc::kTimeSection) || doc::HasKey(document, doc::kModelSection) ||
      doc::HasKey(document, doc::kConnectionsSection) || doc::HasKey(document, doc::kRestrictionsSection)) {
    handle->core->forget_optimisation_results();
    handle->core->forget_simulation_results();
  }
  if (doc::HasKey(document, doc::kTimeSection)) {
    TarqYamlLoader::LoadTimeSection(handle, document[std::string(doc::kTimeSection)]);
  }
  if (doc::HasKey(document, doc::kModelSection)) {
    const YAML::Node model = document[std::string(doc::kModelSection)];
    TarqYamlLoader::CreateModelObjects(handle, model);
    TarqYamlLoader::LoadModelAttributes(handle, model);
  }
  if (doc::HasKey(document, doc::kConnectionsSection)) {
    TarqYamlLoader::LoadConnections(handle, document[std::string(doc::kConnectionsSection)]);
  }
  if (doc::HasKey(document, doc::kRestrictionsSection)) {
    TarqYaml::LoadRestrictionsSection(handle, document[std::string(doc::kRestrictionsSection)]);
  }
  if (!skip_commands && doc::HasKey(document, doc::kCommandsSection)) {
    TarqYamlLoader::RunCommandSection(handle, document[std::string(doc::kCommandsSection)]);
  }
}

void LoadFromString(tarq_lib_system* handle, std::string_view text, bool skip_commands) {
  const std::string_view until_nul = text.substr(0, text.find('\0'));
  load_text(handle, until_nul, skip_commands);
}

void LoadFromFile(tarq_lib_system* handle, const char* path, bool skip_commands) {
  load_text(handle, yaml_file_text(path), skip_commands);
}

void ReadYamlCommandFile(tarq_lib_system* handle, const char* file_name) {
  if (file_name == nullptr || *file_name == '\0') {
    throw TarqYamlException(R"(The command "read yaml" needs the name of a YAML file)");
  }
  const FileNesting nesting{std::string(file_name)};
  LoadFromString(handle, FileText(file_name), false);
}

}  // namespace TarqYaml
