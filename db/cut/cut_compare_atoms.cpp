#include "cut_compare_atoms_sys.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "amm/amm_atom_mod_manager.h"
#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_compare_atoms_port_bits.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "cut_util_sys.h"
#include "fio/fio_path.h"
#include "gen/gen_log.h"
#include "gen/gen_profile.h"
#include "hdb/big_time.h"
#include "kerr/kerr_internal_error.h"
#include "ksym_sys.h"
#include "ktl_hash_lite_sys.h"
#include "mem/mem_initializer.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using ATOMS = std::vector<CDB_ATOM_NODE*>;

// Guards the per-atom-type parameter lists of every helper kind.
std::mutex s_param_enum_cache_mtx;

template <class... ARGS>
void write_debug_line(char const* format, ARGS const&... args) {
  msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf(format, args...).c_str());
}

template <class E>
char const* debug_name(E id) {
  char const* name = ktl_get_translator<E>().get_debug_string(id);
  return name ? name : "";
}
template <class E>
char const* user_name(E id) {
  char const* name = ktl_get_translator<E>().get_user_string(id);
  return name ? name : "";
}

bool has_text(char const* text) { return text && *text; }

// One comparable parameter of a kind: its id and its name symbol (null when the name
// has none).
template <class E>
class ENUM_SYMBOL_PAIR {
 public:
  ENUM_SYMBOL_PAIR(E id, KSYM symbol) : m_enum(id), m_symbol(symbol) {}
  E get_enum() const { return m_enum; }
  KSYM get_symbol() const { return m_symbol; }

 private:
  E m_enum;
  KSYM m_symbol;
};

// The name symbol of a parameter id; in a finalized namespace only an existing one.
template <class E>
KSYM safe_use_cga_param_symbol(E id) {
  static KSYM const cga_param_namespace_sym = CGA_PARAM_NAMESPACE::symbol();
  char const* name = debug_name(id);
  if (KSYM::namespace_is_finalized(cga_param_namespace_sym))
    return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(KSYM::get(cga_param_namespace_sym, name)).get_symbol();
  return KSYM::use(CGA_PARAM_NAMESPACE::symbol(), name);
}

CGA_INTERFACE* current_store() {
  CGA_INTERFACE* m_cga_interface = cga_current_interface();
  KASSERT(m_cga_interface);
  return m_cga_interface;
}

// A helper kind's id enumeration, value type, whether it is read by name symbol where
// the parameter has one, and (below) its read, value text and equality where the value
// type's own does not serve; COMPARE_HELPER adds the rest.
template <class E, class V, bool READ_BY_SYMBOL>
struct KIND_TRAITS {
  using ENUM = E;
  using VALUE = V;
  static constexpr bool BY_SYMBOL = READ_BY_SYMBOL;
};

#define COMPARE_KIND_READ(name)                                                                      \
  template <class KEY>                                                                               \
  static bool read(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, KEY key, VALUE* value) {   \
    return store.get_##name##_data(atom, key, value);                                                \
  }

struct BIT_VECTOR_KIND : KIND_TRAITS<CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR, true> {
  static constexpr char const* NAME = "BIT_VECTOR_COMPARE_HELPER";
  COMPARE_KIND_READ(bitvec)
  static void write_text(std::string* text, ENUM, VALUE const& value) {
    for (unsigned i = 0; i < value.size(); ++i) *text += value[i] ? "true " : "false ";
  }
};

struct BOOL_KIND : KIND_TRAITS<CGA_BOOL_DATA_ENUM, bool, true> {
  static constexpr char const* NAME = "BOOL_COMPARE_HELPER";
  COMPARE_KIND_READ(bool)
  static void write_text(std::string* text, ENUM, VALUE value) { *text = value ? "true" : "false"; }
};

struct ENUM_KIND : KIND_TRAITS<CGA_ENUM_DATA_ENUM, KTL_ENUM_BASE, true> {
  static constexpr char const* NAME = "ENUM_COMPARE_HELPER";
  COMPARE_KIND_READ(enum)
  static void write_text(std::string* text, ENUM id, VALUE const& value) {
    astr_get_enum_data_debug_string(id, value.get_int_value(), text);
  }
  static bool equal(VALUE const& a, VALUE const& b) { return a.get_int_value() == b.get_int_value(); }
};

struct INT_KIND : KIND_TRAITS<CGA_INT_DATA_ENUM, int, true> {
  static constexpr char const* NAME = "INT_COMPARE_HELPER";
  COMPARE_KIND_READ(int)
  static void write_text(std::string* text, ENUM, VALUE value) { *text = BREVANT::fmt_sprintf("%d", value); }
};

struct LUTMASK_KIND : KIND_TRAITS<CGA_LUTMASK_DATA_ENUM, CDB_LUTMASK, true> {
  static constexpr char const* NAME = "LUTMASK_COMPARE_HELPER";
  COMPARE_KIND_READ(lutmask)
  static void write_text(std::string* text, ENUM, VALUE const& value) {
    *text = BREVANT::fmt_sprintf("num_inputs = %d;  mask = %llu", value.get_num_inputs(),
                                 static_cast<unsigned long long>(value.get_value()));
  }
};

struct QWORD_KIND : KIND_TRAITS<CGA_QWORD_DATA_ENUM, std::uint64_t, false> {
  static constexpr char const* NAME = "QWORD_COMPARE_HELPER";
  COMPARE_KIND_READ(qword)
  static void write_text(std::string* text, ENUM, VALUE value) { *text = std::to_string(value); }
};

struct UINT_KIND : KIND_TRAITS<CGA_UINT_DATA_ENUM, unsigned, true> {
  static constexpr char const* NAME = "UINT_COMPARE_HELPER";
  COMPARE_KIND_READ(uint)
  static void write_text(std::string* text, ENUM, VALUE value) { *text = BREVANT::fmt_sprintf("%u", value); }
};

struct TIMES_KIND : KIND_TRAITS<CGA_TIME_DATA_ENUM, BIG_TIME, true> {
  static constexpr char const* NAME = "TIMES_COMPARE_HELPER";
  template <class KEY>
  static bool read(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, KEY key, VALUE* value) {
    CGA_TIME_VALUE stored;
    if (!store.get_time_data(atom, key, &stored)) return false;
    *value = BIG_TIME(stored);
    return true;
  }
  static void write_text(std::string* text, ENUM, VALUE const& value) { *text = value.to_string(2); }
};
#undef COMPARE_KIND_READ

template <class KIND>
concept HAS_OWN_EQUALITY = requires(typename KIND::VALUE const& value) { KIND::equal(value, value); };

// Reads one parameter of one atom (by its symbol where the kind allows and the pair
// has one), compares two values and writes one as text.
template <class KIND>
class COMPARE_HELPER {
 public:
  using ENUM = typename KIND::ENUM;
  using VALUE = typename KIND::VALUE;
  static constexpr char const* NAME = KIND::NAME;

  COMPARE_HELPER() : m_cga_interface(current_store()) {}

  bool get_value(CDB_ATOM_NODE const* atom, ENUM_SYMBOL_PAIR<ENUM> const& pair, VALUE* value) const {
    KASSERT(atom);
    if constexpr (KIND::BY_SYMBOL) {
      if (!pair.get_symbol().is_null()) return KIND::read(*m_cga_interface, atom, pair.get_symbol(), value);
    }
    return KIND::read(*m_cga_interface, atom, pair.get_enum(), value);
  }
  void val_to_string(std::string* text, ENUM id, VALUE const& value) const {
    text->clear();
    KIND::write_text(text, id, value);
  }
  static bool equal(VALUE const& a, VALUE const& b) {
    if constexpr (HAS_OWN_EQUALITY<KIND>)
      return KIND::equal(a, b);
    else
      return a == b;
  }

 private:
  CGA_INTERFACE* m_cga_interface;
};

using BIT_VECTOR_COMPARE_HELPER = COMPARE_HELPER<BIT_VECTOR_KIND>;
using BOOL_COMPARE_HELPER = COMPARE_HELPER<BOOL_KIND>;
using ENUM_COMPARE_HELPER = COMPARE_HELPER<ENUM_KIND>;
using INT_COMPARE_HELPER = COMPARE_HELPER<INT_KIND>;
using LUTMASK_COMPARE_HELPER = COMPARE_HELPER<LUTMASK_KIND>;
using QWORD_COMPARE_HELPER = COMPARE_HELPER<QWORD_KIND>;
using UINT_COMPARE_HELPER = COMPARE_HELPER<UINT_KIND>;
using TIMES_COMPARE_HELPER = COMPARE_HELPER<TIMES_KIND>;

template <class HELPER>
using PARAM_LIST = std::vector<ENUM_SYMBOL_PAIR<typename HELPER::ENUM>>;

// The ids of the helper's kind that the atom gives a value for, ascending.
template <class HELPER>
PARAM_LIST<HELPER> readable_params(HELPER const& helper, CDB_ATOM_NODE const* atom) {
  using E = typename HELPER::ENUM;
  PARAM_LIST<HELPER> list;
  typename HELPER::VALUE scratch{};
  int const count = cga_kind_id_count(CGA_KIND_OF<E>);
  for (int number = 0; number < count; ++number) {
    E const id = static_cast<E>(number);
    ENUM_SYMBOL_PAIR<E> const pair(id, safe_use_cga_param_symbol(id));
    if (helper.get_value(atom, pair, &scratch)) list.push_back(pair);
  }
  return list;
}

MSG_I* attach_info(MSG_POST* error, CDB_ATOM_NODE const* atom, MSG_I* info) {
  CUT_MSGR::add_locations(info, atom);
  error->add_sub_msg(info);
  return info;
}

// Steps shared by both message builders once the error exists: atom 0's info once,
// then atom b's; an atom with an empty text gets none.
template <class MAKE_INFO>
bool add_difference_infos(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, char const* text_a, char const* text_b,
                          MSG_POST* error, MSG_I*& info_a, MAKE_INFO make_info) {
  if (!info_a && atom_a && has_text(text_a)) info_a = attach_info(error, atom_a, make_info(atom_a, text_a));
  if (!atom_b || !has_text(text_b)) return false;
  MSG_I* const info_b = attach_info(error, atom_b, make_info(atom_b, text_b));
  return info_a && info_b;
}

bool param_error_msg_shared(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, char const* param_name,
                            char const* value_a, char const* value_b, MSG_POST*& error, MSG_I*& info_a,
                            CUT_MSGR* msgr) {
  if (!msgr) return false;
  if (!error && param_name) error = MSG_CUT::E::COMPARE_ATOMS_PARAM_ERROR(param_name);
  if (!error) return false;
  return add_difference_infos(atom_a, atom_b, value_a, value_b, error, info_a,
                              [](CDB_ATOM_NODE const* atom, char const* value) {
                                return MSG_CUT::I::COMPARE_ATOMS_PARAM_INFO(atom->get_string_hpath(), value);
                              });
}

MSG_POST* port_error(char const* port_name, CUT_COMPARE_CHECK_TYPE check) {
  switch (check) {
    case CUT_COMPARE_CHECK_SAME_SOURCE:
      return MSG_CUT::E::COMPARE_ATOMS_PORT_SAME_SOURCE_ERROR(port_name);
    case CUT_COMPARE_CHECK_CONSISTENT_SOURCE:
      return MSG_CUT::E::COMPARE_ATOMS_PORT_CONSISTENT_SOURCE_ERROR(port_name);
    case CUT_COMPARE_CHECK_PARTITION_SOURCE:
      return MSG_CUT::E::COMPARE_ATOMS_PORT_KIC_SOURCE_ERROR(port_name);
    default:
      return nullptr;
  }
}

// The four states of an input term the port checks tell apart.
enum class TERM_STATE { MISSING, UNCONNECTED, TIED, DRIVEN };

// A connected term without a leaf driver counts as tied when it carries a constant and
// as unconnected otherwise (a boundary on its way is not driven).
TERM_STATE state_of(CDB_ATOM_ITERM const* iterm) {
  if (!iterm) return TERM_STATE::MISSING;
  if (!iterm->is_connected(true)) return TERM_STATE::UNCONNECTED;
  if (iterm->get_source_flatten_w_virtual()) return TERM_STATE::DRIVEN;
  return iterm->is_tied_to_constant() ? TERM_STATE::TIED : TERM_STATE::UNCONNECTED;
}

// The term that stands for a bit: where router-created wires drive it, the data a
// input of the last wire on the way. A wire without that input leaves the term it
// drives; a ring of wires ends where the walk meets a wire again.
CDB_ATOM_ITERM* through_router_created_wires(CDB_ATOM_ITERM* iterm) {
  std::unordered_set<CDB_ATOM_NODE const*> met;  // filled only once the walk passes a wire
  for (CDB_ATOM_OTERM* source = iterm ? iterm->get_source_flatten_w_virtual() : nullptr; source;
       source = iterm->get_source_flatten_w_virtual()) {
    CDB_ATOM_NODE const* wire = source->get_atom();
    if (!CUT_LCELL_UTIL::atom_is_router_created_wire(wire) || !met.insert(wire).second) break;
    CDB_ATOM_ITERM* const input = wire->get_input_term_by_type(DB_DATA_A, 0);
    if (!input) break;
    iterm = input;
  }
  return iterm;
}

// Whether an unconnected term's reading (the default of its atom's port) differs from
// the constant a tied term carries.
bool default_differs_from_tie(CDB_ATOM_ITERM const* unconnected, CDB_ATOM_ITERM const* tied) {
  bool const default_vcc = unconnected->get_atom()->port_defaults_to_vcc(unconnected->get_port_type());
  return default_vcc == tied->is_inverted();
}

// Whether two terms differ in connection state, tie constant or inversion; the caller
// compares their sources. A missing and an unconnected term read alike.
bool cut_compare_atoms_check_different_connection_helper(CDB_ATOM_ITERM* iterm_a, CDB_ATOM_ITERM* iterm_b) {
  TERM_STATE const a = state_of(iterm_a);
  TERM_STATE const b = state_of(iterm_b);
  bool const a_open = a == TERM_STATE::MISSING || a == TERM_STATE::UNCONNECTED;
  bool const b_open = b == TERM_STATE::MISSING || b == TERM_STATE::UNCONNECTED;
  if (a_open && b_open) return false;
  if (b == TERM_STATE::UNCONNECTED && a == TERM_STATE::TIED) return default_differs_from_tie(iterm_b, iterm_a);
  if (a == TERM_STATE::UNCONNECTED && b == TERM_STATE::TIED) return default_differs_from_tie(iterm_a, iterm_b);
  if (a_open || b_open) return true;
  return (a == TERM_STATE::TIED) != (b == TERM_STATE::TIED) || iterm_a->is_inverted() != iterm_b->is_inverted();
}

// Whether bit b differs from bit a under the check, given their terms and sources.
bool sources_differ(CUT_COMPARE_ATOMS const& compare, CUT_COMPARE_CHECK_TYPE check, CDB_ATOM_ITERM* iterm_a,
                    CDB_ATOM_OTERM const* source_a, CDB_ATOM_ITERM* iterm_b, CDB_ATOM_OTERM const* source_b) {
  switch (check) {
    case CUT_COMPARE_CHECK_SAME_SOURCE:
      return source_a != source_b || cut_compare_atoms_check_different_connection_helper(iterm_a, iterm_b);
    case CUT_COMPARE_CHECK_CONSISTENT_SOURCE:
      if (!source_a != !source_b) return true;
      if (source_a && source_a->get_atom()->get_atom_type() != source_b->get_atom()->get_atom_type()) return true;
      return cut_compare_atoms_check_different_connection_helper(iterm_a, iterm_b);
    case CUT_COMPARE_CHECK_PARTITION_SOURCE:
      return !compare.are_kic_sources_equivalent(iterm_a, iterm_b);
    default:
      return false;
  }
}

// The note that the partition name of the boundary messages is not looked up, written
// once per flag and process at debug level 2; the flag is spent also when that level
// is off.
void write_partition_name_banner_once(std::atomic<bool>& written,
                                      std::source_location const where = std::source_location::current()) {
  if (written.exchange(true) || !msg_vdebug_is_enabled(2)) return;
  msg_vdebug_impl(2, "%s", "****** HACK WARNING ******");
  msg_vdebug_impl(2, "%s",
                  BREVANT::fmt_format_checked("\t{}({}) contains a hack by {} and is tracked by case {}",
                                              where.file_name(), where.line(), "the CUT maintainers", 248764)
                      .c_str());
  msg_vdebug_impl(2, "%s",
                  BREVANT::fmt_format_checked("\tDescription: {}.", "get partition name from KHD or netlist").c_str());
  msg_vdebug_impl(2, "%s", "**** END HACK WARNING ****");
}

// A kind the comparison reads by id only, with every value's text made at once.
template <class E, class VALUE>
struct BY_ID_KIND {
  char const* comparator;
  char const* missing_text;  // the internal error of another atom without the parameter
  bool (CGA_INTERFACE::*read)(CDB_ATOM_NODE const*, E, VALUE*) const;
  std::string (*text)(VALUE const&);
};

std::string string_text(std::string const& value) { return value; }
std::string hdbid_text(unsigned const& value) { return BREVANT::fmt_sprintf("%d", value); }
std::string pointer_text(std::uint64_t const& value) { return std::to_string(value); }

BY_ID_KIND<CGA_STRING_DATA_ENUM, std::string> const l_string_kind{
    "are_strings_equivalent: %s",
    "((cga_current_interface()->get_string_data(atom_b, data_enum, &value_b_string)) && "
    "(is_valid_for_compare(atom_b->get_atom_type(), data_enum)))",
    &CGA_INTERFACE::get_string_data, &string_text};
BY_ID_KIND<CGA_HDBID_DATA_ENUM, unsigned> const l_hdbid_kind{
    "are_hdbids_equivalent: %s",
    "((cga_current_interface()->get_hdbid_data(atom_b, data_enum, &value_b)) && "
    "(is_valid_for_compare(atom_b->get_atom_type(), data_enum)))",
    &CGA_INTERFACE::get_hdbid_data, &hdbid_text};
BY_ID_KIND<CGA_POINTER_DATA_ENUM, std::uint64_t> const l_pointer_kind{
    "are_pointers_equivalent: %s",
    "((cga_current_interface()->get_pointer_data(atom_b, data_enum, &value_b)) && "
    "(is_valid_for_compare(atom_b->get_atom_type(), data_enum)))",
    &CGA_INTERFACE::get_pointer_data, &pointer_text};

// The comparison of a by-id kind: every id, no list; another atom must have each
// parameter atom 0 compares.
template <class E, class VALUE>
bool compare_by_id(CUT_COMPARE_ATOMS const& compare, bool debug, ATOMS& atoms, CUT_MSGR* msgr,
                   BY_ID_KIND<E, VALUE> const& kind) {
  if (atoms.empty()) KINTERNAL_ERROR("!atom_node_vec.empty()");
  CGA_INTERFACE const& store = *current_store();
  CDB_ATOM_NODE* const atom_a = atoms[0];
  bool result = true;
  int const count = cga_kind_id_count(CGA_KIND_OF<E>);
  for (int number = 0; number < count; ++number) {
    E const data_enum = static_cast<E>(number);
    VALUE value_a{};
    if (!(store.*kind.read)(atom_a, data_enum, &value_a)) continue;
    if (!compare.is_valid_for_compare(atom_a->get_atom_type(), data_enum)) continue;
    std::string const text_a = kind.text(value_a);
    if (debug) {
      write_debug_line(kind.comparator, debug_name(data_enum));
      write_debug_line("     %s = %s", atom_a->get_string_hpath().c_str(), text_a.c_str());
    }
    MSG_POST* error = nullptr;
    MSG_I* info_a = nullptr;
    for (std::size_t b = 1; b < atoms.size(); ++b) {
      CDB_ATOM_NODE* const atom_b = atoms[b];
      VALUE value_b{};
      if (!((store.*kind.read)(atom_b, data_enum, &value_b) &&
            compare.is_valid_for_compare(atom_b->get_atom_type(), data_enum)))
        KINTERNAL_ERROR(kind.missing_text);
      std::string const text_b = kind.text(value_b);
      if (debug) write_debug_line("     %s = %s", atom_b->get_string_hpath().c_str(), text_b.c_str());
      if (value_a == value_b) continue;
      if (!msgr) return false;
      compare.param_error_msg(atom_a, atom_b, user_name(data_enum), text_a.c_str(), text_b.c_str(), error, info_a,
                              msgr);
      result = false;
    }
    if (msgr && error) msgr->add(error);
  }
  return result;
}

}  // namespace

CUT_COMPARE_ATOMS::CUT_COMPARE_ATOMS(char const* debug_msg_key, char const* output_csv_key, char const* profiler_key,
                                     char const* profiler_group, char const* profiler_name, char const* assert_key)
    : m_debug_msg(false),
      m_enable_output_csv(false),
      m_enable_profiler(false),
      m_assert_valid_atoms(false),
      m_true_string("true"),
      m_false_string("false"),
      m_not_connected_string("not connected"),
      m_gnd_string("gnd"),
      m_vcc_string("vcc"),
      m_profiler_group(""),
      m_profiler_name(""),
      m_atom_mod_manager(nullptr) {
  if (debug_msg_key) m_debug_msg = cfg_is_on(debug_msg_key);
  if (output_csv_key) m_enable_output_csv = cfg_is_on(output_csv_key);
  if (profiler_key) {
    m_enable_profiler = cfg_is_on(profiler_key);
    m_profiler_group = profiler_group ? profiler_group : "CUT";
    m_profiler_name = profiler_name ? profiler_name : "CUT_COMPARE_ATOMS::are_atoms_equivalent()";
  }
  if (assert_key) m_assert_valid_atoms = cfg_is_on(assert_key);
  m_atom_mod_manager = CUT_UTIL::get_atom_mod_manager();
}

CUT_COMPARE_ATOMS::~CUT_COMPARE_ATOMS() = default;

#define CUT_COMPARE_FILTER(KIND) \
  bool CUT_COMPARE_ATOMS::is_valid_for_compare(CDB_ATOM_TYPE, CGA_##KIND##_DATA_ENUM) const { return true; }
CUT_COMPARE_FILTER_KINDS(CUT_COMPARE_FILTER)
#undef CUT_COMPARE_FILTER

bool CUT_COMPARE_ATOMS::is_valid_for_compare(CDB_ATOM_TYPE, DB_INPUT_PORT_TYPE, unsigned short,
                                             CUT_COMPARE_CHECK_TYPE) const {
  return true;
}

bool CUT_COMPARE_ATOMS::are_atoms_equivalent_custom(ATOMS&, CUT_MSGR*) const { return true; }

bool CUT_COMPARE_ATOMS::are_atoms_valid(ATOMS& atoms) const {
  bool const result = std::find(atoms.begin(), atoms.end(), nullptr) == atoms.end();
  if (!m_assert_valid_atoms) return result;
  KASSERT(result);
  if (atoms.size() <= 1) KINTERNAL_ERROR("atom_node_vec.size() > 1");
  return true;
}

bool CUT_COMPARE_ATOMS::are_atoms_equivalent(ATOMS& atoms, CUT_COMPARE_CHECK_TYPE check, CUT_MSGR* msgr) const {
  bool const valid = are_atoms_valid(atoms);
  KTL_PROFILER const profiler(m_profiler_group, m_profiler_name, static_cast<int>(0xFFFFFFFFu), m_enable_profiler);
  if (msgr) msgr->m_use_queue = true;
  if (!valid) return false;
  if (atoms.size() < 2) return true;
  if (check < CUT_COMPARE_CHECK_ALL || check > CUT_COMPARE_CHECK_CUSTOM) KINTERNAL_ERROR("Invalid CUT_COMPARE_CHECK_TYPE");

  bool result = true;
  // Runs the stage when the check selects it; false when the call ends here.
  auto const run = [&](CUT_COMPARE_CHECK_TYPE stage, auto compare) {
    if (check == CUT_COMPARE_CHECK_ALL || check == stage) result = compare() && result;
    return result || msgr;
  };
  auto const ports = [&](CUT_COMPARE_CHECK_TYPE stage) {
    return run(stage, [&] { return are_ports_equivalent(atoms, stage, msgr); });
  };
  if (!run(CUT_COMPARE_CHECK_PARAMETERS, [&] { return are_params_equivalent(atoms, check, msgr); })) return false;
  if (!ports(CUT_COMPARE_CHECK_SAME_SOURCE) || !ports(CUT_COMPARE_CHECK_CONSISTENT_SOURCE) ||
      !ports(CUT_COMPARE_CHECK_PARTITION_SOURCE))
    return false;
  if (check == CUT_COMPARE_CHECK_PARTITION_SOURCE) return result;
  if (!run(CUT_COMPARE_CHECK_PARTITION_BOUNDARY, [&] { return are_kic_boundries_equivalent(atoms, msgr); }))
    return false;
  run(CUT_COMPARE_CHECK_CUSTOM, [&] {
    bool const custom = are_atoms_equivalent_custom(atoms, msgr);
    if (m_debug_msg) write_debug_line("are_atoms_equivalent_custom: %s", custom ? m_true_string : m_false_string);
    return custom;
  });
  return result;
}

bool CUT_COMPARE_ATOMS::are_params_equivalent(ATOMS& atoms, CUT_COMPARE_CHECK_TYPE, CUT_MSGR* msgr) const {
  using COMPARATOR = bool (CUT_COMPARE_ATOMS::*)(ATOMS&, CUT_MSGR*) const;
  static constexpr COMPARATOR comparators[] = {
#define CUT_COMPARE_COMPARATOR(kinds) &CUT_COMPARE_ATOMS::are_##kinds##_equivalent,
      CUT_COMPARE_PARAM_COMPARATORS(CUT_COMPARE_COMPARATOR)
#undef CUT_COMPARE_COMPARATOR
  };
  bool result = true;
  for (COMPARATOR const comparator : comparators) {
    result = (this->*comparator)(atoms, msgr) && result;
    if (!result && !msgr) return false;
  }
  return result;
}

bool CUT_COMPARE_ATOMS::are_ports_equivalent(ATOMS& atoms, CUT_COMPARE_CHECK_TYPE check, CUT_MSGR* msgr) const {
  CDB_ATOM_NODE* const atom_a = atoms[0];
  CDB_ATOM_TYPE const type = atom_a->get_atom_type();
  bool result = true;
  std::string text_a;
  std::string text_b;
  cut_compare_atoms_port_bits::for_each_input_bit(atom_a, [&](DB_INPUT_PORT_TYPE port, unsigned short bit, int width) {
    if (!is_valid_for_compare(type, port, bit, check)) return;
    std::string const name = cut_compare_atoms_port_bits::port_text(port, width, bit);
    if (m_debug_msg) write_debug_line("are_ports_equivalent: %s", name.c_str());
    CDB_ATOM_ITERM* const iterm_a = through_router_created_wires(atom_a->get_input_term_by_type(port, bit));
    CDB_ATOM_OTERM const* const source_a = find_iterm_source_and_string(&text_a, iterm_a);
    if (m_debug_msg) write_debug_line("     %s = %s", atom_a->get_string_hpath().c_str(), text_a.c_str());
    MSG_POST* error = nullptr;
    MSG_I* info_a = nullptr;
    for (std::size_t b = 1; b < atoms.size() && (result || msgr); ++b) {
      CDB_ATOM_NODE* const atom_b = atoms[b];
      CDB_ATOM_ITERM* const iterm_b = through_router_created_wires(atom_b->get_input_term_by_type(port, bit));
      CDB_ATOM_OTERM const* const source_b = find_iterm_source_and_string(&text_b, iterm_b);
      if (m_debug_msg) write_debug_line("     %s = %s", atom_b->get_string_hpath().c_str(), text_b.c_str());
      if (!sources_differ(*this, check, iterm_a, source_a, iterm_b, source_b)) continue;
      port_error_msg(atom_a, atom_b, name.c_str(), text_a.c_str(), text_b.c_str(), check, error, info_a, msgr);
      result = false;
    }
    if (msgr && error) msgr->add(error);
  });
  return result;
}

CDB_ATOM_OTERM* CUT_COMPARE_ATOMS::find_iterm_source_and_string(std::string* text, CDB_ATOM_ITERM const* iterm) const {
  switch (state_of(iterm)) {
    case TERM_STATE::MISSING:
    case TERM_STATE::UNCONNECTED:
      *text = m_not_connected_string;
      return nullptr;
    case TERM_STATE::TIED:
      *text = iterm->is_inverted() ? m_gnd_string : m_vcc_string;
      return nullptr;
    case TERM_STATE::DRIVEN:
      break;
  }
  CDB_ATOM_OTERM* const source = iterm->get_source_flatten_w_virtual();
  *text = source->get_string_hpath();
  return source;
}

bool CUT_COMPARE_ATOMS::are_kic_sources_equivalent(CDB_ATOM_ITERM*, CDB_ATOM_ITERM*) const { return true; }

bool CUT_COMPARE_ATOMS::are_kic_boundries_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {
  if (atoms.empty()) KINTERNAL_ERROR("!atom_node_vec.empty()");
  CDB_ATOM_NODE* const atom_a = atoms[0];
  if (m_debug_msg) {
    write_debug_line("are_kic_boundries_equivalent");
    write_debug_line("     %s", atom_a->get_string_hpath().c_str());
  }
  bool result = true;
  MSG_POST* error = nullptr;
  MSG_I* info_a = nullptr;
  for (std::size_t b = 0; b < atoms.size() && (result || msgr); ++b) {
    if (m_debug_msg) write_debug_line("     %s", atoms[b]->get_string_hpath().c_str());
    if (!m_atom_mod_manager || m_atom_mod_manager->are_partition_assignments_consistent(atoms, false)) continue;
    khd_boundry_error_msg(atom_a, atoms[b], error, info_a, msgr);
    result = false;
  }
  if (msgr && error) msgr->add(error);
  return result;
}

bool CUT_COMPARE_ATOMS::param_error_msg(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, char const* param_name,
                                        char const* value_a, char const* value_b, MSG_POST*& error, MSG_I*& info_a,
                                        CUT_MSGR* msgr) const {
  return param_error_msg_shared(atom_a, atom_b, param_name, value_a, value_b, error, info_a, msgr);
}

bool CUT_COMPARE_ATOMS::port_error_msg(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, char const* port_name,
                                       char const* source_a, char const* source_b, CUT_COMPARE_CHECK_TYPE check,
                                       MSG_POST*& error, MSG_I*& info_a, CUT_MSGR* msgr) const {
  if (!msgr) return false;
  if (!error && port_name) error = port_error(port_name, check);
  if (!error) return false;
  bool const partition = check == CUT_COMPARE_CHECK_PARTITION_SOURCE;
  return add_difference_infos(atom_a, atom_b, source_a, source_b, error, info_a,
                              [partition](CDB_ATOM_NODE const* atom, char const* source) {
                                // The partition-source error carries no info lines.
                                if (partition) KINTERNAL_ERROR("DEAD_CODE");
                                return MSG_CUT::I::COMPARE_ATOMS_PORT_SOURCE_INFO(atom->get_string_hpath(), source);
                              });
}

bool CUT_COMPARE_ATOMS::khd_boundry_error_msg(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, MSG_POST*& error,
                                              MSG_I*& info_a, CUT_MSGR* msgr) const {
  static std::atomic<bool> s_reference_banner_written{false};
  static std::atomic<bool> s_compared_banner_written{false};
  if (!msgr) return false;
  if (!error) error = MSG_CUT::E::COMPARE_KIC_BOUNDRY_PARTITION_ERROR();
  auto const partition_info = [](CDB_ATOM_NODE const* atom) {
    return MSG_CUT::I::COMPARE_KIC_BOUNDRY_PARTITION_INFO(atom->get_string_hpath(), "");
  };
  if (!info_a && atom_a && !atom_a->get_string_hpath().empty()) {
    write_partition_name_banner_once(s_reference_banner_written);
    info_a = attach_info(error, atom_a, partition_info(atom_a));
  }
  if (!atom_b || atom_b->get_string_hpath().empty()) return false;
  write_partition_name_banner_once(s_compared_banner_written);
  MSG_I* const info_b = attach_info(error, atom_b, partition_info(atom_b));
  return info_a && info_b;
}

template <class HELPER>
bool CUT_COMPARE_ATOMS::are_params_equivalent_t(ATOMS& atoms, CUT_MSGR* msgr, HELPER* helper) const {
  using LIST = PARAM_LIST<HELPER>;
  if (atoms.empty()) KINTERNAL_ERROR("!atom_node_vec.empty()");
  CDB_ATOM_TYPE const type = atoms[0]->get_atom_type();
  LIST const* valid_enums = nullptr;
  {
    // The list of a type is built once, by the first comparison that asks for it;
    // the lock is held until it is stored, so no thread sees an entry without it.
    std::lock_guard const lock(s_param_enum_cache_mtx);
    static KTL_HASH_LITE<CDB_ATOM_TYPE, LIST*> s_atom_type_to_valid_data_enums(60);
    static std::deque<LIST> s_lists;
    auto const [entry, inserted] = s_atom_type_to_valid_data_enums.try_emplace(type, nullptr);
    if (inserted) entry->second = &s_lists.emplace_back(readable_params(*helper, atoms[0]));
    valid_enums = entry->second;
  }
  KASSERT(valid_enums != nullptr);
  return are_params_equivalent_in_enum_range_t<HELPER, LIST>(atoms, msgr, helper, *valid_enums);
}

template <class HELPER, class LIST>
bool CUT_COMPARE_ATOMS::are_params_equivalent_in_enum_range_t(ATOMS& atoms, CUT_MSGR* msgr, HELPER* helper,
                                                               LIST const& list) const {
  CDB_ATOM_NODE* const atom_a = atoms[0];
  CDB_ATOM_TYPE const type = atom_a->get_atom_type();
  bool result = true;
  std::string text_a;
  std::string text_b;
  typename HELPER::VALUE value_a{};
  typename HELPER::VALUE value_b{};
  for (auto const& entry : list) {
    MSG_POST* error = nullptr;
    auto const id = entry.get_enum();
    if (!helper->get_value(atom_a, entry, &value_a)) continue;
    if (!is_valid_for_compare(type, id)) continue;
    text_a.clear();
    if (m_debug_msg) {
      write_debug_line("%s: %s", HELPER::NAME, debug_name(id));
      helper->val_to_string(&text_a, id, value_a);
      write_debug_line("       %s = %s", atom_a->get_string_hpath().c_str(), text_a.c_str());
    }
    MSG_I* info_a = nullptr;
    for (std::size_t b = 1; b < atoms.size(); ++b) {
      CDB_ATOM_NODE* const atom_b = atoms[b];
      text_b.clear();
      if (!helper->get_value(atom_b, entry, &value_b)) KINTERNAL_ERROR("helper->get_value( atom_b, entry, &value_b)");
      if (m_debug_msg) {
        helper->val_to_string(&text_b, id, value_b);
        write_debug_line("       %s = %s", atom_b->get_string_hpath().c_str(), text_b.c_str());
      }
      if (HELPER::equal(value_a, value_b)) continue;
      if (m_debug_msg || msgr) {
        if (text_a.empty()) helper->val_to_string(&text_a, id, value_a);
        if (text_b.empty()) helper->val_to_string(&text_b, id, value_b);
      }
      if (m_debug_msg)
        write_debug_line("DIFFERENCE FOUND a=%d b=%d %s, av=%s bv=%s", atom_a->get_id(), atom_b->get_id(),
                         user_name(id), text_a.c_str(), text_b.c_str());
      if (!msgr) return false;
      param_error_msg(atom_a, atom_b, user_name(id), text_a.c_str(), text_b.c_str(), error, info_a, msgr);
      result = false;
    }
    if (msgr && error) msgr->add(error);
  }
  return result;
}

// The helper kinds.
#define CUT_COMPARE_BY_HELPER(kinds, HELPER)                                            \
  bool CUT_COMPARE_ATOMS::are_##kinds##_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const { \
    HELPER helper;                                                                      \
    return are_params_equivalent_t(atoms, msgr, &helper);                               \
  }
CUT_COMPARE_BY_HELPER(bitvecs, BIT_VECTOR_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(bools, BOOL_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(enums, ENUM_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(ints, INT_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(lutmasks, LUTMASK_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(qwords, QWORD_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(uints, UINT_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(times, TIMES_COMPARE_HELPER)
#undef CUT_COMPARE_BY_HELPER

bool CUT_COMPARE_ATOMS::are_strings_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {
  return compare_by_id(*this, m_debug_msg, atoms, msgr, l_string_kind);
}
bool CUT_COMPARE_ATOMS::are_hdbids_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {
  return compare_by_id(*this, m_debug_msg, atoms, msgr, l_hdbid_kind);
}
bool CUT_COMPARE_ATOMS::are_pointers_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {
  return compare_by_id(*this, m_debug_msg, atoms, msgr, l_pointer_kind);
}

// The flag, vector, two-dimensional and object kinds are not compared yet: they find
// no difference.
#define CUT_COMPARE_NOT_YET(kinds) \
  bool CUT_COMPARE_ATOMS::are_##kinds##_equivalent(ATOMS&, CUT_MSGR*) const { return true; }
CUT_COMPARE_NOT_YET(enum_vecs)
CUT_COMPARE_NOT_YET(flags)
CUT_COMPARE_NOT_YET(flag_vecs)
CUT_COMPARE_NOT_YET(int_2ds)
CUT_COMPARE_NOT_YET(int_vecs)
CUT_COMPARE_NOT_YET(iterm_vecs)
CUT_COMPARE_NOT_YET(objects)
CUT_COMPARE_NOT_YET(object_vecs)
CUT_COMPARE_NOT_YET(objptrs)
CUT_COMPARE_NOT_YET(objptr_2ds)
CUT_COMPARE_NOT_YET(objptr_vecs)
CUT_COMPARE_NOT_YET(oterm_vecs)
CUT_COMPARE_NOT_YET(string_vecs)
CUT_COMPARE_NOT_YET(uint_vecs)
#undef CUT_COMPARE_NOT_YET

// The comparison debug table.

namespace {

// The name as a plain file name in the project directory, its leading separators
// dropped; empty when it is none.
std::string project_file_path(char const* filename) {
  std::string_view name = filename;
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (!fio_is_plain_file_name(name)) return {};
  return FIO_PATH(FIO_PATH::join(gen_get_project_dir_path(), std::string(name))).fullpath();
}

// Writes the parameter rows of one kind: every id the prototype atom has, asked with
// `has(id)`.
template <class E, class HAS>
bool write_param_rows(CUT_COMPARE_ATOMS const& compare, std::ofstream& fout, CUT_DEBUG_CSV_INFO row,
                      CDB_ATOM_TYPE type, char const* true_text, char const* false_text, HAS has) {
  bool result = true;
  row.kind = "parameter";
  int const count = cga_kind_id_count(CGA_KIND_OF<E>);
  for (int number = 0; number < count; ++number) {
    E const id = static_cast<E>(number);
    if (!has(id)) continue;
    row.item_user_name = user_name(id);
    row.item_debug_name = debug_name(id);
    row.valid_for_compare = compare.is_valid_for_compare(type, id) ? true_text : false_text;
    result = compare.debug_output_csv_row(fout, row) && result;
  }
  return result;
}

// Writes three rows per input bit of the prototype atom, one per port check.
bool write_port_rows(CUT_COMPARE_ATOMS const& compare, std::ofstream& fout, CUT_DEBUG_CSV_INFO row,
                     CDB_ATOM_NODE const* prototype, char const* true_text, char const* false_text) {
  static constexpr std::pair<CUT_COMPARE_CHECK_TYPE, char const*> checks[] = {
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, "consistent source"},
      {CUT_COMPARE_CHECK_SAME_SOURCE, "same source"},
      {CUT_COMPARE_CHECK_PARTITION_SOURCE, "KIC source"},
  };
  CDB_ATOM_TYPE const type = prototype->get_atom_type();
  bool result = true;
  cut_compare_atoms_port_bits::for_each_input_bit(prototype, [&](DB_INPUT_PORT_TYPE port, unsigned short bit, int width) {
    std::string const name = cut_compare_atoms_port_bits::port_text(port, width, bit);
    row.item_user_name = name.c_str();
    row.item_debug_name = name.c_str();
    for (auto const& [check, kind] : checks) {
      row.kind = kind;
      row.valid_for_compare = compare.is_valid_for_compare(type, port, bit, check) ? true_text : false_text;
      result = compare.debug_output_csv_row(fout, row) && result;
    }
  });
  return result;
}

}  // namespace

bool CUT_COMPARE_ATOMS::debug_output_csv_row(std::ofstream& fout, CUT_DEBUG_CSV_INFO& info) const {
  if (!fout.is_open()) KINTERNAL_ERROR("fout.is_open()");
  char const* const cells[] = {info.atom_type_user_name, info.atom_type_debug_name, info.kind,
                               info.item_user_name,      info.item_debug_name,      info.valid_for_compare};
  bool complete = true;
  for (std::size_t column = 0; column < std::size(cells); ++column) {
    if (cells[column])
      fout << cells[column];
    else
      complete = false;
    fout << (column + 1 < std::size(cells) ? "," : "\n");
  }
  return complete;
}

bool CUT_COMPARE_ATOMS::debug_output_csv(CDB_ATOM_TYPE atom_type, char const* filename) const {
  if (!filename) KINTERNAL_ERROR("filename != NULL");
  if (!((atom_type >= 0) && (atom_type < dsym_get_max_cdb_atom_type())))
    KINTERNAL_ERROR("(atom_type >= 0) && (atom_type < dsym_get_max_cdb_atom_type())");
  if (!m_enable_output_csv) return false;
  std::string const path = project_file_path(filename);
  if (path.empty()) return false;
  std::ofstream fout(path, std::ios::out | std::ios::trunc);
  if (!fout.is_open()) return true;
  CUT_DEBUG_CSV_INFO header{"atom type (user name)",
                            "atom type (debug name)",
                            "parameter/same source/consistent source",
                            "parameter or port type (user name)",
                            "parameter or port type (debug name)",
                            "is valid for compare (true/false)"};
  bool result = debug_output_csv_row(fout, header);
  CGA_INTERFACE& store = *current_store();
  CDB_ATOM_NODE* const prototype = store.create_cdb_atom_node(atom_type);
  if (!prototype) return result;
  CUT_DEBUG_CSV_INFO row;
  row.atom_type_user_name = m_translator.get_user_string_name(atom_type);
  row.atom_type_debug_name = m_translator.get_debug_string_name(atom_type);
  auto const params = [&](auto kind_id, auto has) {
    using E = decltype(kind_id);
    result = write_param_rows<E>(*this, fout, row, atom_type, m_true_string, m_false_string, has) && result;
  };
  // A kind has the parameter when its value (or, for the vector kinds, its size) reads.
#define CSV_BY_VALUE(KIND, name, VALUE)                                 \
  params(CGA_##KIND##_DATA_ENUM{}, [&](CGA_##KIND##_DATA_ENUM id) {     \
    VALUE value{};                                                      \
    return store.get_##name##_data(prototype, id, &value);              \
  });
#define CSV_BY_SIZE(KIND, name)                                     \
  params(CGA_##KIND##_DATA_ENUM{}, [&](CGA_##KIND##_DATA_ENUM id) { \
    int size = 0;                                                   \
    return store.size_of_##name(prototype, id, &size);              \
  });
  CSV_BY_VALUE(BITVEC, bitvec, KTL_BOOL_VECTOR)
  CSV_BY_VALUE(BOOL, bool, bool)
  CSV_BY_VALUE(ENUM, enum, KTL_ENUM_BASE)
  CSV_BY_SIZE(ENUM_VEC, enum_vec)
  CSV_BY_VALUE(FLAG, flag, KTL_BOOL_VECTOR)
  CSV_BY_SIZE(FLAG_VEC, flag_vec)
  CSV_BY_VALUE(HDBID, hdbid, unsigned)
  CSV_BY_VALUE(INT, int, int)
  CSV_BY_SIZE(INT_2D, int_2d)
  CSV_BY_SIZE(INT_VEC, int_vec)
  CSV_BY_SIZE(ITERM_VEC, iterm_vec)
  CSV_BY_VALUE(LUTMASK, lutmask, CDB_LUTMASK)
  params(CGA_OBJECT_DATA_ENUM{}, [&](CGA_OBJECT_DATA_ENUM id) {
    int object_type = 0;
    return store.get_object_type(prototype, id, &object_type);
  });
  CSV_BY_SIZE(OBJECT_VEC, object_vec)
  CSV_BY_VALUE(OBJPTR, objptr, CGA_OBJECT*)
  CSV_BY_SIZE(OBJPTR_2D, objptr_2d)
  CSV_BY_SIZE(OBJPTR_VEC, objptr_vec)
  CSV_BY_SIZE(OTERM_VEC, oterm_vec)
  CSV_BY_VALUE(POINTER, pointer, std::uint64_t)
  CSV_BY_VALUE(QWORD, qword, std::uint64_t)
  CSV_BY_VALUE(STRING, string, std::string)
  CSV_BY_SIZE(STRING_VEC, string_vec)
  CSV_BY_VALUE(UINT, uint, unsigned)
  CSV_BY_SIZE(UINT_VEC, uint_vec)
  CSV_BY_VALUE(TIME, time, CGA_TIME_VALUE)
#undef CSV_BY_SIZE
#undef CSV_BY_VALUE
  result = write_port_rows(*this, fout, row, prototype, m_true_string, m_false_string) && result;
  CDB_ATOM_FACTORY::destroy_node(prototype);
  fout.close();
  return result;
}
