// Atom parameter listing: the records, the facade, the dispatch by atom type and the
// generic listing of dynamic atoms from their parameter definitions.
#include "cut_parameter_util.h"

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_node.h"
#include "gen/big_64.h"
#include "hdb/big_time.h"
#include "ksym_sys.h"
#include "ktl_bool_vector_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_words.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

bool is_value_type(CUT_ATOM_PARAMETER::VALUE_TYPE type) {
  return type >= CUT_ATOM_PARAMETER::UNDEFINED && type <= CUT_ATOM_PARAMETER::ENUM;
}

}  // namespace

// The record.

CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER() { m_bool_value = false; }

CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(std::string const& name, std::string const& value)
    : m_name(name), m_type(STRING), m_string_value(value) {}

// No library caller passes a type without a text here; the number stays 0 (and the
// truth value false), so a getter never reads an unset member.
CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(std::string const& name, std::string const& value, VALUE_TYPE type)
    : m_name(name), m_type(type), m_string_value(value) {
  if (type == UNDEFINED || type == BOOLEAN) m_bool_value = false;
}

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

CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(std::string const& name, int value, std::string const& text)
    : m_name(name), m_type(ENUM), m_string_value(text), m_int_value(value) {}

CUT_ATOM_PARAMETER::CUT_ATOM_PARAMETER(CUT_ATOM_PARAMETER const& other) : m_name(other.m_name), m_type(other.m_type) {
  if (!is_value_type(m_type)) KINTERNAL_ERROR("Unsupported type");
  copy_value_of(other);
}

// A type outside the enumeration copies the name and the type alone.
CUT_ATOM_PARAMETER& CUT_ATOM_PARAMETER::operator=(CUT_ATOM_PARAMETER const& other) {
  if (this == &other) return *this;
  m_name = other.m_name;
  m_type = other.m_type;
  if (is_value_type(m_type)) copy_value_of(other);
  return *this;
}

CUT_ATOM_PARAMETER::~CUT_ATOM_PARAMETER() = default;

// The value members of the record's type, and no other.
void CUT_ATOM_PARAMETER::copy_value_of(CUT_ATOM_PARAMETER const& other) {
  switch (m_type) {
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

std::string const& CUT_ATOM_PARAMETER::get_string_value() const {
  KASSERT(m_type == STRING || m_type == BIT_VECTOR || m_type == HEX_STRING || m_type == ENUM);
  return m_string_value;
}

int CUT_ATOM_PARAMETER::get_int_value() const {
  KASSERT(m_type == INTEGER || m_type == ENUM);
  return m_int_value;
}

bool CUT_ATOM_PARAMETER::get_bool_value() const {
  KASSERT(m_type == BOOLEAN);
  return m_bool_value;
}

// The facade.

CUT_PARAMETER_UTIL::CUT_PARAMETER_UTIL(CUT_UTIL* cut_util) {
  KASSERT(cut_util != 0);
  m_impl = new CUT_PARAMETER_UTIL_IMPL(cut_util);
}

CUT_PARAMETER_UTIL::~CUT_PARAMETER_UTIL() { delete m_impl; }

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
  m_param_list = param_list;
  m_ignored_flag = ignored_flag;
  m_extended_output = extended_output;
  atom->accept(*this);
  m_param_list = nullptr;
  m_ignored_flag = false;
}

namespace {

#define CUT_PARAMETER_VISIT_RANGE(first, last)           \
  constexpr CDB_ATOM_TYPE FIRST_DISPATCHED_TYPE = first; \
  constexpr CDB_ATOM_TYPE LAST_DISPATCHED_TYPE = last;
#include "cut_parameter_util_visits.def"

}  // namespace

void CUT_PARAMETER_UTIL_IMPL::visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) {
  switch (atom->get_atom_type()) {
#define CUT_PARAMETER_VISIT(type, member)                                                \
  case type:                                                                             \
    static_assert(type >= FIRST_DISPATCHED_TYPE && type <= LAST_DISPATCHED_TYPE, #type); \
    member(atom);                                                                        \
    return;
#include "cut_parameter_util_visits.def"
    default:
      list_by_definition(atom);
  }
}

void CUT_PARAMETER_UTIL_IMPL::default_visit(CDB_ATOM_NODE*) {}

void CUT_PARAMETER_UTIL_IMPL::list_by_definition(CDB_ATOM_DYNAMIC const* atom) {
  for (CDB_ATOM_DEFINITION_PARAM const& definition : atom->get_definition().get_param_definitions())
    if (std::optional<CUT_ATOM_PARAMETER> record = cut_parameter_of_definition(*atom, definition))
      m_param_list->push_back(*record);
}

// The text forms.

std::string cut_parameter_bool_text(bool value) { return value ? WYS_TRUE : WYS_FALSE; }

std::string cut_parameter_bit_vector_text(KTL_BOOL_VECTOR const& bits) { return bits.to_string(); }

std::string cut_parameter_time_text(BIG_TIME const& time) {
  BIG_TIME::TIME_UNIT const unit = time.get_unit();
  return time.to_string(unit, BIG_TIME::get_max_precision_for(unit), true);
}

std::string cut_parameter_lutmask_text(std::uint64_t mask) {
  std::string text;
  KASSERT(big_64_to_string(mask, "016", BIG_64_RADIX_HEXADECIMAL, &text));
  return text;
}

// The generic listing's kinds.

namespace {

KSYM param_symbol(CDB_ATOM_DEFINITION_PARAM const& definition) {
  return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(definition.get_symbol());
}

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
  auto const param = [&definition] { return param_symbol(definition); };
  switch (definition.get_kind()) {
    case CDB_ATOM_DEFINITION_KIND_BITVEC:
      return bit_vector_record(name, atom.get_bitvec_parameter_value(param()));
    case CDB_ATOM_DEFINITION_KIND_ENUM:
      return CUT_ATOM_PARAMETER(name, atom.get_enum_parameter_value(param()).cname());
    case CDB_ATOM_DEFINITION_KIND_BOOL:
      return CUT_ATOM_PARAMETER(name, cut_parameter_bool_text(atom.get_bool_parameter_value(param())));
    case CDB_ATOM_DEFINITION_KIND_UINT:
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
      return CUT_ATOM_PARAMETER(name, cut_parameter_lutmask_text(mask), CUT_ATOM_PARAMETER::HEX_STRING);
    }
    case CDB_ATOM_DEFINITION_KIND_HDBID:
      return integer_record(name, cut_parameter_uint_value(atom.get_hdbid_parameter_value(param())));
    case CDB_ATOM_DEFINITION_KIND_FLAG:
      return bit_vector_record(name, atom.get_flag_parameter_value(param()));
    case CDB_ATOM_DEFINITION_KIND_SLICE_INFO:
      msg_vdebug_impl(2, "Slice information parameter %s is not listed", name);
      return std::nullopt;
  }
  KINTERNAL_ERROR(BREVANT::fmt_sprintf("Unsupported param type: %s", name));
}
