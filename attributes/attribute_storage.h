// The typed storage place of one attribute inside one object, as an attribute
// descriptor's accessor hands it out. Each alternative is a typed pointer to
// the member (or to the slot that owns the value), so readers and writers
// reach attribute values without address arithmetic and a data type that does
// not match the member is seen, not reinterpreted.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class XY;
class XYN;
class XYT;
class SY;
class TimeSeries;

// An enumeration member held as an int (the LP model's simulation mode):
// reached through conversion functions made for its own enumeration type.
class EnumIntRef {
 public:
  template <typename Enum>
  static EnumIntRef of(Enum* member) {
    static_assert(std::is_enum_v<Enum>, "EnumIntRef holds enumerations only");
    return EnumIntRef(member, &get_as<Enum>, &set_as<Enum>);
  }

  int get() const { return get_(member_); }
  void set(int value) const { set_(member_, value); }

 private:
  using Getter = int (*)(const void*);
  using Setter = void (*)(void*, int);

  EnumIntRef(void* member, Getter get, Setter set) : member_(member), get_(get), set_(set) {}

  template <typename Enum>
  static int get_as(const void* member) {
    return static_cast<int>(*static_cast<const Enum*>(member));
  }
  template <typename Enum>
  static void set_as(void* member, int value) {
    *static_cast<Enum*>(member) = static_cast<Enum>(value);
  }

  void* member_;
  Getter get_;
  Setter set_;
};

// The storage of one attribute of one object. std::monostate: the accessor
// gave nothing (no such storage in this object).
using AttributeStorage = std::variant<std::monostate,
                                      int*,
                                      EnumIntRef,
                                      double*,
                                      std::string*,
                                      std::vector<int>*,
                                      std::vector<double>*,
                                      std::vector<std::string>*,
                                      std::unique_ptr<XY>*,
                                      std::unique_ptr<XYN>*,
                                      std::unique_ptr<XYT>*,
                                      std::unique_ptr<SY>*,
                                      std::unique_ptr<TimeSeries>*,
                                      TimeSeries**>;

// The storage as a pointer of type T*, or null when the attribute is held as
// something else: storage_as<double>(s), storage_as<std::unique_ptr<XY>>(s).
template <typename T>
T* storage_as(const AttributeStorage& storage) {
  if (const auto* pointer = std::get_if<T*>(&storage)) return *pointer;
  return nullptr;
}

// The two "txy" forms (an owning slot and a plain pointer slot) read alike:
// the series held, or null when there is none or the storage is not a series.
TimeSeries* stored_series(const AttributeStorage& storage);

// Integer attributes, whether held as int or as an enumeration.
bool storage_holds_int(const AttributeStorage& storage);
// The integer value; 0 when the storage holds no integer.
int read_int_storage(const AttributeStorage& storage);
// Writes the integer value; false when the storage holds no integer.
bool write_int_storage(const AttributeStorage& storage, int value);
