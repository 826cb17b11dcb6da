// Hidden attributes: read and written like any other, but left out where the
// caller asks for visible attributes only (the YAML model writer, the
// attribute documentation table). Every internal attribute is hidden, and a
// few named ones besides.
#pragma once

class tarq_lib_system;
struct AttributeDescriptor;

bool TARQ_attribute_is_hidden(const tarq_lib_system& lib, const AttributeDescriptor& attribute);
