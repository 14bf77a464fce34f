/*
 * Reads and writes single I/O properties of atoms through the current CGA interface, and makes pad
 * and buffer atoms. Most accessors check the atom first and then go through the strict read and
 * write helpers, where a refusal by the store is an internal error. The current strength, the
 * delay chain settings and the buffer usage are read leniently instead, so a refusal there becomes
 * an ordinary result. Several overrides do nothing but report an internal error, as the operation
 * belongs to another atom, to the derived class or to no supported feature. The look-up of a
 * standard by name stands apart: it touches no atom and keeps a table in the object.
 */
#include "cut_atom_new_style_io.h"

#include <string>
#include <type_traits>
#include <utility>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"

#include "cut_io_property_symbols.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Objects of one file are initialized in the order they are declared, so this one comes before the
// two below it.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression is there for the call: the initialization runs while the program's static
// objects are set up, and the constant itself just holds 0.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;

// The default text suits callers whose parameter is named atom; those with other parameter names
// pass their own condition, as the complement functions do.
void check_atom(CDB_ATOM_NODE const* atom, char const* text = "atom != NULL") {
  if (!atom) KINTERNAL_ERROR(text);
}

// A null atom is refused here with the same message as a buffer or any other non-pad atom, so
// callers need no check_atom before it.
void check_pad(CDB_ATOM_NODE const* atom, char const* operation) {
  if (!atom || !atom->is_io_pad()) KINTERNAL_ERROR(std::string(operation) + " is called on non PAD atom");
}

// The texts of a refused read or write, each made only when the refusal is reported.
auto failed_to_get(char const* verb, char const* property) {
  // The closure keeps the bare pointers and copies no text, so both arguments must outlive it; the
  // callers pass string literals, directly or through pad_flag.
  return [verb, property] {
    return std::string("Failed to ") + verb + " the " + property + " property from the given atom through CGA";
  };
}

auto failed_to_set(char const* property) {
  return [property] { return std::string("Failed to set the ") + property + " property on the given atom through CGA"; };
}

auto fixed_text(char const* text) {
  return [text] { return std::string(text); };
}

// Strict reads and writes of the parameter store: a refusal is an internal error.
template <class ID, class VALUE, class REFUSED>
VALUE read(CDB_ATOM_NODE const* atom, ID id, REFUSED const& refused) {
  VALUE value{};
  bool ok = false;
  // The type of the id picks the getter at compile time, and an id that is neither an enum nor a
  // bool id goes to the integer getter. VALUE appears in the return type alone and cannot be
  // deduced, so callers spell it out, and it must match the pointer type that getter takes.
  if constexpr (std::is_same_v<ID, CGA_ENUM_DATA_ENUM>) {
    ok = cga_current_interface()->get_enum_data(atom, id, &value);
  } else if constexpr (std::is_same_v<ID, CGA_BOOL_DATA_ENUM>) {
    ok = cga_current_interface()->get_bool_data(atom, id, &value);
  } else {
    ok = cga_current_interface()->get_int_data(atom, id, &value);
  }
  if (!ok) KINTERNAL_ERROR(refused());
  return value;
}

// Mirrors read, but here all the template arguments are deduced from the call. The value's type is
// therefore whatever the caller passes, which is why the strength and the complement's id are cast
// to int beforehand.
template <class ID, class VALUE, class REFUSED>
void write(CDB_ATOM_NODE* atom, ID id, VALUE value, REFUSED const& refused) {
  bool ok = false;
  if constexpr (std::is_same_v<ID, CGA_ENUM_DATA_ENUM>) {
    ok = cga_current_interface()->set_enum_data(atom, id, value);
  } else if constexpr (std::is_same_v<ID, CGA_BOOL_DATA_ENUM>) {
    ok = cga_current_interface()->set_bool_data(atom, id, value);
  } else {
    ok = cga_current_interface()->set_int_data(atom, id, value);
  }
  if (!ok) KINTERNAL_ERROR(refused());
}

// Gives the raw kind, where 0 stands for a pin that is not reserved; both reserve queries are
// built on this one value.
int reserved_type(CDB_ATOM_NODE const* atom) {
  check_atom(atom);
  return read<CGA_ENUM_DATA_ENUM, int>(atom, CGA_ENUM_IO_RESERVED_TYPE, failed_to_get("retrieve", "IO_RESERVED_TYPE"));
}

void set_reserved_type(CDB_ATOM_NODE* atom, int kind) {
  check_atom(atom);
  write(atom, CGA_ENUM_IO_RESERVED_TYPE, kind, failed_to_set("IO_RESERVED_TYPE"));
}

// The operation name goes into the message about a wrong atom, the property name into the message
// about a refused read.
bool pad_flag(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM flag, char const* operation, char const* property) {
  check_pad(atom, operation);
  return read<CGA_BOOL_DATA_ENUM, bool>(atom, flag, failed_to_get("retrieve", property));
}

void set_pad_flag(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM flag, bool on, char const* operation, char const* property) {
  check_pad(atom, operation);
  write(atom, flag, on, failed_to_set(property));
}

// The pad-to-core delay chain, whose count the family decides.
constexpr DB_DELAY_CHAIN_TYPE PAD_TO_CORE_DELAY_CHAIN = DB_DELAY_CHAIN_TYPE(8);
// The buffer usage of an output buffer in a level-shifter configuration.
constexpr int LEVEL_SHIFTER_BUFFER_USAGE = 5;

// Accepts null and answers false, so a caller can refuse a null atom and an atom of the wrong type
// with one test.
bool is_pad_or_buffer(CDB_ATOM_NODE const* atom) {
  return atom && (atom->is_io_pad() || atom->is_io_ibuf() || atom->is_io_obuf());
}

// An atom of the family's primitive of that basic type, in no netlist.
CDB_ATOM_NODE* create_of_family(DEV_FAMILY_ENUM family, CDB_ATOM_BASIC_TYPE basic_type) {
  // The family is reduced to its base family first, so members of one base family get the same
  // primitive.
  CDB_ATOM_NODE* atom =
      CDB_ATOM_FACTORY::create_node(DEV_FAMILY_MANAGER::get_base_family_enum(family), basic_type, false, true);
  KASSERT(atom != nullptr);
  return atom;
}

// Standards that fall back to a neighbour the device offers instead.
constexpr std::pair<DEV_IO_STANDARD_ENUM, DEV_IO_STANDARD_ENUM> IO_STD_FALLBACKS[] = {
    {DEV_IO_STANDARD_ENUM(4), DEV_IO_STANDARD_ENUM(5)},
    {DEV_IO_STANDARD_ENUM(6), DEV_IO_STANDARD_ENUM(7)},
    {DEV_IO_STANDARD_ENUM(16), DEV_IO_STANDARD_ENUM(17)},
    {DEV_IO_STANDARD_ENUM(19), DEV_IO_STANDARD_ENUM(20)},
};

}  // namespace

CUT_ATOM_NEW_STYLE_IO::~CUT_ATOM_NEW_STYLE_IO() = default;

CDB_ATOM_NODE* CUT_ATOM_NEW_STYLE_IO::create_io_atom(MEM_SEGMENT*, IO_MODE_ENUM, DEV_FAMILY_ENUM) {
  KINTERNAL_ERROR(
      "create_io_atom on CUT_ATOM_NEW_STYLE_IO should not be used. You should use create_io_atom on the derived class");
}

DEV_CURRENT_STRENGTH_ENUM CUT_ATOM_NEW_STYLE_IO::translate_current_strength_type(DEV_IO_STANDARD_ENUM standard,
                                                                                DEV_CURRENT_STRENGTH_ENUM strength,
                                                                                DEV_PAD const* pad) const {
  return translate_current_strength_type_common_for_new_families(standard, strength, pad);
}

// Any non-zero kind counts as reserved, whichever setter stored it.
bool CUT_ATOM_NEW_STYLE_IO::is_reserve_pin(CDB_ATOM_NODE const* atom) const { return reserved_type(atom) != 0; }

void CUT_ATOM_NEW_STYLE_IO::set_reserve_pin(CDB_ATOM_NODE* atom) {
  set_reserved_type(atom, CDB_IO_RESERVED_TYPE_PROGRAMMING);
}

// Storing kind 0 undoes a reservation: is_reserve_pin is false afterwards and is_reserved_as(atom,
// 0) is true.
void CUT_ATOM_NEW_STYLE_IO::set_reserved_as(CDB_ATOM_NODE* atom, int kind) { set_reserved_type(atom, kind); }

bool CUT_ATOM_NEW_STYLE_IO::is_reserved_as(CDB_ATOM_NODE const* atom, int kind) const {
  return reserved_type(atom) == kind;
}

DEV_CURRENT_STRENGTH_ENUM CUT_ATOM_NEW_STYLE_IO::get_current_strength_type(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  int strength = 0;
  // Unlike the setter, this read tolerates a refusal: an atom without the parameter gives
  // DEV_CURRENT_STRENGTH_INVALID, which callers have to expect.
  return cga_current_interface()->get_enum_data(atom, CGA_ENUM_CURRENT_STRENGTH, &strength)
             ? static_cast<DEV_CURRENT_STRENGTH_ENUM>(strength)
             : DEV_CURRENT_STRENGTH_INVALID;
}

void CUT_ATOM_NEW_STYLE_IO::set_current_strength_type(CDB_ATOM_NODE* atom, DEV_CURRENT_STRENGTH_ENUM strength) {
  check_atom(atom);
  write(atom, CGA_ENUM_CURRENT_STRENGTH, static_cast<int>(strength), failed_to_set("CURRENT_STRENGTH"));
}

bool CUT_ATOM_NEW_STYLE_IO::is_pll_compensated(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  return read<CGA_BOOL_DATA_ENUM, bool>(atom, CGA_BOOL_PLL_COMPENSATED, fixed_text("retrieve_ok"));
}

void CUT_ATOM_NEW_STYLE_IO::set_pll_compensated(CDB_ATOM_NODE* atom, bool on) {
  check_atom(atom);
  write(atom, CGA_BOOL_PLL_COMPENSATED, on, failed_to_set("PLL_COMPENSATED"));
}

bool CUT_ATOM_NEW_STYLE_IO::is_dq(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  return read<CGA_BOOL_DATA_ENUM, bool>(atom, CGA_BOOL_IS_DQ, failed_to_get("get", "IS_DQ"));
}

bool CUT_ATOM_NEW_STYLE_IO::is_dqs(CDB_ATOM_NODE const* atom) const {
  check_atom(atom);
  return read<CGA_BOOL_DATA_ENUM, bool>(atom, CGA_BOOL_IS_DQS, failed_to_get("get", "IS_DQS"));
}

// The DQ and DQS flags are stored separately, so setting or clearing one leaves the other as it
// was.
void CUT_ATOM_NEW_STYLE_IO::set_dq(CDB_ATOM_NODE* atom, bool on) {
  check_atom(atom);
  write(atom, CGA_BOOL_IS_DQ, on, failed_to_set("IS_DQ"));
}

void CUT_ATOM_NEW_STYLE_IO::set_dqs(CDB_ATOM_NODE* atom, bool on) {
  check_atom(atom);
  write(atom, CGA_BOOL_IS_DQS, on, failed_to_set("IS_DQS"));
}

// A stored id that is negative or names no atom of the parent netlist gives null.
CDB_ATOM_NODE* CUT_ATOM_NEW_STYLE_IO::get_complement_io(CDB_ATOM_NODE* source) const {
  check_atom(source, "source != NULL");
  int const id = read<CGA_INT_DATA_ENUM, int>(source, CGA_INT_COMPLEMENT_IO, failed_to_get("get", "COMPLEMENT_IO"));
  CDB_ATOM_NETLIST const* netlist = source->get_parent_netlist();
  // The sign is tested before the cast, since -1 would otherwise become the id 4294967295. The id
  // means something only within the source's own netlist, so a source that is in none has no
  // complement to find.
  return id < 0 || !netlist ? nullptr : netlist->get_atom_by_id(static_cast<std::uint32_t>(id));
}

void CUT_ATOM_NEW_STYLE_IO::set_complement_io(CDB_ATOM_NODE* source, CDB_ATOM_NODE* complement) {
  check_atom(source, "source != NULL");
  check_atom(complement, "complement != NULL");
  // Writes one direction only, the complement's id on the source. For a pair that can be followed
  // both ways, call it a second time with the atoms swapped.
  write(source, CGA_INT_COMPLEMENT_IO, static_cast<int>(complement->get_id()), failed_to_set("COMPLEMENT_IO"));
}

bool CUT_ATOM_NEW_STYLE_IO::is_hssi(CDB_ATOM_NODE* atom) const {
  check_atom(atom);
  // Both queries insist on a pad, so a buffer atom ends in an internal error here and not in
  // false. The negative flag is read only when the positive one is off.
  return is_hssi_pos(atom) || is_hssi_neg(atom);
}

bool CUT_ATOM_NEW_STYLE_IO::is_hssi_pos(CDB_ATOM_NODE* atom) const {
  return pad_flag(atom, CGA_BOOL_HSSI_POS, "is_hssi_pos()", "HSSI_POS");
}

bool CUT_ATOM_NEW_STYLE_IO::is_hssi_neg(CDB_ATOM_NODE* atom) const {
  return pad_flag(atom, CGA_BOOL_HSSI_NEG, "is_hssi_neg()", "HSSI_NEG");
}

void CUT_ATOM_NEW_STYLE_IO::set_hssi_pos(CDB_ATOM_NODE* atom, bool on) {
  set_pad_flag(atom, CGA_BOOL_HSSI_POS, on, "set_hssi_pos()", "HSSI_POS");
}

void CUT_ATOM_NEW_STYLE_IO::set_hssi_neg(CDB_ATOM_NODE* atom, bool on) {
  set_pad_flag(atom, CGA_BOOL_HSSI_NEG, on, "set_hssi_neg()", "HSSI_NEG");
}

bool CUT_ATOM_NEW_STYLE_IO::is_db_delay_chain_used(CDB_ATOM_NODE*, DB_DELAY_CHAIN_TYPE) const {
  KINTERNAL_ERROR("this feature is not supported for the current family");
}

int CUT_ATOM_NEW_STYLE_IO::get_input_port_width(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE) {
  KINTERNAL_ERROR("CUT support is not available");
}

// This setter and the two after it refuse every call, because the power-up level is kept on the
// flip-flop atom and not on the pad.
void CUT_ATOM_NEW_STYLE_IO::set_output_powers_up(CDB_ATOM_NODE*, bool) {
  KINTERNAL_ERROR(
      "New style IO atom does not have the output_powers_up information on the IO pad, please set the information on "
      "the FF atom");
}

void CUT_ATOM_NEW_STYLE_IO::set_oe_powers_up(CDB_ATOM_NODE*, bool) {
  KINTERNAL_ERROR(
      "New style IO atom does not have the oe_powers_up information on the IO pad, please set the information on the "
      "FF atom");
}

void CUT_ATOM_NEW_STYLE_IO::set_input_powers_up(CDB_ATOM_NODE*, bool) {
  KINTERNAL_ERROR(
      "New style IO atom does not have the input_powers_up information on the IO pad, please set the information on "
      "the FF atom");
}

// A setting the store refuses reads as 0.
unsigned int CUT_ATOM_NEW_STYLE_IO::get_delay_chain_setting(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM parameter) const {
  unsigned setting = 0;
  // A result of 0 can thus mean a stored 0 or a parameter the atom does not have; the string form
  // shows "0" for both.
  return cga_current_interface()->get_uint_data(atom, parameter, &setting) ? setting : 0;
}

std::string CUT_ATOM_NEW_STYLE_IO::get_delay_chain_setting_string(CDB_ATOM_NODE* atom,
                                                                  CGA_UINT_DATA_ENUM parameter) const {
  return std::to_string(get_delay_chain_setting(atom, parameter));
}

int CUT_ATOM_NEW_STYLE_IO::get_max_num_delay_chain(CDB_ATOM_NODE const* atom, DB_DELAY_CHAIN_TYPE chain) const {
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  // Only this chain depends on the family given at construction; any other type answers 1, without
  // a check that the atom has such a chain.
  if (chain == PAD_TO_CORE_DELAY_CHAIN) return get_max_pad_to_core_delay_chains(m_family);
  return 1;
}

bool CUT_ATOM_NEW_STYLE_IO::is_levelshifter_config(CDB_ATOM_NODE const* atom) const {
  if (!is_pad_or_buffer(atom)) KINTERNAL_ERROR("is_levelshifter_config() must be called on PAD/IBUF/OBUF atom");
  // A pin with an input side is never in this configuration: an input buffer, or a pad that has
  // one, as a bidirectional pad does, leaves here before the usage is read. An output buffer
  // passed directly is judged by its own usage alone.
  if (atom->is_io_ibuf() || (atom->is_io_pad() && get_input_buffer(atom))) return false;
  CDB_ATOM_NODE const* obuf = atom->is_io_obuf() ? atom : get_output_buffer(atom);
  // At this point a pad has no input buffer, so one without an output buffer either is connected
  // to nothing that could be judged and is an internal error.
  if (!obuf) {
    KINTERNAL_ERROR("Can't get the associated output buffer atom on the given pad in function is_levelshifter_config()");
  }
  int usage = 0;
  // The usage counts only if the read succeeds. A stored 5 gives true; a stored 4, or a refused
  // read, gives false.
  return cga_current_interface()->get_enum_data(obuf, CGA_ENUM_BUFFER_USAGE, &usage) &&
         usage == LEVEL_SHIFTER_BUFFER_USAGE;
}

CDB_ATOM_NODE* CUT_ATOM_NEW_STYLE_IO::create_pad_atom(MEM_SEGMENT*, IO_MODE_ENUM mode, DEV_FAMILY_ENUM family) {
  // The range test relies on the input and bidirectional modes being the first and last of the
  // valid values.
  if (mode < IO_MODE_INPUT || mode > IO_MODE_BIDIR) KINTERNAL_ERROR("Invalid cut IO mode");
  CDB_ATOM_NODE* pad = create_of_family(family, CDB_ATOM_IO_PAD_ENUM);
  // The direction is held as a bit on the pad itself; the buffers made below carry none.
  pad->set_bit(cut_io_direction_bit(mode));
  return pad;
}

CDB_ATOM_NODE* CUT_ATOM_NEW_STYLE_IO::create_ibuf_atom(MEM_SEGMENT*, DEV_FAMILY_ENUM family) {
  return create_of_family(family, CDB_ATOM_IO_IBUF_ENUM);
}

CDB_ATOM_NODE* CUT_ATOM_NEW_STYLE_IO::create_obuf_atom(MEM_SEGMENT*, DEV_FAMILY_ENUM family) {
  return create_of_family(family, CDB_ATOM_IO_OBUF_ENUM);
}

DEV_IO_STANDARD_ENUM CUT_ATOM_NEW_STYLE_IO::get_io_standard(char const* str) {
  if (!(str != NULL)) KINTERNAL_ERROR("str != NULL");
  // An unknown name is an ordinary result, DEV_IO_STANDARD_INVALID, and is tested first so that
  // the conversion sees known names only.
  if (!dstr_exists_dev_io_standard_enum_by_string(str)) return DEV_IO_STANDARD_INVALID;
  DEV_IO_STANDARD_ENUM const user_iostd = dstr_get_dev_io_standard_enum_by_string(str);
  if (user_iostd == DEV_IO_STANDARD_NONE) return user_iostd;
  // The value serves as an array index below, so the placeholders at both ends of the enumeration
  // must not get past this point.
  if (!(user_iostd > DEV_IO_STANDARD_NONE && user_iostd < DEV_IO_STANDARD_GENERIC)) {
    KINTERNAL_ERROR("user_iostd > DEV_IO_STANDARD_NONE && user_iostd < DEV_IO_STANDARD_GENERIC");
  }
  // Filled once per object and kept. make_unique sets all entries to null, so a standard for which
  // no descriptor is found stays null, and that is what marks it as not offered.
  if (!m_default_io_std_descs) {
    m_default_io_std_descs = std::make_unique<DEV_IO_STANDARD_DESC const*[]>(DEV_IO_STANDARD_MAX);
    find_default_io_std_descriptor(m_default_io_std_descs.get(), nullptr);
  }
  if (m_default_io_std_descs[user_iostd]) return user_iostd;
  // Reached only when the named standard has no descriptor. Standard 4 becomes 5 if 5 has one; if
  // 5 has none either, 4 is returned unchanged, so a valid result does not prove that the device
  // offers it.
  for (auto const& [standard, neighbour] : IO_STD_FALLBACKS) {
    if (standard == user_iostd && m_default_io_std_descs[neighbour]) return neighbour;
  }
  return user_iostd;
}
