// Atom parameter listing: the records, the facade, the dispatch by atom type, the
// generic listing of dynamic atoms from their parameter definitions, the typed readers
// of the parameter store and the lists named from the primitive tables.
#include "cut_parameter_util.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "gen/big_64.h"
#include "gen/gen_util.h"
#include "hdb/big_time.h"
#include "hdb/hdb_instance_name.h"
#include "ksym_sys.h"
#include "ktl_bool_vector_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_words.h"

namespace {

// File-scope objects in one source file are initialized in the order they are defined, so this
// object is built before the call on the next line runs. Keep the two in this order.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator runs the call for its effect while the program loads. The constant itself is
// just 0 and carries no result.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The test relies on UNDEFINED being the lowest enumerator and ENUM the highest. A type added
// outside that range would be refused by the copy constructor and would lose its value in
// assignment, so extend the range, copy_value_of and the getters together.
bool is_value_type(CUT_ATOM_PARAMETER::VALUE_TYPE type) {
  return type >= CUT_ATOM_PARAMETER::UNDEFINED && type <= CUT_ATOM_PARAMETER::ENUM;
}

}  // namespace

// The record.

CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER() { m_bool_value = false; }

// The two-argument form makes a STRING record. Truth words, times and the user texts of enums are
// listed through it, so they come out as STRING rather than BOOLEAN or ENUM.
CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(std::string const& name, std::string const& value)
    : m_name(name), m_type(STRING), m_string_value(value) {}

// No library caller passes a type without a text here; the number stays 0 (and the
// truth value false), so a getter never reads an unset member.
CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(std::string const& name, std::string const& value, VALUE_TYPE type)
    : m_name(name), m_type(type), m_string_value(value) {
  // The text is stored for every type, but get_string_value accepts only the four text-bearing
  // ones and copy_value_of carries the text for those alone.
  if (type == UNDEFINED || type == BOOLEAN) m_bool_value = false;
}

// Only INTEGER and BOOLEAN may be built from a bare number. For BOOLEAN any nonzero value counts
// as true, so 5 gives true and 0 gives false. An ENUM needs its text as well and has the
// constructor below.
CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(std::string const& name, int value, VALUE_TYPE type)
    : m_name(name), m_type(type) {
  if (type == INTEGER) {
    m_int_value = value;
  } else if (type == BOOLEAN) {
    m_bool_value = value != 0;
  } else {
    KINTERNAL_ERROR("Invalid construction of atom parameter");
  }
}

// An ENUM record holds a number and a text together, which is why both get_int_value and
// get_string_value accept it.
CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(std::string const& name, int value, std::string const& text)
    : m_name(name), m_type(ENUM), m_string_value(text), m_int_value(value) {}

// The name and type are set in the initializer list because copy_value_of switches on this
// record's own m_type. An unknown type is an internal error here, whereas assignment accepts it.
CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(CUT_ATOM_PARAMETER const& other) : m_name(other.m_name), m_type(other.m_type) {
  if (!is_value_type(m_type)) KINTERNAL_ERROR("Unsupported type");
  copy_value_of(other);
}

// A type outside the enumeration copies the name and the type alone.
CUT_ATOM_PARAMETER& CUT_ATOM_PARAMETER::operator=(CUT_ATOM_PARAMETER const& other) {
  if (this == &other) return *this;
  m_name = other.m_name;
  // The type has to be taken over before the value, since copy_value_of picks the members by the
  // new type. Members the new type does not use keep their old content: a STRING record assigned
  // from an INTEGER one still holds its former text, but get_string_value no longer hands it out.
  m_type = other.m_type;
  if (is_value_type(m_type)) copy_value_of(other);
  return *this;
}

CUT_ATOM_PARAMETER::~CUT_ATOM_PARAMETER() = default;

// The value members of the record's type, and no other.
void CUT_ATOM_PARAMETER::copy_value_of(CUT_ATOM_PARAMETER const& other) {
  // There is no default case, so a type outside the enumeration copies nothing. A new value type
  // needs its own case here, or copies of its records arrive without their value.
  switch (m_type) {
    // UNDEFINED shares the truth value's case because the constructors that can leave a record
    // UNDEFINED set that member to false.
    case UNDEFINED:
    case BOOLEAN:
      m_bool_value = other.m_bool_value;
      return;
    case INTEGER:
      m_int_value = other.m_int_value;
      return;
    case ENUM:
      m_int_value = other.m_int_value;
      m_string_value = other.m_string_value;
      return;
    case STRING:
    case HEX_STRING:
    case BIT_VECTOR:
      m_string_value = other.m_string_value;
      return;
  }
}

CUT_ATOM_PARAMETER::VALUE_TYPE CUT_ATOM_PARAMETER::get_type() const { return m_type; }

std::string CUT_ATOM_PARAMETER::get_name() const { return m_name; }

// The reference points into the record itself. It ends with the record, which for a listed one
// includes the moment its vector grows and reallocates.
std::string const& CUT_ATOM_PARAMETER::get_string_value() const {
  KASSERT(m_type == STRING || m_type == BIT_VECTOR || m_type == HEX_STRING || m_type == ENUM);
  return m_string_value;
}

// For an ENUM record this is the number stored beside the text; for an INTEGER made from an
// unsigned value it is the same 32 bits read as signed.
int CUT_ATOM_PARAMETER::get_int_value() const {
  KASSERT(m_type == INTEGER || m_type == ENUM);
  return m_int_value;
}

// An UNDEFINED record also holds a truth value, but it is not readable here: only BOOLEAN passes.
bool CUT_ATOM_PARAMETER::get_bool_value() const {
  KASSERT(m_type == BOOLEAN);
  return m_bool_value;
}

// The facade.

CUT_PARAMETER_UTIL::CUT_PARAMETER_UTIL(CUT_UTIL* cut_util) {
  KASSERT(cut_util != 0);
  // The facade owns the lister and deletes it in its destructor. The context pointer is only
  // handed on; neither object deletes it.
  m_impl = new CUT_PARAMETER_UTIL_IMPL(cut_util);
}

CUT_PARAMETER_UTIL::~CUT_PARAMETER_UTIL() { delete m_impl; }

// The list has to arrive empty, so a caller listing several atoms needs a fresh or cleared vector
// for each one.
void CUT_PARAMETER_UTIL::get_parameter_list(CDB_ATOM_NODE* atom, std::vector<CUT_ATOM_PARAMETER>* param_list,
                                            bool ignored_flag, bool extended_output) {
  KASSERT(m_impl != 0);
  KASSERT(atom != 0);
  KASSERT(param_list != 0 && param_list->empty());
  m_impl->get_parameter_list(atom, param_list, ignored_flag, extended_output);
}

// The lister.

CUT_PARAMETER_UTIL_IMPL::CUT_PARAMETER_UTIL_IMPL(CUT_UTIL* cut_util) : m_cut_util(cut_util) {
  KASSERT(m_cut_util != 0);
}

void CUT_PARAMETER_UTIL_IMPL::get_parameter_list(CDB_ATOM_NODE* atom, std::vector<CUT_ATOM_PARAMETER>* param_list,
                                                 bool ignored_flag, bool extended_output) {
  KASSERT(atom != 0);
  KASSERT(param_list != 0 && param_list->empty());
  // The call goes through run_listing so that m_param_list is set before accept calls back into
  // the visitor. The visit functions take no list argument and append to that member.
  run_listing(param_list, ignored_flag, extended_output, [this, atom] { atom->accept(*this); });
}

// The constructor lends the caller's list and flags to the lister for the lifetime of this object.
// Listings on one lister must not nest: the end of an inner one sets the list pointer to null, not
// back to the outer list.
CUT_PARAMETER_UTIL_IMPL::LISTING::LISTING(CUT_PARAMETER_UTIL_IMPL& lister, std::vector<CUT_ATOM_PARAMETER>* param_list,
                                          bool ignored_flag, bool extended_output)
    : m_lister(lister) {
  KASSERT(param_list != 0 && param_list->empty());
  m_lister.m_param_list = param_list;
  m_lister.m_ignored_flag = ignored_flag;
  m_lister.m_extended_output = extended_output;
}

CUT_PARAMETER_UTIL_IMPL::LISTING::~LISTING() {
  // Null is the mark that no listing is running, and check_reader tests for it. Because a
  // destructor does this, the pointer is also dropped when an exception leaves the body, and the
  // lister keeps no pointer to a vector that may be gone.
  m_lister.m_param_list = nullptr;
  m_lister.m_ignored_flag = false;
}

namespace {

// The table is included here for its range row, which yields the two constants that the dispatch
// below checks its types against at compile time.
#define CUT_PARAMETER_VISIT_RANGE(first, last)           \
  constexpr CDB_ATOM_TYPE FIRST_DISPATCHED_TYPE = first; \
  constexpr CDB_ATOM_TYPE LAST_DISPATCHED_TYPE = last;
#include "cut_parameter_util_visits.def"

}  // namespace

// The switch is generated from the same table that declares the wrappers in the class, so a row
// adds both the declaration and the case. Two rows for one atom type would be duplicate case
// labels and fail to compile.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) {
  switch (atom->get_atom_type()) {
// Each row becomes a case that calls its member and returns. A type outside the declared range
// stops the build, with the type's name as the message, so a new type may require the range row to
// be widened.
#define CUT_PARAMETER_VISIT(type, member)                                                \
  case type:                                                                             \
    static_assert(type >= FIRST_DISPATCHED_TYPE && type <= LAST_DISPATCHED_TYPE, #type); \
    member(atom);                                                                        \
    return;
// The member's name is pasted from the row's words: family wyvrel with atom word ff would call
// visit_atom_wyvrel_ff.
#define CUT_PARAMETER_VISIT_LIST(type, family, atom_word) CUT_PARAMETER_VISIT(type, visit_atom_##family##_##atom_word)
// The shared member named in the last column is not used here. The case calls the family wrapper,
// and the wrapper passes the atom on.
#define CUT_PARAMETER_VISIT_COMMON(type, family, atom_word, common) \
  CUT_PARAMETER_VISIT(type, visit_atom_##family##_##atom_word)
#include "cut_parameter_util_visits.def"
    // A dynamic atom type without a row is not an error; its records come from its own parameter
    // definitions.
    default:
      list_by_definition(atom);
  }
}

// Atoms that are not dynamic end here, so their list stays empty and no error is raised.
void CUT_PARAMETER_UTIL_IMPL::default_visit(CDB_ATOM_NODE*) {}

// A definition that yields no record is passed over, so the list can be shorter than the
// definitions while keeping their order.
void CUT_PARAMETER_UTIL_IMPL::list_by_definition(CDB_ATOM_DYNAMIC const* atom) {
  for (CDB_ATOM_DEFINITION_PARAM const& definition : atom->get_definition().get_param_definitions())
    if (std::optional<CUT_ATOM_PARAMETER> record = cut_parameter_of_definition(*atom, definition))
      m_param_list->push_back(*record);
}

// The text forms.

std::string cut_parameter_bool_text(bool value) { return value ? WYS_TRUE : WYS_FALSE; }

std::string cut_parameter_bit_vector_text(KTL_BOOL_VECTOR const& bits) { return bits.to_string(); }

std::string cut_parameter_time_text(BIG_TIME const& time) {
  // The time's own unit is used both for the output and for choosing the precision, so the value
  // is not converted to another unit on its way to text.
  BIG_TIME::TIME_UNIT const unit = time.get_unit();
  return time.to_string(unit, BIG_TIME::get_max_precision_for(unit), true);
}

std::string cut_parameter_lutmask_text(std::uint64_t mask) {
  std::string text;
  // The conversion is itself the asserted expression, so a failed conversion stops here instead of
  // returning an empty text. A mask of 16 gives 0000000000000010.
  KASSERT(big_64_to_string(mask, "016", BIG_64_RADIX_HEXADECIMAL, &text));
  return text;
}

// The generic listing's kinds.

namespace {

// The atom's getters look a parameter up by symbol, so the definition's symbol is first put into
// the CGA parameter namespace.
KSYM param_symbol(CDB_ATOM_DEFINITION_PARAM const& definition) {
  return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(definition.get_symbol());
}

// The name is turned into a std::string, so it must not be null. The same holds for the bit-vector
// helper below.
CUT_ATOM_PARAMETER integer_record(char const* name, int value) {
  return CUT_ATOM_PARAMETER(name, value, CUT_ATOM_PARAMETER::INTEGER);
}

CUT_ATOM_PARAMETER bit_vector_record(char const* name, KTL_BOOL_VECTOR const& bits) {
  return CUT_ATOM_PARAMETER(name, cut_parameter_bit_vector_text(bits), CUT_ATOM_PARAMETER::BIT_VECTOR);
}

}  // namespace

std::optional<CUT_ATOM_PARAMETER> cut_parameter_of_definition(CDB_ATOM_DYNAMIC const& atom,
                                                              CDB_ATOM_DEFINITION_PARAM const& definition) {
  char const* const name = definition.get_name();
  // The symbol is built only in the cases that read a value; slice information and unsupported
  // kinds never ask for it.
  auto const param = [&definition] { return param_symbol(definition); };
  switch (definition.get_kind()) {
    case CDB_ATOM_DEFINITION_KIND_BITVEC:
      return bit_vector_record(name, atom.get_bitvec_parameter_value(param()));
    case CDB_ATOM_DEFINITION_KIND_ENUM:
      // Only the value's name is listed, as a STRING record. Its number is not kept, unlike in
      // visit_bcm_atom_cga_enum_parameter.
      return CUT_ATOM_PARAMETER(name, atom.get_enum_parameter_value(param()).cname());
    case CDB_ATOM_DEFINITION_KIND_BOOL:
      return CUT_ATOM_PARAMETER(name, cut_parameter_bool_text(atom.get_bool_parameter_value(param())));
    case CDB_ATOM_DEFINITION_KIND_UINT:
      // The record stores a signed int, so values from 2147483648 upwards are listed as negative:
      // 4294967295 becomes -1.
      return integer_record(name, cut_parameter_uint_value(atom.get_uint_parameter_value(param())));
    case CDB_ATOM_DEFINITION_KIND_INT:
      return integer_record(name, atom.get_int_parameter_value(param()));
    case CDB_ATOM_DEFINITION_KIND_STRING:
      return CUT_ATOM_PARAMETER(name, atom.get_string_parameter_value(param()));
    case CDB_ATOM_DEFINITION_KIND_TIME:
      return CUT_ATOM_PARAMETER(name, cut_parameter_time_text(BIG_TIME(atom.get_time_parameter_value(param()))));
    // Beyond the value kinds: a LUT mask as its digits, a hierarchy name id by its 32
    // bits, a flag set as its bits.
    case CDB_ATOM_DEFINITION_KIND_LUTMASK: {
      std::uint64_t const mask = atom.get_lutmask_parameter_value(param()).get_value();
      // The record is HEX_STRING whatever the listing's extended-output flag says, because this
      // free function does not see the lister's flags.
      return CUT_ATOM_PARAMETER(name, cut_parameter_lutmask_text(mask), CUT_ATOM_PARAMETER::HEX_STRING);
    }
    case CDB_ATOM_DEFINITION_KIND_HDBID:
      return integer_record(name, cut_parameter_uint_value(atom.get_hdbid_parameter_value(param())));
    case CDB_ATOM_DEFINITION_KIND_FLAG:
      return bit_vector_record(name, atom.get_flag_parameter_value(param()));
    case CDB_ATOM_DEFINITION_KIND_SLICE_INFO:
      // The empty result tells list_by_definition to go on with the next definition; the skip
      // shows only as a debug message.
      msg_vdebug_impl(2, "Slice information parameter %s is not listed", name);
      return std::nullopt;
  }
  // Every handled case returns, so control gets here only for a kind that has none. A new
  // definition kind needs a case above before atoms that use it can be listed.
  KINTERNAL_ERROR(BREVANT::fmt_sprintf("Unsupported param type: %s", name));
}

// The typed readers.

namespace {

// Every primitive-table name the listing gives is that of physical implementation 1.
constexpr int NAMING_IMPLEMENTATION = 1;

// The name depends on the atom's WYSIWYG type and the parameter type, but not on the atom's own
// physical implementation, so one parameter has the same name in every implementation.
char const* param_type_name(CDB_ATOM_NODE const* atom, WYS_PARAM_TYPE type) {
  return WYS_INFO::get_string_for_param_type(atom->get_wysiwyg_type(), type, NAMING_IMPLEMENTATION);
}

// The value's user text, empty for a value without one.
std::string enum_user_text(CGA_ENUM_DATA_ENUM id, int value) {
  std::string text;
  astr_get_enum_data_user_string(id, value, &text);
  return text;
}

// The reads of the readers with both forms, in their listed forms; a refused read stops.
std::string read_bool_text(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM cga_enum_name) {
  bool bool_value = false;
  // The read is the asserted expression: the same call fills the variable and reports a refusal,
  // so the preset false is never listed in place of a missing value. The int and uint reads below
  // work the same way.
  KASSERT(::cga_current_interface()->get_bool_data(atom, cga_enum_name, &bool_value));
  return cut_parameter_bool_text(bool_value);
}

int read_int(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM int_enum) {
  int int_value = 0;
  KASSERT(::cga_current_interface()->get_int_data(atom, int_enum, &int_value));
  return int_value;
}

int read_uint(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM uint_enum) {
  unsigned uint_value = 0;
  KASSERT(::cga_current_interface()->get_uint_data(atom, uint_enum, &uint_value));
  // The 32 bits are kept and only their reading changes, so 3000000000 is listed as -1294967296.
  return cut_parameter_uint_value(uint_value);
}

// A refused read leaves value 0, which is listed.
std::string read_enum_text(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM cga_enum_name) {
  KTL_ENUM_BASE enum_value;
  ::cga_current_interface()->get_enum_data(atom, cga_enum_name, &enum_value);
  return enum_user_text(cga_enum_name, enum_value.get_int_value());
}

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::check_reader(CDB_ATOM_NODE const* atom) const {
  // Readers call this before touching the store, so a reader used outside run_listing stops before
  // it reads or appends anything.
  KASSERT(atom != NULL);
  KASSERT(this->m_param_list != NULL);
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_bool_parameter(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM cga_enum_name,
                                                            char const* name) {
  check_reader(atom);
  // The text is complete before push_back is entered, so a refused read leaves the list as it was.
  m_param_list->push_back(CUT_ATOM_PARAMETER(name, read_bool_text(atom, cga_enum_name)));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_int_parameter(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM int_enum,
                                                           char const* name) {
  check_reader(atom);
  m_param_list->push_back(integer_record(name, read_int(atom, int_enum)));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_uint_parameter(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM uint_enum,
                                                            char const* name) {
  check_reader(atom);
  m_param_list->push_back(integer_record(name, read_uint(atom, uint_enum)));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_string_parameter(CDB_ATOM_NODE const* atom,
                                                              CGA_STRING_DATA_ENUM cga_enum_name, char const* name) {
  check_reader(atom);
  std::string str_value;
  KASSERT(::cga_current_interface()->get_string_data(atom, cga_enum_name, &str_value));
  // The text becomes a STRING record unchanged, even when it is empty.
  m_param_list->push_back(CUT_ATOM_PARAMETER(name, str_value));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_time_parameter(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM cga_enum_name,
                                                            char const* name) {
  check_reader(atom);
  CGA_TIME_VALUE time;
  KASSERT(::cga_current_interface()->get_time_data(atom, cga_enum_name, &time));
  // The store's time value is wrapped in a BIG_TIME so that it shares its text form with the
  // generic listing.
  m_param_list->push_back(CUT_ATOM_PARAMETER(name, cut_parameter_time_text(BIG_TIME(time))));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_enum_parameter(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM cga_enum_name,
                                                            char const* name) {
  check_reader(atom);
  m_param_list->push_back(CUT_ATOM_PARAMETER(name, read_enum_text(atom, cga_enum_name)));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_bitvec_parameter(CDB_ATOM_NODE const* atom,
                                                              CGA_BITVEC_DATA_ENUM cga_enum_name, char const* name) {
  check_reader(atom);
  KTL_BOOL_VECTOR bitvec_value;
  KASSERT(::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value));
  m_param_list->push_back(bit_vector_record(name, bitvec_value));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_flag_parameter(CDB_ATOM_NODE const* atom, CGA_FLAG_DATA_ENUM cga_enum_name,
                                                            char const* name) {
  check_reader(atom);
  KTL_BOOL_VECTOR flag_value;
  KASSERT(::cga_current_interface()->get_flag_data(atom, cga_enum_name, &flag_value));
  // A flag set is listed exactly like a bit vector, as a BIT_VECTOR record, so the record's type
  // does not tell the two apart.
  m_param_list->push_back(bit_vector_record(name, flag_value));
}

// The parameter-type forms look the name up after the read.

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_bool_parameter(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM cga_enum_name,
                                                            WYS_PARAM_TYPE type) {
  check_reader(atom);
  // Holding the text in a local fixes the order of read and name lookup. Written as two arguments
  // of one call, they could be evaluated in either order.
  std::string const text = read_bool_text(atom, cga_enum_name);
  m_param_list->push_back(CUT_ATOM_PARAMETER(param_type_name(atom, type), text));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_int_parameter(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM int_enum,
                                                           WYS_PARAM_TYPE type) {
  check_reader(atom);
  int const value = read_int(atom, int_enum);
  m_param_list->push_back(integer_record(param_type_name(atom, type), value));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_uint_parameter(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM uint_enum,
                                                            WYS_PARAM_TYPE type) {
  check_reader(atom);
  int const value = read_uint(atom, uint_enum);
  m_param_list->push_back(integer_record(param_type_name(atom, type), value));
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_enum_parameter(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM cga_enum_name,
                                                            WYS_PARAM_TYPE type) {
  check_reader(atom);
  std::string const text = read_enum_text(atom, cga_enum_name);
  m_param_list->push_back(CUT_ATOM_PARAMETER(param_type_name(atom, type), text));
}

void CUT_PARAMETER_UTIL_IMPL::visit_bcm_atom_cga_enum_parameter(CDB_ATOM_NODE const* atom,
                                                                CGA_ENUM_DATA_ENUM cga_enum_name, char const* name) {
  check_reader(atom);
  KTL_ENUM_BASE enum_value;
  // A refusal stops here, while read_enum_text goes on with value 0. The difference matters
  // because the value also selects the setting below.
  KASSERT(::cga_current_interface()->get_enum_data(atom, cga_enum_name, &enum_value));
  int const value = enum_value.get_int_value();
  // The record's number is the setting that belongs to this atom type, not the value the store
  // holds. The text, however, is looked up with the store's value, so the two must not be mixed
  // up.
  int const setting = astr_get_param_setting_int_value_from_cga_enum(atom->get_atom_type(), cga_enum_name, value);
  m_param_list->push_back(CUT_ATOM_PARAMETER(name, setting, enum_user_text(cga_enum_name, value)));
}

void CUT_PARAMETER_UTIL_IMPL::parameter_enum_bounds_error(CUT_MSGR* collector, char const* parameter,
                                                          CDB_ATOM_NODE* atom) {
  std::string path;
  // The full hierarchical path goes into the message so that the user can find the atom. Nothing
  // is appended to the parameter list here.
  atom->get_instance_name()->get_short_hpath(&path, HDB_HPATH_FORMAT_FULL);
  collector->add(MSG_CUT::E::CUT_ASTR_INVALID_VALUE(parameter, path));
}

// The lists named from the primitive tables.

void CUT_PARAMETER_UTIL_IMPL::cut_parameter_util_dump_bool_params(CDB_ATOM_NODE* atom, int count,
                                                                  std::vector<CUT_ATOM_PARAMETER>* list,
                                                                  WYS_PARAM_TYPE const* types,
                                                                  CGA_BOOL_DATA_ENUM const* ids,
                                                                  char const* const (*words)[2]) {
  // Records go to the list passed in, not to m_param_list, so this works without a running
  // listing. Both arrays, and words when given, must hold at least count entries; a count of 0
  // adds nothing.
  for (int i = 0; i < count; ++i) {
    bool const value = cut_cga_get_bool_data(atom, ids[i], false);
    // The truth value is the index into the entry's pair: with the pair {"no", "yes"}, true picks
    // "yes" at index 1. Reversing a pair would silently invert the listed text.
    std::string const text = words != nullptr ? words[i][value ? 1 : 0] : cut_parameter_bool_text(value);
    list->push_back(CUT_ATOM_PARAMETER(param_type_name(atom, types[i]), text));
  }
}

// Each record carries its own value's text: a value without one lists the empty text,
// never the text of the entry before.
void CUT_PARAMETER_UTIL_IMPL::cut_parameter_util_dump_enum_params(CDB_ATOM_NODE* atom, int count,
                                                                  std::vector<CUT_ATOM_PARAMETER>* list,
                                                                  WYS_PARAM_TYPE const* types,
                                                                  CGA_ENUM_DATA_ENUM const* ids,
                                                                  KTL_ENUM_BASE* const* holders) {
  CGA_INTERFACE const& store = *cga_current_interface();
  for (int i = 0; i < count; ++i) {
    // A refused entry leaves no gap, so a record's position need not match its table index: three
    // entries with the second refused give two records. Values that were read stay in the caller's
    // holders after the call.
    if (!store.get_enum_data(atom, ids[i], holders[i])) continue;
    std::string const text = enum_user_text(ids[i], holders[i]->get_int_value());
    list->push_back(CUT_ATOM_PARAMETER(param_type_name(atom, types[i]), text));
  }
}

// The order of these calls is the order of the output: records are grouped by kind, and by
// ascending id within a kind. Times, flag sets and hdbids are not part of the scan.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_parameters(CDB_ATOM_NODE* atom) {
  check_reader(atom);
  visit_atom_cga_bool_parameters(atom);
  visit_atom_cga_int_parameters(atom);
  visit_atom_cga_uint_parameters(atom);
  visit_atom_cga_enum_parameters(atom);
  visit_atom_cga_string_parameters(atom);
  visit_atom_cga_bitvec_parameters(atom);
}

// The support list is a modal atom's own implementation's; its names are those of
// implementation 1, looked up once per scan.
std::vector<char const*> CUT_PARAMETER_UTIL_IMPL::support_names(CDB_ATOM_NODE const* atom) {
  CDB_WYSIWYG_TYPE const wysiwyg = atom->get_wysiwyg_type();
  // Only a modal atom is asked for its physical implementation; any other uses the naming
  // implementation.
  int const implementation = atom->is_modal() ? atom->get_physical_implementation() : NAMING_IMPLEMENTATION;
  std::span<WYS_PARAM_TYPE const> const entries = WYS_INFO::get_param_support_list(wysiwyg, implementation);
  // The smaller of the two sizes is taken because first() must not be asked for more entries than
  // the span holds. With 40 entries and a parameter count of 12, the first 12 are used.
  std::size_t const count =
      std::min<std::size_t>(entries.size(), WYS_INFO::get_atom_param_count(wysiwyg, implementation));
  std::vector<char const*> names;
  names.reserve(count);
  // The vector keeps the table's pointers without copying the characters, so the names must stay
  // valid for the whole scan.
  for (WYS_PARAM_TYPE const entry : entries.first(count)) names.push_back(param_type_name(atom, entry));
  return names;
}

// Reads every id of the kind; an id the store answers for is listed under each support
// entry whose name is the id's symbolic name after its first `skipped` characters,
// ignoring case: under the first such entry alone unless `every_match`.
template <class ID, class READ, class RECORD>
void CUT_PARAMETER_UTIL_IMPL::scan_kind(CDB_ATOM_NODE const* atom, std::size_t skipped, bool every_match,
                                        READ const& read, RECORD const& record) {
  check_reader(atom);
  std::vector<char const*> const names = support_names(atom);
  CGA_KIND const kind = CGA_KIND_OF<ID>;
  // Ids are taken as the dense range from 0 to the count minus 1, which is what makes the cast
  // from the loop number valid.
  int const id_count = cga_kind_id_count(kind);
  for (int number = 0; number < id_count; ++number) {
    ID const id = static_cast<ID>(number);
    // The read leaves its value in a variable of the caller that the record callback uses later,
    // so it must come first and for the same id. It also runs when there are no names, in which
    // case nothing is appended.
    if (!read(id) || names.empty()) continue;
    char const* const symbolic = cga_get_param_symbolic_name(kind, number);
    // The length test keeps the pointer advanced by skipped characters inside the string. A name
    // of exactly that length leaves an empty remainder.
    if (symbolic == nullptr || std::strlen(symbolic) < skipped) continue;
    for (char const* const name : names) {
      // With skipped at 4, a symbolic name abcdWidth is compared as Width and matches a support
      // entry named WIDTH.
      if (gen_stricmp(symbolic + skipped, name) != 0) continue;
      m_param_list->push_back(record(id, name));
      // This matters when the support list holds the same name twice: the id is then listed once,
      // or twice with every_match.
      if (!every_match) break;
    }
  }
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_bool_parameters(CDB_ATOM_NODE* atom) {
  // Both lambdas capture this one variable: the first fills it and the second turns it into the
  // record. The other scans share their value in the same way.
  bool value = false;
  scan_kind<CGA_BOOL_DATA_ENUM>(
      atom, 5, false, [&](CGA_BOOL_DATA_ENUM id) { return cga_current_interface()->get_bool_data(atom, id, &value); },
      [&](CGA_BOOL_DATA_ENUM, char const* name) { return CUT_ATOM_PARAMETER(name, cut_parameter_bool_text(value)); });
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_int_parameters(CDB_ATOM_NODE* atom) {
  int value = 0;
  scan_kind<CGA_INT_DATA_ENUM>(
      atom, 4, false, [&](CGA_INT_DATA_ENUM id) { return cga_current_interface()->get_int_data(atom, id, &value); },
      [&](CGA_INT_DATA_ENUM, char const* name) { return integer_record(name, value); });
}

// Unsigned values, like enums, are listed under every matching support entry; the other kinds stop
// at the first match.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_uint_parameters(CDB_ATOM_NODE* atom) {
  unsigned value = 0;
  scan_kind<CGA_UINT_DATA_ENUM>(
      atom, 5, true, [&](CGA_UINT_DATA_ENUM id) { return cga_current_interface()->get_uint_data(atom, id, &value); },
      [&](CGA_UINT_DATA_ENUM, char const* name) { return integer_record(name, cut_parameter_uint_value(value)); });
}

// Each match converts anew into an empty text, so a value without a user text lists
// the empty text rather than an earlier id's.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_enum_parameters(CDB_ATOM_NODE* atom) {
  KTL_ENUM_BASE holder;
  scan_kind<CGA_ENUM_DATA_ENUM>(
      atom, 5, true, [&](CGA_ENUM_DATA_ENUM id) { return cga_current_interface()->get_enum_data(atom, id, &holder); },
      [&](CGA_ENUM_DATA_ENUM id, char const* name) {
        return CUT_ATOM_PARAMETER(name, enum_user_text(id, holder.get_int_value()));
      });
}

void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_string_parameters(CDB_ATOM_NODE* atom) {
  // The string is reused for all ids. Records already listed are not affected, since each holds
  // its own copy of the text.
  std::string value;
  scan_kind<CGA_STRING_DATA_ENUM>(
      atom, 7, false,
      [&](CGA_STRING_DATA_ENUM id) { return cga_current_interface()->get_string_data(atom, id, &value); },
      [&](CGA_STRING_DATA_ENUM, char const* name) { return CUT_ATOM_PARAMETER(name, value); });
}

// A STRING record of the bit-vector text; each id reads into a fresh empty vector.
void CUT_PARAMETER_UTIL_IMPL::visit_atom_cga_bitvec_parameters(CDB_ATOM_NODE* atom) {
  KTL_BOOL_VECTOR value;
  scan_kind<CGA_BITVEC_DATA_ENUM>(
      atom, 7, false,
      [&](CGA_BITVEC_DATA_ENUM id) {
        value = KTL_BOOL_VECTOR();
        return cga_current_interface()->get_bitvec_data(atom, id, &value);
      },
      [&](CGA_BITVEC_DATA_ENUM, char const* name) {
        // The single reader visit_atom_cga_bitvec_parameter makes a BIT_VECTOR record of the same
        // text, so the record type depends on which path listed the parameter.
        return CUT_ATOM_PARAMETER(name, cut_parameter_bit_vector_text(value));
      });
}

// The generated lists.

namespace {

// Where the generated lists' hdbid read reports a refusal: the generated members' file.
char const* const GENERATED_LISTS_FILE = "h/atmgen/cut_parameter_util_impl_auto";

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::visit_generated_hdbid(CDB_ATOM_NODE const* atom, CGA_HDBID_DATA_ENUM id,
                                                    char const* name) {
  unsigned hdbid_value = 0;
  // The check is written out instead of using KASSERT so that the report can name the generated
  // members' file. It comes before the append, so a refused id adds no record.
  if (!::cga_current_interface()->get_hdbid_data(atom, id, &hdbid_value))
    ::msg_internal_error(KMODULE_NAME, GENERATED_LISTS_FILE, __LINE__,
                         "::cga_current_interface()->get_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, &hdbid_value)");
  m_param_list->push_back(integer_record(name, cut_parameter_uint_value(hdbid_value)));
}
