// A device of a part, built from the catalogue's die tables: basic information with
// its element descriptions, pads with their I/O-standard descriptors, the part's
// package pins, the die grid and the migration targets.
#include "dev/dev_device.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dev_die_tables.h"
#include "dev_pll_tables.h"
#include "dev_power_tables.h"
#include "ktl/ktl_ascii.h"
#include "msg/msg_internal_error.h"

namespace {

// The flags are derived from the kind column of the .def. vref_voltage means something only when
// vref is set, and add_descs replaces it otherwise.
struct IO_STANDARD_ROW {
  DEV_IO_STANDARD_ENUM standard;
  bool differential;
  bool pseudo_differential;
  bool vref;
  int vccio;
  int vref_voltage;
};

// The kind is turned into text and tested at compile time. A first letter D means differential and
// V means a reference voltage, so DIFF_PSEUDO sets both differential and pseudo_differential. The
// string_view makes the comparison one of characters, not of pointers.
constexpr IO_STANDARD_ROW l_io_standards[] = {
#define DEV_IO_STANDARD(number, ENUM, user_name, kind, vccio, vref) \
  {DEV_IO_STANDARD_##ENUM, #kind[0] == 'D', std::string_view(#kind) == "DIFF_PSEUDO", #kind[0] == 'V', vccio, vref},
#include "dev_io_standards.def"
};

struct FAMILY_INT_ROW {
  int family;
  int item;
  int value;
};

constexpr FAMILY_INT_ROW l_family_ints[] = {
#define DEV_FAMILY_BASIC_INT(family, item, value) {family, item, value},
#include "dev_family_data.def"
};

struct ITEM_ROW {
  int item;
  int value;
};

// Defaults for every family. DEV_BASIC_INFO applies them before l_family_ints, so a family's own
// row for the same item wins.
constexpr ITEM_ROW l_every_family_ints[] = {
#define DEV_EVERY_FAMILY_BASIC_INT(item, value) {item, value},
#include "dev_family_data.def"
};

struct ELEMENT_INT_ROW {
  DEV_ELEMENT_ENUM element;
  int item;
  int value;
};

// Applied to an element's description after its counts, in add_element_descs.
constexpr ELEMENT_INT_ROW l_element_ints[] = {
#define DEV_ELEMENT_INT(element, item, value) {DEV_ELEMENT_ENUM(element), item, value},
#include "dev_element_data.def"
};

struct DEVICE_BOOL_ROW {
  int device;
  int item;
  bool value;
};

// The parentheses around value keep an expression in the table whole when it is compared with 0.
constexpr DEVICE_BOOL_ROW l_device_bools[] = {
#define DEV_DEVICE_BASIC_BOOL(device, item, value) {device, item, (value) != 0},
#include "dev_device_basic_data.def"
};

struct TRANSCEIVER_KIND_ROW {
  int device;
  char const* top_type;
  char const* channel_type;
  char const* instance_prefix;
};

constexpr TRANSCEIVER_KIND_ROW l_transceiver_kinds[] = {
#define DEV_TRANSCEIVER_KIND(device, top, channel, prefix) {device, top, channel, prefix},
#include "dev_transceiver_kinds.def"
};

// Null means that the device has no row, and fill_pad then names its transceiver pads by position.
TRANSCEIVER_KIND_ROW const* transceiver_kind(DEV_DEVICE_ENUM device) {
  for (TRANSCEIVER_KIND_ROW const& row : l_transceiver_kinds)
    if (row.device == device) return &row;
  return nullptr;
}

// Everything but IO counts as a transceiver pad, so a new pad kind would too unless this test
// changes.
bool is_hssi(DEV_PAD_KIND kind) { return kind != DEV_PAD_KIND::IO; }

// These texts become part of the names and UIDs of transceiver pads in fill_pad, so changing one
// renames pads. The return after the switch covers values outside the enumerators.
char const* pad_kind_name(DEV_PAD_KIND kind) {
  switch (kind) {
    case DEV_PAD_KIND::IO: return "IO";
    case DEV_PAD_KIND::TX_P: return "TX_P";
    case DEV_PAD_KIND::TX_N: return "TX_N";
    case DEV_PAD_KIND::RX_P: return "RX_P";
    case DEV_PAD_KIND::RX_N: return "RX_N";
  }
  return "";
}

char const* pin_kind_name(DEV_PIN_KIND kind) {
  switch (kind) {
    case DEV_PIN_KIND::USER: return "USER_IO";
    case DEV_PIN_KIND::GND: return "GND";
    case DEV_PIN_KIND::VCCIO: return "VCCIO";
    case DEV_PIN_KIND::NC: return "NC";
  }
  return "";
}

// One descriptor per standard and pad class (general-purpose or transceiver).
void add_descs(DEV_PAD_INFO& info) {
  for (IO_STANDARD_ROW const& row : l_io_standards) {
    // The NONE entry is a placeholder in the table and gets no descriptor, so pads are not offered
    // it.
    if (row.standard == DEV_IO_STANDARD_NONE) continue;
    DEV_IO_STANDARD_DESC& desc = info.descs().emplace_back(row.standard);
    // The constructor uses this flag to split the standards: transceiver pads get those with it
    // set, the other pads get the rest.
    bool const hssi_only = row.standard == DEV_IO_STANDARD_HSSI_DIFFIO;
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_DEFAULT, true);
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL, row.differential);
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_HSSI_ONLY, hssi_only);
    // Differential buffers serve the true-differential standards; the transceivers'
    // standard has no general-purpose differential or pseudo-differential path.
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_TRUE_DIFFERENTIAL_OUTPUT, row.differential && !row.pseudo_differential);
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_NO_DIFFERENTIAL_OUTPUT_BUFFER, hssi_only);
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_NO_DIFFERENTIAL_INPUT_BUFFER, hssi_only);
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_NO_PSEUDO_DIFFERENTIAL_OUTPUT, hssi_only);
    // Termination follows the signalling: single-ended standards get the series kind and
    // differential ones the differential kind, so each descriptor has exactly one of the two.
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES, !row.differential);
    desc.set_bool_data(DEV_IO_STANDARD_DESC_BOOL_OCT_DIFFERENTIAL, row.differential);
    desc.set_int_data(DEV_IO_STANDARD_DESC_INT_VCCIO_VOLTAGE, row.vccio);
    // A standard without a reference stores DEV_VOLTAGE_NONE whatever its vref column says, so a
    // stray table value cannot pass for a real reference.
    desc.set_int_data(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE, row.vref ? row.vref_voltage : DEV_VOLTAGE_NONE);
  }
  // Runs once the list is complete, because the constructor next takes descriptor pointers from it
  // and hands them to the pads.
  info.index_descs();
}

void fill_pad(DEV_PAD& pad, DEV_DIE_PAD_ROW const& row, DEV_DIE_BANK_ROW const& bank,
              TRANSCEIVER_KIND_ROW const* transceiver) {
  pad.set_int_data(DEV_PAD_INT_GLOBAL_ID, row.gid);
  // Every pad starts without a pin. The constructor's pin loop fills in the real number later, and
  // mark_bonding and mark_migration read a negative value as not bonded.
  pad.set_int_data(DEV_PAD_INT_PACKAGE_PIN, -1);
  pad.set_int_data(DEV_PAD_INT_IO_BANK_ID, row.bank);
  pad.set_int_data(DEV_PAD_INT_X, row.x);
  pad.set_int_data(DEV_PAD_INT_Y, row.y);
  pad.set_int_data(DEV_PAD_INT_Z, row.z);
  pad.set_string_data(DEV_PAD_STRING_IOBANK, std::string("IOBANK_") + bank.name);
  pad.set_string_data(DEV_PAD_STRING_TYPE_NAME, pad_kind_name(row.kind));
  if (is_hssi(row.kind)) {
    // For a TX_P pad at x 3, y 10 the name is "HSSI_X3_Y10_TX_P" and the UID "HSSI_X3Y10TX_P". The
    // UID drops the separators between the parts, not the one inside the kind.
    pad.set_string_data(DEV_PAD_STRING_NAME, fmt::format("HSSI_X{}_Y{}_{}", row.x, row.y, pad_kind_name(row.kind)));
    pad.set_string_data(DEV_PAD_STRING_UID, fmt::format("HSSI_X{}Y{}{}", row.x, row.y, pad_kind_name(row.kind)));
    if (transceiver) {
      pad.set_string_data(DEV_PAD_STRING_HSSI_TOP_TYPE, transceiver->top_type);
      pad.set_string_data(DEV_PAD_STRING_HSSI_CHANNEL_TYPE, transceiver->channel_type);
      pad.set_string_data(DEV_PAD_STRING_HSSI_INSTANCE_NAME, fmt::format("{}_{}", transceiver->instance_prefix, bank.name));
    } else {
      pad.set_string_data(DEV_PAD_STRING_HSSI_INSTANCE_NAME, fmt::format("hssi_channel_x{}_y{}", row.x, row.y));
    }
    // Only the four transceiver kinds reach this branch, so a pad that does not transmit must
    // receive.
    bool const tx = row.kind == DEV_PAD_KIND::TX_P || row.kind == DEV_PAD_KIND::TX_N;
    pad.set_bool_data(DEV_PAD_BOOL_IS_HSSI_TX, tx);
    pad.set_bool_data(DEV_PAD_BOOL_IS_HSSI_RX, !tx);
    pad.set_bool_data(DEV_PAD_BOOL_IS_HSSI_DATA, true);
    pad.set_bool_data(DEV_PAD_BOOL_IS_DEDICATED_CLOCK, false);
  } else {
    // mark_bonding tests this flag to keep transceiver pads out of the dual-purpose set.
    pad.set_bool_data(DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO, true);
    // An I/O pad at x 3, y 10, z 2 is named "IO_X3_Y10_N2" with UID "IO_X3Y10N2". The z value
    // tells apart pads that share a grid position.
    pad.set_string_data(DEV_PAD_STRING_NAME, fmt::format("IO_X{}_Y{}_N{}", row.x, row.y, row.z));
    pad.set_string_data(DEV_PAD_STRING_UID, fmt::format("IO_X{}Y{}N{}", row.x, row.y, row.z));
  }
}

// Items that do not apply are left unset instead of being given a placeholder, so readers see the
// data class's own default for them.
void fill_pin(DEV_DATA& pin, DEV_PACKAGE_PIN_ROW const& row) {
  pin.set_string_data(DEV_PIN_STRING_NAME, std::string("PIN_") + row.ball);
  pin.set_string_data(DEV_PIN_STRING_TYPE_NAME, pin_kind_name(row.kind));
  // A negative pad marks a ball with no pad behind it, such as a power ball.
  if (row.pad >= 0) {
    pin.set_int_data(DEV_PIN_INT_PAD_ID, row.pad);
    pin.set_bool_data(DEV_PIN_BOOL_IS_BONDED, true);
  }
  if (row.bank >= 0) pin.set_int_data(DEV_PIN_INT_IO_BANK_ID, row.bank);
  if (row.kind == DEV_PIN_KIND::GND) pin.set_int_data(DEV_PIN_INT_POWER_TYPE, DEV_POWER_SUPPLY_GND);
  if (row.kind == DEV_PIN_KIND::VCCIO) pin.set_int_data(DEV_PIN_INT_POWER_TYPE, DEV_POWER_SUPPLY_VCCIO);
}

}  // namespace

// m_base_family is computed from m_family, and members are initialized in declaration order, so
// m_family must stay declared before it. The lookups accept an unknown part and give invalid
// values, so the assertion in the body can still run and report it.
DEV_BASIC_INFO::DEV_BASIC_INFO(DEV_PART_ENUM part)
    : m_part(part),
      m_device(DEV_PART_MANAGER::get_device_of(part)),
      m_package(DEV_PART_MANAGER::get_package_of(part)),
      m_family(DEV_PART_MANAGER::get_family_of(part)),
      m_base_family(DEV_FAMILY_MANAGER::get_base_family_enum(m_family)),
      m_speed_grade(DEV_PART_MANAGER::get_speed_of(part)) {
  KASSERT(DEV_PART_MANAGER::is_valid_part(part));
  // From general to specific: values for every family first, then those of this family, which
  // replace earlier ones for the same item.
  for (ITEM_ROW const& row : l_every_family_ints) set_int_data(row.item, row.value);
  for (FAMILY_INT_ROW const& row : l_family_ints)
    if (row.family == m_family) set_int_data(row.item, row.value);
  for (DEVICE_BOOL_ROW const& row : l_device_bools)
    if (row.device == m_device) set_bool_data(row.item, row.value);
}

// Null means that the device has no such element. The pointer refers into the description list, so
// do not keep it across add_element, which may shift or replace entries.
DEV_ELEMENT_DESC const* DEV_BASIC_INFO::get_element_by_enum(DEV_ELEMENT_ENUM element) const {
  for (DEV_ELEMENT_DESC const& desc : m_element_descs)
    if (desc.get_element_enum() == element) return &desc;
  return nullptr;
}

// Keeps m_elements sorted and m_element_descs parallel to it. With elements 2 and 5 present,
// adding 3 inserts at position 1 in both lists, while adding 5 replaces the description at
// position 1 and leaves the number list alone.
void DEV_BASIC_INFO::add_element(DEV_ELEMENT_DESC desc) {
  // Read before desc is moved from below.
  DEV_ELEMENT_ENUM const element = desc.get_element_enum();
  auto const at = std::lower_bound(m_elements.begin(), m_elements.end(), element) - m_elements.begin();
  if (at < static_cast<long>(m_elements.size()) && m_elements[at] == element) {
    m_element_descs[at] = std::move(desc);
    return;
  }
  // Both insertions use the same position. Inserting in one list alone would pair elements with
  // the wrong descriptions.
  m_elements.insert(m_elements.begin() + at, element);
  m_element_descs.insert(m_element_descs.begin() + at, std::move(desc));
}

namespace {
struct FK_RECORD {
  int id;
  int kind;
  char const* name;
};
// Searched in order by get_matching_records, so this order is also the order of the ids it
// returns.
constexpr FK_RECORD FK_RECORDS[] = {
#define DEV_FK_RECORD(id, kind, name) {id, kind, name},
#include "dev_fk_records.def"
#undef DEV_FK_RECORD
};
}  // namespace

namespace {
// One test record set for the whole process. The flag beside it tells whether get_test_info hands
// it out.
DEV_FK_INFO l_test_fk_info;
bool l_test_fk_info_set = false;
}  // namespace

void DEV_FK_INFO::set_test_cell_records(std::vector<CELL_RECORD> records) {
  // Emptiness is read before the move, after which the argument's contents can no longer be relied
  // on. Passing an empty list switches the test info off again.
  l_test_fk_info_set = !records.empty();
  l_test_fk_info.m_cell_records = std::move(records);
}

DEV_FK_INFO const* DEV_FK_INFO::get_test_info() { return l_test_fk_info_set ? &l_test_fk_info : nullptr; }

// The negative test comes before the cast, which would otherwise turn -1 into a huge unsigned
// index. The getters below turn the null into -1 for the type and 0 for the block count.
DEV_FK_INFO::CELL_RECORD const* DEV_FK_INFO::cell_record(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_cell_records.size()) return nullptr;
  return &m_cell_records[static_cast<std::size_t>(index)];
}

int DEV_FK_INFO::get_cell_record_type(int index) const {
  CELL_RECORD const* record = cell_record(index);
  return record ? record->type : -1;
}

int DEV_FK_INFO::get_building_block_count(int index) const {
  CELL_RECORD const* record = cell_record(index);
  return record ? record->building_blocks : 0;
}

// Matches are appended to ids, and earlier contents are kept. The result tells whether this call
// added something, so a caller reusing a vector should test it and not the vector's size.
bool DEV_FK_INFO::get_matching_records(int kind, int field, std::string const& value, std::vector<int>& ids,
                                       bool exact) const {
  // Names are the only field that can be searched. Any other field matches nothing and leaves ids
  // as it was.
  if (field != FIELD_NAME) return false;
  bool matched = false;
  for (FK_RECORD const& record : FK_RECORDS) {
    if (record.kind != kind) continue;
    // An exact search compares the characters as they stand; otherwise ASCII letter case is
    // ignored.
    if (exact ? value != record.name : !ktl_ascii_equal_ignoring_case(value, record.name)) continue;
    ids.push_back(record.id);
    matched = true;
  }
  return matched;
}

namespace {

// Gives the texts that block-counted and PLL elements share. Callers add counts or tables before
// passing the result to add_element.
DEV_ELEMENT_DESC named_element_desc(DEV_ELEMENT_ENUM element) {
  DEV_ELEMENT_DESC desc(element);
  desc.set_string_data(DEV_ELEMENT_STRING_NAME, dstr_get_debug_string(element));
  desc.set_string_data(DEV_ELEMENT_STRING_DESCRIPTION, dstr_get_element_description(element));
  desc.set_string_data(DEV_ELEMENT_STRING_MARKETING_NAME, dstr_get_user_string(element));
  return desc;
}

// The PLL element has no place blocks: the device has it when the catalogue gives it tables.
void add_pll_element(DEV_BASIC_INFO& info) {
  std::vector<std::pair<int, DEV_2D_INT>> tables = dev_pll_tables(info.get_device_enum());
  // Without tables no description is added, so get_element_by_enum gives null for the PLL unless
  // another step supplied one.
  if (tables.empty()) return;
  DEV_ELEMENT_DESC desc = named_element_desc(DEV_ELEMENT_PLL);
  // The binding is by reference so that the rows are moved out of the local list instead of
  // copied.
  for (auto& [item, rows] : tables) desc.set_2d_int_data(item, std::move(rows));
  info.add_element(std::move(desc));
}

// Elements with place blocks count their blocks; the logic elements of the LABs
// (ALMs, logic cells, registers) count from the LABs and the basic information's items.
void add_element_descs(DEV_BASIC_INFO& info, DYGR_PLACE_INFO const& place) {
  // The available count starts equal to the full count. Rows of l_element_ints are applied
  // afterwards, so a row for either count item would replace the computed number.
  auto const add = [&](DEV_ELEMENT_ENUM element, int count) {
    DEV_ELEMENT_DESC desc = named_element_desc(element);
    desc.set_int_data(DEV_ELEMENT_INT_COUNT, count);
    desc.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, count);
    for (ELEMENT_INT_ROW const& row : l_element_ints)
      if (row.element == element) desc.set_int_data(row.item, row.value);
    if (DEV_2D_INT supplies = dev_element_power_supplies(info.get_family_enum(), element); !supplies.empty())
      desc.set_2d_int_data(DEV_ELEMENT_2D_INT_POWER_SUPPLIES, std::move(supplies));
    info.add_element(std::move(desc));
  };
  // Value 0 and the values from DEV_ELEMENT_GENERIC on are left out. An element with no blocks
  // gets no description at all, rather than one with a count of zero.
  for (int e = 1; e < DEV_ELEMENT_GENERIC; ++e) {
    auto const element = DEV_ELEMENT_ENUM(e);
    if (int const count = static_cast<int>(place.get_gids_of(element).size())) add(element, count);
  }
  // With 100 LABs, 10 ALMs per LAB and 4 registers per ALM, this gives 1000 ALMs, 1000 logic cells
  // and 4000 registers. The two factors come from the basic information, whose constructor has
  // already filled them.
  if (int const labs = static_cast<int>(place.get_gids_of(DEV_ELEMENT_LAB).size())) {
    int const alms = labs * info.get_int_data(DEV_BASIC_INT_ALMS_PER_LAB);
    add(DEV_ELEMENT_ALM, alms);
    add(DEV_ELEMENT_LCELL, alms);
    add(DEV_ELEMENT_FF, alms * info.get_int_data(DEV_BASIC_INT_REGISTERS_PER_ALM));
  }
}

// The die model's dual-purpose configuration pads: the first pads of bank 0, when it
// is a general-purpose bank; the first of those also serve as user I/O.
constexpr int DUAL_PURPOSE_PADS = 4;
// Must not exceed DUAL_PURPOSE_PADS, since it counts within that group.
constexpr int DUAL_PURPOSE_USER_IO_PADS = 2;

// Bonded pads (pad bool 0), the pads of banks with a bonded pad (13), and the
// dual-purpose pads (18, 8) with their configuration-only pins (pin bool 30).
void mark_bonding(DEV_PAD_INFO& pads, DEV_PKG_INFO& pkg) {
  // The banks are found in a pass of their own, because a bank may owe its bonding to a pad that
  // comes after others of the same bank.
  std::vector<bool> bonded_banks;
  for (DEV_PAD const& pad : pads.pads()) {
    auto const bank = static_cast<std::size_t>(pad.get_int_data(DEV_PAD_INT_IO_BANK_ID));
    // Grows to cover every bank number seen, so the second pass can subscript without a check.
    // Bank ids must not be negative, as they are cast to an unsigned index.
    if (bank >= bonded_banks.size()) bonded_banks.resize(bank + 1);
    if (pad.get_int_data(DEV_PAD_INT_PACKAGE_PIN) >= 0) bonded_banks[bank] = true;
  }
  int dual_purpose = 0;
  for (DEV_PAD& pad : pads.pads()) {
    int const pin = pad.get_int_data(DEV_PAD_INT_PACKAGE_PIN);
    if (pin >= 0) pad.set_bool_data(DEV_PAD_BOOL_IS_BONDED, true);
    if (bonded_banks[static_cast<std::size_t>(pad.get_int_data(DEV_PAD_INT_IO_BANK_ID))])
      pad.set_bool_data(DEV_PAD_BOOL_IS_IN_BONDED_BANK, true);
    // Pads that fail a test here are not counted, but an unbonded pad of bank 0 does count. The
    // group therefore depends on the die's pad order and not on the package.
    if (dual_purpose == DUAL_PURPOSE_PADS || pad.get_int_data(DEV_PAD_INT_IO_BANK_ID) != 0 ||
        !pad.get_bool_data(DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO))
      continue;
    // The counter is compared before it goes up, so the first two pads (0 and 1) serve as user I/O
    // and the next two (2 and 3) do not.
    bool const user_io = dual_purpose++ < DUAL_PURPOSE_USER_IO_PADS;
    pad.set_bool_data(DEV_PAD_BOOL_IS_DUAL_PURPOSE_CONFIGURATION, true);
    pad.set_bool_data(DEV_PAD_BOOL_IS_USER_IO_WHEN_DUAL_PURPOSE, user_io);
    // An unbonded pad has pin -1, which the cast turns into the largest unsigned value, so the
    // validity test must come before pins is subscripted.
    if (!user_io && pkg.is_valid_pin(static_cast<unsigned>(pin)))
      pkg.pins()[static_cast<std::size_t>(pin)].set_bool_data(DEV_PIN_BOOL_IS_CONFIGURATION_ONLY, true);
  }
}

// Marks the pads whose balls the migration targets use otherwise: a ball that is
// not a user pin of every target leaves its pad unbonded (NC); a power ball of a
// target reserves the pad (implemented as an input under a VCCIO ball, else GND).
void mark_migration(DEV_PAD_INFO& pads, DEV_PKG_INFO& pkg, DEV_MIGRATION_INFO const& migration) {
  // Runs after mark_bonding, which would otherwise set the bonded flag again. Flags only
  // accumulate over the targets: one unsuitable target is enough to unbond a pad, and a later one
  // does not restore it.
  for (DEV_PART_ENUM target : migration.get_migratable_parts()) {
    auto const target_pins = dev_package_pins(DEV_PART_MANAGER::get_device_of(target),
                                              DEV_PART_MANAGER::get_package_of(target));
    for (DEV_PAD& pad : pads.pads()) {
      int const pin = pad.get_int_data(DEV_PAD_INT_PACKAGE_PIN);
      // The pin number of this package is used as a position in the target's table, which relies
      // on both sharing the package. migration_targets ensures that. Unbonded pads and pins past
      // the target's table are left as they are.
      if (pin < 0 || pin >= static_cast<int>(target_pins.size())) continue;
      DEV_PIN_KIND const kind = target_pins[pin].kind;
      // An NC ball only unbonds the pad, while a power ball also reserves it. The pad keeps its
      // package pin number either way.
      if (kind != DEV_PIN_KIND::USER) pad.set_bool_data(DEV_PAD_BOOL_IS_BONDED, false);
      if (kind == DEV_PIN_KIND::GND || kind == DEV_PIN_KIND::VCCIO)
        pad.set_bool_data(DEV_PAD_BOOL_IS_MIGRATION_RESERVED, true);
      if (kind == DEV_PIN_KIND::VCCIO) pkg.pins()[pin].set_bool_data(DEV_PIN_BOOL_IS_MIGRATION_INPUT, true);
    }
  }
}

// The package's power-rail and voltage-option tables and its core rail.
void add_power_tables(DEV_PKG_INFO& pkg, DEV_FAMILY_ENUM family) {
  pkg.set_2d_int_data(DEV_PKG_2D_INT_SUPPLY_VOLTAGES, dev_power_rails(family));
  // Voltage options and the core rail are set only when the family has them, so an absent item
  // means none. The rails table is stored even if empty.
  if (DEV_2D_INT options = dev_voltage_option_defaults(family); !options.empty())
    pkg.set_2d_int_data(DEV_PKG_2D_INT_VOLTAGE_OPTIONS, std::move(options));
  if (int const core = dev_core_rail_supply(family); core >= 0) pkg.set_int_data(DEV_PKG_INT_CORE_RAIL_SUPPLY, core);
}

// Targets are installed parts of the same family in the same package but on another device. Parts
// of one device that differ only in speed or temperature are each listed, and the part itself
// drops out with its own device.
std::vector<DEV_PART_ENUM> migration_targets(DEV_PART_ENUM part) {
  std::vector<DEV_PART_ENUM> targets;
  DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_of(part);
  DEV_PACKAGE_ENUM const package = DEV_PART_MANAGER::get_package_of(part);
  for (DEV_PART_ENUM other : DEV_FAMILY_MANAGER::get_parts_of(DEV_PART_MANAGER::get_family_of(part)))
    if (DEV_PART_MANAGER::get_device_of(other) != device && DEV_PART_MANAGER::get_package_of(other) == package &&
        DEV_PART_MANAGER::is_installed(other))
      targets.push_back(other);
  return targets;
}

}  // namespace

// The timing model is built from m_basic_info, which must therefore stay declared before it. The
// body's steps also depend on order: blocks before element counts, descriptors before pads, pads
// before pins, and pins before bonding and migration.
DEV_DEVICE::DEV_DEVICE(DEV_PART_ENUM part)
    : m_basic_info(part),
      m_die_info(std::make_unique<DYGR_DIE_INFO>()),
      m_timing_model(m_basic_info.get_family_enum()),
      m_power_supply_info(part) {
  DEV_DEVICE_ENUM const device = m_basic_info.get_device_enum();
  m_die_info->set_basic_info(&m_basic_info);
  DYGR_PLACE_INFO& place = m_die_info->place();
  int columns = 0, rows = 0;
  for (DEV_DIE_BLOCK_ROW const& row : dev_die_blocks(device)) {
    // Block ids must equal their positions, since add_block is given no id of its own. A gap or
    // reordering in the table stops here.
    KASSERT(row.gid == static_cast<int>(place.get_block_count()));
    place.add_block(DEV_LOCATION(row.element, row.x, row.y, row.z), static_cast<unsigned>(row.parent));
    // Coordinates start at 0, so the size is the largest one plus 1: a block at x 49 makes at
    // least 50 columns. Every block widens the grid, but only LABs add rows.
    columns = std::max(columns, row.x + 1);
    // Logic blocks fill every row of the grid; banks and tiles only count.
    if (row.element == DEV_ELEMENT_LAB) rows = std::max(rows, row.y + 1);
  }
  place.set_size(columns, rows);
  add_element_descs(m_basic_info, place);
  add_pll_element(m_basic_info);

  auto const banks = dev_die_banks(device);
  std::vector<std::string> bank_names;
  for (DEV_DIE_BANK_ROW const& bank : banks) bank_names.emplace_back(bank.name);
  // The count is taken here because the next statement moves the names away.
  m_pad_info.set_int_data(DEV_PAD_INFO_INT_IO_BANK_COUNT, static_cast<int>(bank_names.size()));
  m_pad_info.set_vec_string_data(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES, std::move(bank_names));
  m_pad_info.set_bool_data(DEV_PAD_INFO_BOOL_VREFS_ARE_POWER_BONDED, false);
  add_descs(m_pad_info);
  std::vector<DEV_IO_STANDARD_DESC const*> const& descs = m_pad_info.get_io_standard_descs();
  TRANSCEIVER_KIND_ROW const* const transceiver = transceiver_kind(device);
  m_pad_info.pads().reserve(dev_die_pads(device).size());  // held as long as the device
  for (DEV_DIE_PAD_ROW const& row : dev_die_pads(device)) {
    // Pads are stored in table order and the pin loop below subscripts them by row.pad, so each
    // row's position must equal its pad number.
    DEV_PAD& pad = m_pad_info.pads().emplace_back();
    // The bank number is used as a position in the bank table without a check, so the two die
    // tables must agree.
    fill_pad(pad, row, banks[row.bank], transceiver);
    // Numbers repeat every 96 pads, so pads 4 and 100 both get 4.
    pad.set_int_data(DEV_PAD_INT_IO_DECODER_NUMBER, row.pad % 96);
    // Pads keep pointers to the shared descriptors in m_pad_info, so the descriptor list must not
    // change after this.
    for (DEV_IO_STANDARD_DESC const* desc : descs)
      if (desc->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_HSSI_ONLY) == is_hssi(row.kind))
        pad.add_io_standard_desc(desc);
  }

  std::span<DEV_PACKAGE_PIN_ROW const> const pins = dev_package_pins(device, m_basic_info.get_package_enum());
  m_pkg_info.pins().reserve(pins.size());
  for (DEV_PACKAGE_PIN_ROW const& row : pins) {
    fill_pin(m_pkg_info.pins().emplace_back(), row);
    // The link back from pad to pin, replacing the -1 set by fill_pad. mark_bonding needs it, so
    // the whole loop has to finish first.
    if (row.pad >= 0) m_pad_info.pads()[row.pad].set_int_data(DEV_PAD_INT_PACKAGE_PIN, row.pin);
  }
  add_power_tables(m_pkg_info, m_basic_info.get_family_enum());
  mark_bonding(m_pad_info, m_pkg_info);

  std::vector<DEV_PART_ENUM> targets = migration_targets(part);
  // With no targets m_migration_info stays null, so users of it must allow for that.
  if (!targets.empty()) {
    m_migration_info = std::make_unique<DEV_MIGRATION_INFO>(std::move(targets));
    mark_migration(m_pad_info, m_pkg_info, *m_migration_info);
  }
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
DEV_DEVICE::~DEV_DEVICE() = default;
