// The object, attribute and relation-type lists that the sections of a YAML
// model document walk, read through the exported interface.
#include "formats/yaml/yaml_emitter.h"
#include "include/tarq_lib_interface.h"

namespace TarqYaml {

namespace {

// Each triple carries the object's index in the handle, not its place in the list: if object 1 of
// 0, 1, 2 is skipped, the second triple still holds index 2, so callers can pass it back to the
// interface.
ObjectList objects_where(tarq_lib_system* handle, bool input_types_only) {
  ObjectList objects;
  const int count = TarqGetObjectCount(handle);
  objects.reserve(static_cast<size_t>(count));
  for (int index = 0; index < count; ++index) {
    const char* type = TarqGetObjectType(handle, index);
    const char* name = TarqGetObjectName(handle, index);
    // This must come before the triple is built, since a std::string cannot be made from a null
    // pointer.
    if (type == nullptr || name == nullptr) continue;
    if (input_types_only && !TarqGetObjectTypeIsInput(handle, TarqGetObjectTypeIndex(handle, type))) continue;
    objects.emplace_back(name, type, index);
  }
  return objects;
}

}  // namespace

ObjectList AllObjects(tarq_lib_system* handle) { return objects_where(handle, false); }

ObjectList InputTypeObjects(tarq_lib_system* handle) { return objects_where(handle, true); }

// The two flags narrow the list together: with both set, an attribute must be input and output at
// once. Kept attributes stay in the order the interface gives their indices.
std::vector<AttributeTriple> EmittedAttributes(tarq_lib_system* handle, const std::string& type_name, bool input_only,
                                               bool output_only) {
  std::vector<AttributeTriple> kept;
  // Sized by the attribute count of the whole handle, before the type's own indices are asked for.
  std::vector<int> indices(static_cast<size_t>(TarqGetAttributeCount(handle)));
  int count = static_cast<int>(indices.size());
  if (count == 0 || !TarqGetObjectTypeAttributeIndices(handle, type_name.c_str(), count, indices.data())) {
    return kept;
  }
  for (int i = 0; i < count; ++i) {
    const int attribute = indices[static_cast<size_t>(i)];
    if (input_only && !TarqAttributeIsInput(handle, attribute)) continue;
    if (output_only && !TarqAttributeIsOutput(handle, attribute)) continue;
    if (!TarqCheckAttributeToGet(handle, attribute, false)) continue;
    kept.emplace_back(TarqGetAttributeName(handle, attribute), TarqGetAttributeDatatype(handle, attribute), attribute);
  }
  return kept;
}

std::vector<std::string> RelationTypesOf(tarq_lib_system* handle, const std::string& type_name) {
  int count = 0;
  int longest = 0;
  TarqGetRelationTypesDimensions(handle, type_name.c_str(), count, longest);
  std::vector<std::string> names;
  if (count <= 0) return names;
  // One extra char per buffer leaves room for the closing NUL: a longest name of 8 gives buffers
  // of 9.
  std::vector<std::vector<char>> buffers(static_cast<size_t>(count), std::vector<char>(longest + 1, '\0'));
  std::vector<char*> pointers;
  pointers.reserve(buffers.size());
  // The pointers aim into the buffers, which must not be resized before the names are filled in.
  for (std::vector<char>& buffer : buffers) pointers.push_back(buffer.data());
  TarqGetRelationTypes(handle, type_name.c_str(), pointers.data());
  names.reserve(buffers.size());
  // Copying stops at the first NUL, so the padding after a shorter name is dropped.
  for (const std::vector<char>& buffer : buffers) names.emplace_back(buffer.data());
  return names;
}

}  // namespace TarqYaml
