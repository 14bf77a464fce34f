// Parameters of dynamic atoms by name.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cdb_atom_store.h"

namespace {

// The id of the named parameter of that kind, or -1.
int named_id(CDB_ATOM_DYNAMIC const& atom, KSYM param, CGA_KIND kind) {
  CGA_PARAM_DEF const* def = atom.find_param(param);
  // The kind has to match because callers cast the id to that kind's own enumeration, where an id
  // of another kind would name a different parameter.
  return def && def->kind == kind ? def->id : -1;
}

// Up to this many named parameters are searched in order; more are found by an index.
constexpr std::size_t NAMED_ENUMS_SEARCHED = 16;

// The place of the named parameter in the atom's list, or the list's size.
std::size_t named_enum_place(std::vector<CDB_NAMED_ENUM_PARAMETER> const& named,
                             std::unordered_map<KSYM, std::uint32_t> const& index, KSYM param) {
  // With 15 entries the list is scanned; with 16 the index alone answers, so set_named_enum must
  // have filled it by then.
  if (named.size() < NAMED_ENUMS_SEARCHED) {
    for (std::size_t i = 0; i < named.size(); ++i)
      if (named[i].name == param) return i;
    return named.size();
  }
  auto const found = index.find(param);
  return found == index.end() ? named.size() : found->second;
}

}  // namespace

CGA_PARAM_DEF const* CDB_ATOM_DYNAMIC::find_param(KSYM name) const {
  // A null name is answered before cname is called, and named_id turns the null result into -1.
  return name.is_null() ? nullptr : find_param(name.cname());
}

// Defines a getter and a setter for one kind of value. The getter answers a value-initialised
// result for an unknown name, a parameter of another kind or a failed read, so callers cannot tell
// these from a stored default. It resets the value after a failed read in case the call wrote to
// it. The setter answers false in the same cases.
#define X(name, enumeration, type)                                                                   \
  type CDB_ATOM_DYNAMIC::get_##name##_parameter_value(KSYM param) const {                            \
    type value{};                                                                                     \
    int const id = named_id(*this, param, CGA_KIND_OF<enumeration>);                                      \
    if (id >= 0 && !cga_current_interface()->get_##name##_data(this, static_cast<enumeration>(id), &value)) \
      value = type{};                                                                                 \
    return value;                                                                                     \
  }                                                                                                   \
  bool CDB_ATOM_DYNAMIC::set_##name##_parameter_value(KSYM param, type const& value) {               \
    int const id = named_id(*this, param, CGA_KIND_OF<enumeration>);                                      \
    return id >= 0 && cga_current_interface()->set_##name##_data(this, static_cast<enumeration>(id), value); \
  }
CGA_VALUE_KINDS(X)
#undef X

KSYM CDB_ATOM_DYNAMIC::get_enum_parameter_value(KSYM param) const {
  // A pure dynamic atom keeps its enumerated parameters as pairs of symbols in its extension,
  // without a parameter id. Other atoms store a number, which is translated to and from a symbol
  // by the parameter's id.
  if (is_pure_dynamic()) {
    EXTENSION const* extension = ext();
    if (!extension) return {};
    std::size_t const at = named_enum_place(extension->named_enums, extension->named_enum_index, param);
    // An unknown name gives the list's size as its place, and so a null symbol.
    return at < extension->named_enums.size() ? extension->named_enums[at].value : KSYM();
  }
  int const id = named_id(*this, param, CGA_KIND_ENUM);
  int value = 0;
  if (id < 0 || !cga_current_interface()->get_enum_data(this, static_cast<CGA_ENUM_DATA_ENUM>(id), &value)) return {};
  return cga_enum_value_to_symbol(static_cast<CGA_ENUM_DATA_ENUM>(id), value);
}

bool CDB_ATOM_DYNAMIC::set_enum_parameter_value(KSYM param, KSYM value) {
  if (is_pure_dynamic()) return set_named_enum(param, value);
  int const id = named_id(*this, param, CGA_KIND_ENUM);
  int number = 0;
  // The null test has to come before cname; a text that does not convert to a value of this
  // parameter is refused and nothing is stored.
  if (id < 0 || value.is_null() ||
      !cga_string_to_enum_value(static_cast<CGA_ENUM_DATA_ENUM>(id), value.cname(), &number))
    return false;
  return cga_current_interface()->set_enum_data(this, static_cast<CGA_ENUM_DATA_ENUM>(id), number);
}

// The span looks straight into the atom's own list. Adding a named parameter may reallocate that
// list, so do not hold the span across set_named_enum.
std::span<CDB_NAMED_ENUM_PARAMETER const> CDB_ATOM_DYNAMIC::get_named_enum_parameters() const {
  EXTENSION const* extension = ext();
  if (!extension) return {};
  return extension->named_enums;
}

bool CDB_ATOM_DYNAMIC::set_named_enum(KSYM param, KSYM value) {
  if (param.is_null() || value.is_null()) return false;
  CDB_ATOM_NODE::EXTENSION& ext = CDB_ATOM_STORE::extension(this);
  std::vector<CDB_NAMED_ENUM_PARAMETER>& named = ext.named_enums;
  // A name already present has its value replaced where it stands, which keeps names distinct and
  // the places held in the index valid.
  if (std::size_t const at = named_enum_place(named, ext.named_enum_index, param); at < named.size()) {
    named[at].value = value;
    return true;
  }
  // The index stays empty until the list reaches 16 entries. After that each new name is entered
  // before the push, when the list's size is still the place it will take: the 17th entry gets
  // place 16.
  if (!ext.named_enum_index.empty()) ext.named_enum_index.emplace(param, static_cast<std::uint32_t>(named.size()));
  named.push_back({param, value});
  // A call adds at most one entry, so the size meets 16 exactly; places 0 to 15 are then indexed
  // in one go.
  if (named.size() == NAMED_ENUMS_SEARCHED)
    for (std::uint32_t i = 0; i < named.size(); ++i) ext.named_enum_index.emplace(named[i].name, i);
  return true;
}

// Answers 0 for an unknown name or a failed query as well as for an empty list.
unsigned long CDB_ATOM_DYNAMIC::size_of_slice_info_parameter_values(KSYM param) const {
  int const id = named_id(*this, param, CGA_KIND_SLICE_INFO);
  unsigned long size = 0;
  if (id < 0 || !cga_current_interface()->size_of_slice_info_data(this, static_cast<CGA_SLICE_INFO_DATA_ENUM>(id), &size))
    return 0;
  return size;
}

CDB_RAM_SLICE_INFO CDB_ATOM_DYNAMIC::get_slice_info_parameter_value(KSYM param, unsigned long index) const {
  CDB_RAM_SLICE_INFO value;
  int const id = named_id(*this, param, CGA_KIND_SLICE_INFO);
  // An unknown name skips the read and leaves the default value; a failed read is reset to it.
  if (id >= 0 &&
      !cga_current_interface()->get_slice_info_data(this, static_cast<CGA_SLICE_INFO_DATA_ENUM>(id), index, &value))
    value = CDB_RAM_SLICE_INFO();
  return value;
}

bool CDB_ATOM_DYNAMIC::set_slice_info_parameter_value(KSYM param, unsigned long index,
                                                      CDB_RAM_SLICE_INFO const& value) {
  int const id = named_id(*this, param, CGA_KIND_SLICE_INFO);
  if (id < 0) return false;
  auto const slices = static_cast<CGA_SLICE_INFO_DATA_ENUM>(id);
  CGA_INTERFACE& store = *cga_current_interface();
  unsigned long size = 0;
  if (!store.size_of_slice_info_data(this, slices, &size)) return false;
  // Grows the list just enough to hold the index and never shrinks it: with 2 slices, index 5
  // resizes to 6, while index 1 leaves the size alone. This must precede the write, and the new
  // size remains if that write fails.
  if (size <= index && !store.resize_slice_info_data(this, slices, index + 1)) return false;
  return store.set_slice_info_data(this, slices, index, value);
}
