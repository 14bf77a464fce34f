// The device catalogue, built once from the .def tables: rows by number through
// dense index vectors, names through case-insensitive maps, traits as bit sets.
#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dev_die_tables.h"
#include "ktl/ktl_ascii.h"

namespace {

// Row position by number: dense, since numbers are small.
class NUMBER_INDEX {
 public:
  // Gaps are filled with -1, so adding number 5 to an empty index makes six slots with 0 to 4
  // marked absent. The number is used directly as a subscript and must not be negative. Adding a
  // number again replaces its row position.
  void add(int number, int row) {
    if (number >= static_cast<int>(m_rows.size())) m_rows.resize(number + 1, -1);
    m_rows[number] = row;
  }
  // Gives -1 for a negative number, one past the end, or a gap left by add, so callers need only
  // test for a result below zero.
  int find(int number) const {
    return number >= 0 && number < static_cast<int>(m_rows.size()) ? m_rows[number] : -1;
  }

 private:
  std::vector<int> m_rows;
};

// Trait numbers are bit positions. The set grows on demand, and a trait beyond its end reads as
// not held, so a row with no traits costs no storage.
class TRAITS {
 public:
  // The vector grows even when held is false. Like the number in NUMBER_INDEX::add, trait must not
  // be negative here, while test accepts any value.
  void set(int trait, bool held = true) {
    if (trait >= static_cast<int>(m_bits.size())) m_bits.resize(trait + 1, false);
    m_bits[trait] = held;
  }
  bool test(int trait) const {
    return trait >= 0 && trait < static_cast<int>(m_bits.size()) && m_bits[trait];
  }

 private:
  std::vector<bool> m_bits;
};

// Rows are filled by position in add_families, so the order of the fields must match the braces of
// its macro. The text pointers are kept as given, not copied.
struct FAMILY_ROW {
  DEV_FAMILY_ENUM number;
  char const* debug_name;
  char const* name;
  char const* user_name;
  DEV_FAMILY_ENUM base;
  TRAITS traits;
  // In part table order, filled by add_parts. get_typical_part depends on this order.
  std::vector<DEV_PART_ENUM> parts;
  std::vector<std::string> pexo_types;
  // Left out of the macro's initializer, so a family without a revision entry keeps the empty
  // string and the getter has no null to return.
  char const* iobank_revision = "";
};

struct DEVICE_ROW {
  DEV_DEVICE_ENUM number;
  char const* debug_name;
  char const* name;
  DEV_FAMILY_ENUM family;
  DEV_DEVICE_ENUM base;
  TRAITS traits;
};

// Also filled by position. The two grade fields sit between traits and the status texts, which is
// why the DEV_PART macro passes two zeros there. Moving a field means changing that macro too.
struct PART_ROW {
  DEV_PART_ENUM number;
  char const* debug_name;
  char const* name;
  DEV_DEVICE_ENUM device;
  DEV_PACKAGE_ENUM package;
  int speed;
  DEV_TEMPERATURE_ENUM temperature;
  bool installed;
  TRAITS traits;
  // This and family_variant stay 0 unless add_part_grades finds an entry for the part.
  int hssi_speed_grade = 0;
  int family_variant = 0;
  char const* timing_model_status;
  char const* device_model_status;
  DEV_POWER_MODEL_STATUS_ENUM power_model_status;
};

// A family's text datum.
struct FAMILY_TEXT_ROW {
  int family;
  char const* text;
};

// The same .def is read several times, each time with a different macro defined to pick out one
// kind of entry. A family may have several entries here, and their order is kept.
constexpr FAMILY_TEXT_ROW l_pexo_types[] = {
#define DEV_FAMILY_PEXO_TYPE(family, type) {family, type},
#include "dev_family_data.def"
};

constexpr FAMILY_TEXT_ROW l_iobank_revisions[] = {
#define DEV_FAMILY_IOBANK_REVISION(family, text) {family, text},
#include "dev_family_data.def"
};

struct PACKAGE_ROW {
  DEV_PACKAGE_ENUM number;
  char const* name;
  int pins;
};

// After construction the row vectors no longer grow, so row pointers and references handed out by
// the managers stay valid while the catalogue lives. Only device traits can change later, through
// set_device_trait.
class CATALOGUE {
 public:
  static CATALOGUE const& get() { return changeable(); }
  // The catalogue that test hooks change.
  static CATALOGUE& changeable() {
    // A function-local static is built on first use, and the language makes that construction
    // happen once even with several threads. It also lets static initializers elsewhere use the
    // catalogue without depending on initialization order.
    static CATALOGUE catalogue;
    return catalogue;
  }
  // An unknown device is ignored. Setting a bit may reallocate the row's storage and nothing here
  // locks, so a change must not overlap with reads on another thread.
  void set_device_trait(int device, int trait, bool held) {
    if (int const at = m_device_index.find(device); at >= 0) m_devices[at].traits.set(trait, held);
  }

  // These lookups take an int so that enum values and raw table numbers both work. They give null
  // for a number with no row, which each getter turns into its own invalid or empty result.
  FAMILY_ROW const* family(int number) const { return row(m_families, m_family_index, number); }
  DEVICE_ROW const* device(int number) const { return row(m_devices, m_device_index, number); }
  PART_ROW const* part(int number) const { return row(m_parts, m_part_index, number); }
  PACKAGE_ROW const* package(int number) const {
    return row(m_packages, m_package_index, number);
  }
  // A missing name gives 0, which callers cast to their enum. The existence tests compare that
  // result with the INVALID enumerators, so they depend on those being 0.
  template <class MAP>
  static int find_name(MAP const& names, std::string_view name) {
    auto const it = names.find(name);
    return it == names.end() ? 0 : it->second;
  }

  // Rows stay in .def order. The index vectors store positions in these vectors, so sorting or
  // erasing rows would make every later lookup point at the wrong row.
  std::vector<FAMILY_ROW> m_families;
  std::vector<DEVICE_ROW> m_devices;
  std::vector<PART_ROW> m_parts;
  std::vector<PACKAGE_ROW> m_packages;
  // Kept apart from m_families so that it can be sorted by number without disturbing the row
  // positions.
  std::vector<DEV_FAMILY_ENUM> m_family_numbers;
  KTL_ASCII_MAP_IGNORING_CASE<int> m_family_names;
  KTL_ASCII_MAP_IGNORING_CASE<int> m_device_names;
  KTL_ASCII_MAP_IGNORING_CASE<int> m_part_names;

 private:
  template <class ROW>
  static ROW const* row(std::vector<ROW> const& rows, NUMBER_INDEX const& index, int number) {
    int const at = index.find(number);
    return at < 0 ? nullptr : &rows[at];
  }

  // The order matters: add_parts looks up devices and families to build the part lists, grades
  // need the part index, and traits need the family, device and part indexes. An entry applied
  // before its row is indexed would be dropped silently.
  CATALOGUE() {
    add_families();
    add_devices();
    add_packages();
    add_parts();
    add_part_grades();
    add_traits();
    for (FAMILY_ROW const& f : m_families) m_family_numbers.push_back(f.number);
    std::sort(m_family_numbers.begin(), m_family_numbers.end());
  }

  void add_families() {
// The ENUM argument is turned into text and joined to the prefix, so an ENUM of ABC gives the
// debug name "DEV_FAMILY_ABC". The empty braces stand for traits, parts and pexo_types.
#define DEV_FAMILY(number, ENUM, name, user_name, base) \
  m_families.push_back({DEV_FAMILY_ENUM(number), "DEV_FAMILY_" #ENUM, name, user_name, \
                        DEV_FAMILY_ENUM(base), {}, {}, {}});
#include "dev_families.def"
    for (size_t i = 0; i < m_families.size(); ++i) {
      m_family_index.add(m_families[i].number, static_cast<int>(i));
      // Both names are entered with the same number, so a family can be looked up by its name or
      // its user name.
      m_family_names.emplace(m_families[i].name, m_families[i].number);
      m_family_names.emplace(m_families[i].user_name, m_families[i].number);
    }
    // Text entries are attached through the index filled just above. An entry for a family not in
    // the table is skipped.
    for (FAMILY_TEXT_ROW const& row : l_pexo_types)
      if (int const at = m_family_index.find(row.family); at >= 0) m_families[at].pexo_types.emplace_back(row.text);
    // Here the text is assigned, not appended, so with two entries for one family the later one
    // holds.
    for (FAMILY_TEXT_ROW const& row : l_iobank_revisions)
      if (int const at = m_family_index.find(row.family); at >= 0) m_families[at].iobank_revision = row.text;
  }

  void add_devices() {
// The family and base numbers are stored without a check that such rows exist. Later lookups
// through them handle a missing row.
#define DEV_DEVICE_ROW(number, ENUM, name, family, base) \
  m_devices.push_back({DEV_DEVICE_ENUM(number), "DEV_DEVICE_" #ENUM, name, \
                       DEV_FAMILY_ENUM(family), DEV_DEVICE_ENUM(base), {}});
#include "dev_devices.def"
    for (size_t i = 0; i < m_devices.size(); ++i) {
      m_device_index.add(m_devices[i].number, static_cast<int>(i));
      m_device_names.emplace(m_devices[i].name, m_devices[i].number);
    }
  }

  void add_packages() {
#define DEV_PACKAGE(number, ENUM, name, pins) \
  m_packages.push_back({DEV_PACKAGE_ENUM(number), name, pins});
#include "dev_packages.def"
    // Packages get no name map, so they can be looked up by number only.
    for (size_t i = 0; i < m_packages.size(); ++i)
      m_package_index.add(m_packages[i].number, static_cast<int>(i));
  }

  void add_parts() {
// The installed column becomes a bool, with any nonzero value counting as installed. Traits and
// the two grades start empty and are filled by later steps.
#define DEV_PART(number, ENUM, name, device, package, speed, temperature, installed, timing_status,   \
                 device_status, power_status)                                                      \
  m_parts.push_back({DEV_PART_ENUM(number), "DEV_PART_" #ENUM, name, DEV_DEVICE_ENUM(device),      \
                     DEV_PACKAGE_ENUM(package), speed, DEV_TEMPERATURE_ENUM(temperature),          \
                     installed != 0, {}, 0, 0, timing_status, device_status,                        \
                     DEV_POWER_MODEL_STATUS_ENUM(power_status)});
#include "dev_parts.def"
    for (size_t i = 0; i < m_parts.size(); ++i) {
      PART_ROW const& p = m_parts[i];
      m_part_index.add(p.number, static_cast<int>(i));
      m_part_names.emplace(p.name, p.number);
      // A part whose device or family has no row still gets its own index and name entries, but
      // joins no family's list. The lookups return const rows, so the list is reached again
      // through m_families to be changed.
      if (DEVICE_ROW const* d = device(p.device))
        if (FAMILY_ROW const* f = family(d->family))
          m_families[m_family_index.find(f->number)].parts.push_back(p.number);
    }
  }

  // Each table line expands to a set_trait call, so the macros need the names set_trait,
  // m_families, m_devices, m_parts and their indexes as spelled here.
  void add_traits() {
#define DEV_FAMILY_HAS_TRAIT(family, trait) set_trait(m_families, m_family_index, family, trait);
#include "dev_family_traits.def"
#define DEV_DEVICE_HAS_TRAIT(device, trait) set_trait(m_devices, m_device_index, device, trait);
#include "dev_device_traits.def"
#define DEV_PART_HAS_TRAIT(part, trait) set_trait(m_parts, m_part_index, part, trait);
#include "dev_part_traits.def"
  }

  void add_part_grades() {
    // The DEV_PART_GRADES macro calls this lambda by name, so renaming it means changing the
    // macro. The comma operator puts both assignments under the one if, so a part without a row
    // changes nothing.
    auto const set = [this](int part, int hssi_speed_grade, int family_variant) {
      if (int const at = m_part_index.find(part); at >= 0)
        m_parts[at].hssi_speed_grade = hssi_speed_grade, m_parts[at].family_variant = family_variant;
    };
#define DEV_PART_GRADES(part, hssi_speed_grade, family_variant) set(part, hssi_speed_grade, family_variant);
#include "dev_part_grades.def"
  }

  // Used while building only, so traits are set but not cleared here. Numbers without a row are
  // skipped.
  template <class ROW>
  static void set_trait(std::vector<ROW>& rows, NUMBER_INDEX const& index, int number, int trait) {
    if (int const at = index.find(number); at >= 0) rows[at].traits.set(trait);
  }

  // Each index gives positions in the row vector of the same kind, so the two must be filled
  // together.
  NUMBER_INDEX m_family_index;
  NUMBER_INDEX m_device_index;
  NUMBER_INDEX m_part_index;
  NUMBER_INDEX m_package_index;
};

CATALOGUE const& cat() { return CATALOGUE::get(); }

}  // namespace

// DEV_FAMILY_MANAGER

bool DEV_FAMILY_MANAGER::is_valid_family(DEV_FAMILY_ENUM family) {
  return cat().family(family) != nullptr;
}

// Accepts the name or the user name in any letter case. An unknown name gives the enum value 0.
DEV_FAMILY_ENUM DEV_FAMILY_MANAGER::get_family_enum_by_string(std::string_view name) {
  return DEV_FAMILY_ENUM(CATALOGUE::find_name(cat().m_family_names, name));
}

DEV_FAMILY_ENUM DEV_FAMILY_MANAGER::get_base_family_enum(DEV_FAMILY_ENUM family) {
  FAMILY_ROW const* f = cat().family(family);
  return f ? f->base : DEV_FAMILY_INVALID;
}

char const* DEV_FAMILY_MANAGER::get_name(DEV_FAMILY_ENUM family) {
  FAMILY_ROW const* f = cat().family(family);
  return f ? f->name : "";
}

char const* DEV_FAMILY_MANAGER::get_user_string_name(DEV_FAMILY_ENUM family) {
  FAMILY_ROW const* f = cat().family(family);
  return f ? f->user_name : "";
}

bool DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_ENUM family, DEV_FAMILY_TRAIT_ENUM trait) {
  FAMILY_ROW const* f = cat().family(family);
  return f && f->traits.test(trait);
}

// Answered from its own list in the .def, not from the catalogue rows, so it does not build the
// catalogue or check that the family is valid.
bool DEV_FAMILY_MANAGER::has_new_ddb_support(DEV_FAMILY_ENUM family) {
  static constexpr int FAMILIES[] = {
#define DEV_FAMILY_NEW_DDB_SUPPORT(family) family,
#include "dev_family_data.def"
  };
  return std::find(std::begin(FAMILIES), std::end(FAMILIES), family) != std::end(FAMILIES);
}

// In ascending number order, unlike the part lists, which follow the table.
std::vector<DEV_FAMILY_ENUM> const& DEV_FAMILY_MANAGER::get_all_families() {
  return cat().m_family_numbers;
}

std::vector<DEV_PART_ENUM> const& DEV_FAMILY_MANAGER::get_parts_of(DEV_FAMILY_ENUM family) {
  // The result is a reference, so the empty list for an unknown family must outlive the call.
  static std::vector<DEV_PART_ENUM> const none;
  FAMILY_ROW const* f = cat().family(family);
  return f ? f->parts : none;
}

// Takes the first installed part in table order, so reordering the part table can change the
// answer. A family with no installed part gives DEV_PART_INVALID, as does an unknown family.
DEV_PART_ENUM DEV_FAMILY_MANAGER::get_typical_part(DEV_FAMILY_ENUM family) {
  for (DEV_PART_ENUM part : get_parts_of(family))
    if (DEV_PART_MANAGER::is_installed(part)) return part;
  return DEV_PART_INVALID;
}

// DEV_PART_MANAGER

bool DEV_PART_MANAGER::is_valid_part(DEV_PART_ENUM part) { return cat().part(part) != nullptr; }

DEV_PART_ENUM DEV_PART_MANAGER::get_part_enum_by_string(std::string_view name) {
  return DEV_PART_ENUM(CATALOGUE::find_name(cat().m_part_names, name));
}

bool DEV_PART_MANAGER::exists_part_name(std::string_view name) {
  return get_part_enum_by_string(name) != DEV_PART_INVALID;
}

char const* DEV_PART_MANAGER::get_user_string_name(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->name : "";
}

// Goes from part to device to family. A part whose device has no row gives DEV_FAMILY_INVALID,
// just like an unknown part.
DEV_FAMILY_ENUM DEV_PART_MANAGER::get_family_of(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? get_family_of(p->device) : DEV_FAMILY_INVALID;
}

DEV_DEVICE_ENUM DEV_PART_MANAGER::get_device_of(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->device : DEV_DEVICE_INVALID;
}

DEV_PACKAGE_ENUM DEV_PART_MANAGER::get_package_of(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->package : DEV_PACKAGE_INVALID;
}

int DEV_PART_MANAGER::get_speed_of(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->speed : 0;
}

// The bool argument is ignored. The speed is the part's table value cast to the enum, so an
// unknown part gives the value 0.
DEV_SPEED_ENUM DEV_PART_MANAGER::get_marketing_speed_of(DEV_PART_ENUM part, bool) {
  return DEV_SPEED_ENUM(get_speed_of(part));
}

// A result of 0 can mean an unknown part, a part with no grade entry, or an entry of 0. Callers
// that need to tell these apart must ask is_valid_part and the table.
int DEV_PART_MANAGER::get_hssi_speed_grade_of(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->hssi_speed_grade : 0;
}

int DEV_PART_MANAGER::get_family_variant_of(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->family_variant : 0;
}

DEV_TEMPERATURE_ENUM DEV_PART_MANAGER::get_temperature_grade_of(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->temperature : DEV_TEMPERATURE_INVALID;
}

bool DEV_PART_MANAGER::test_part_trait_of(DEV_PART_ENUM part, DEV_PART_TRAIT_ENUM trait) {
  PART_ROW const* p = cat().part(part);
  return p && p->traits.test(trait);
}

namespace {
// A field of the part's row; `none` for a part not in the catalogue.
template <class T>
T part_field(DEV_PART_ENUM part, T PART_ROW::*field, T none) {
  PART_ROW const* p = cat().part(part);
  return p ? p->*field : none;
}
}  // namespace

char const* DEV_PART_MANAGER::get_timing_model_status_of(DEV_PART_ENUM part) {
  return part_field(part, &PART_ROW::timing_model_status, "");
}

char const* DEV_PART_MANAGER::get_device_model_status_of(DEV_PART_ENUM part) {
  return part_field(part, &PART_ROW::device_model_status, "");
}

DEV_POWER_MODEL_STATUS_ENUM DEV_PART_MANAGER::get_power_model_status(DEV_PART_ENUM part) {
  return part_field(part, &PART_ROW::power_model_status, DEV_POWER_MODEL_STATUS_INVALID);
}

bool DEV_PART_MANAGER::is_installed(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p && p->installed;
}

// The types belong to the family, so all parts of one family share the same list. An unknown part
// leads to the invalid family and gets the static empty list.
std::vector<std::string> const& DEV_PART_MANAGER::get_all_pexo_types(DEV_PART_ENUM part) {
  static std::vector<std::string> const none;
  FAMILY_ROW const* f = cat().family(get_family_of(part));
  return f ? f->pexo_types : none;
}

char const* DEV_PART_MANAGER::get_iobank_revision_of(DEV_PART_ENUM part) {
  FAMILY_ROW const* f = cat().family(get_family_of(part));
  return f ? f->iobank_revision : "";
}

// Goes through two tables: the pad id selects a row position in the package's pins, and that row
// gives the ball. If pad 7 maps to position 12 and that row's ball is A5, the result is "PIN_A5".
std::string DEV_PART_MANAGER::get_pad_pin_name(DEV_PART_ENUM part, int pad_id) {
  DEV_DEVICE_ENUM const device = get_device_of(part);
  DEV_PACKAGE_ENUM const package = get_package_of(part);
  std::vector<int> const& pins = dev_pad_pins(device, package);
  // The range tests come first because they guard the read of pins[pad_id]. A negative entry means
  // the pad has no pin in this package, and the result is then an empty string.
  if (pad_id < 0 || pad_id >= static_cast<int>(pins.size()) || pins[pad_id] < 0) return {};
  return std::string("PIN_") + dev_package_pins(device, package)[pins[pad_id]].ball;
}

// The reverse of get_pad_pin_name, in any letter case: "pin_a5" finds ball A5. A ball without a
// pad returns the negative pad of its row, so callers should test for a result below zero.
int DEV_PART_MANAGER::get_pad_of_pin_name(DEV_PART_ENUM part, std::string_view pin_name) {
  // substr(0, 4) accepts names shorter than four characters. Once the prefix has matched, the name
  // has at least four, so substr(4) below cannot throw.
  if (!ktl_ascii_equal_ignoring_case(pin_name.substr(0, 4), "pin_")) return -1;
  for (DEV_PACKAGE_PIN_ROW const& pin : dev_package_pins(get_device_of(part), get_package_of(part)))
    if (ktl_ascii_equal_ignoring_case(pin.ball, pin_name.substr(4))) return pin.pad;
  return -1;
}

// The index is the pad's rank among pads of its own element. With kinds IO, TX_P, IO, pad 2 is IO
// pad 1 and pad 1 is HSSI pad 0. Either output may be null, and on false neither is written.
bool DEV_PART_MANAGER::get_pad_site(DEV_PART_ENUM part, int pad_id, DEV_ELEMENT_ENUM* element,
                                    unsigned* index) {
  std::span<DEV_DIE_PAD_ROW const> const pads = dev_die_pads(get_device_of(part));
  if (pad_id < 0 || pad_id >= static_cast<int>(pads.size())) return false;
  auto const element_of = [](DEV_DIE_PAD_ROW const& pad) {
    return pad.kind == DEV_PAD_KIND::IO ? DEV_ELEMENT_IO_PAD : DEV_ELEMENT_HSSI_PAD;
  };
  DEV_ELEMENT_ENUM const own = element_of(pads[pad_id]);
  if (element) *element = own;
  if (index)
    *index = static_cast<unsigned>(std::count_if(pads.begin(), pads.begin() + pad_id,
                                                 [&](DEV_DIE_PAD_ROW const& pad) { return element_of(pad) == own; }));
  return true;
}

// A nonempty path gives false at once. With a part given, that part must belong to the device and
// be installed; with DEV_PART_INVALID, one installed part of the device is enough.
bool DEV_PART_MANAGER::device_is_installed(DEV_DEVICE_ENUM device, DEV_PART_ENUM part,
                                           std::string_view path) {
  if (!path.empty() || !is_valid_device(device)) return false;
  if (part != DEV_PART_INVALID) return get_device_of(part) == device && is_installed(part);
  for (PART_ROW const& p : cat().m_parts)
    if (p.device == device && p.installed) return true;
  return false;
}

bool DEV_PART_MANAGER::is_valid_device(DEV_DEVICE_ENUM device) {
  return cat().device(device) != nullptr;
}

DEV_DEVICE_ENUM DEV_PART_MANAGER::get_device_enum_by_string(std::string_view name) {
  return DEV_DEVICE_ENUM(CATALOGUE::find_name(cat().m_device_names, name));
}

char const* DEV_PART_MANAGER::get_user_string_name(DEV_DEVICE_ENUM device) {
  DEVICE_ROW const* d = cat().device(device);
  return d ? d->name : "";
}

DEV_FAMILY_ENUM DEV_PART_MANAGER::get_family_of(DEV_DEVICE_ENUM device) {
  DEVICE_ROW const* d = cat().device(device);
  return d ? d->family : DEV_FAMILY_INVALID;
}

DEV_DEVICE_ENUM DEV_PART_MANAGER::get_base_device_of(DEV_DEVICE_ENUM device) {
  DEVICE_ROW const* d = cat().device(device);
  return d ? d->base : DEV_DEVICE_INVALID;
}

bool DEV_PART_MANAGER::test_device_trait_of(DEV_DEVICE_ENUM device, DEV_DEVICE_TRAIT_ENUM trait) {
  DEVICE_ROW const* d = cat().device(device);
  return d && d->traits.test(trait);
}

// Changes the shared catalogue for the whole process, so the new value is seen by later
// test_device_trait_of calls and stays until set again.
void DEV_PART_MANAGER::set_device_trait_of(DEV_DEVICE_ENUM device, DEV_DEVICE_TRAIT_ENUM trait, bool held) {
  CATALOGUE::changeable().set_device_trait(device, trait, held);
}

char const* DEV_PART_MANAGER::get_user_string_name(DEV_PACKAGE_ENUM package) {
  PACKAGE_ROW const* p = cat().package(package);
  return p ? p->name : "";
}

int DEV_PART_MANAGER::get_pin_count(DEV_PACKAGE_ENUM package) {
  PACKAGE_ROW const* p = cat().package(package);
  return p ? p->pins : 0;
}

// Text conversions

bool dstr_exists_dev_family_enum_by_string(std::string_view name) {
  // An entry that carried the invalid number would count as missing, since only the number is
  // compared.
  return dstr_get_dev_family_enum_by_string(name) != DEV_FAMILY_INVALID;
}

DEV_FAMILY_ENUM dstr_get_dev_family_enum_by_string(std::string_view name) {
  return DEV_FAMILY_MANAGER::get_family_enum_by_string(name);
}

bool dstr_exists_dev_part_enum_by_string(std::string_view name) {
  return DEV_PART_MANAGER::exists_part_name(name);
}

DEV_PART_ENUM dstr_get_dev_part_enum_by_string(std::string_view name) {
  return DEV_PART_MANAGER::get_part_enum_by_string(name);
}

char const* dstr_get_user_string(DEV_FAMILY_ENUM family) {
  return DEV_FAMILY_MANAGER::get_user_string_name(family);
}

char const* dstr_get_user_string(DEV_PART_ENUM part) {
  return DEV_PART_MANAGER::get_user_string_name(part);
}

char const* dstr_get_user_string(DEV_DEVICE_ENUM device) {
  return DEV_PART_MANAGER::get_user_string_name(device);
}

// Gives the enumerator's spelling with its prefix, for logs and diagnostics, where
// dstr_get_user_string gives the display name. An unknown number gives an empty string, not null.
char const* dstr_get_debug_string(DEV_FAMILY_ENUM family) {
  FAMILY_ROW const* f = cat().family(family);
  return f ? f->debug_name : "";
}

char const* dstr_get_debug_string(DEV_PART_ENUM part) {
  PART_ROW const* p = cat().part(part);
  return p ? p->debug_name : "";
}

char const* dstr_get_debug_string(DEV_DEVICE_ENUM device) {
  DEVICE_ROW const* d = cat().device(device);
  return d ? d->debug_name : "";
}
