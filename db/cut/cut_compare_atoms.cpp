/*
 * Compares the atoms of a list with its first atom, in stages: parameters kind by kind, input bits
 * under three source checks, partition assignments, then a custom hook. The parameter and port
 * stages take what the first atom carries, ask the is_valid_for_compare filters whether it counts
 * and read the same item from the others. Without a message collector a difference ends the
 * comparison; with one it goes on, gathering the infos of an item under one error that is queued
 * after the last atom. Helper kinds share id lists cached per atom type under a mutex. A separate
 * path tabulates the filters' answers for a prototype atom.
 */
#include "cut_compare_atoms_sys.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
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
#include "gen/gen_debug_file.h"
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
// The comma expression runs cdb_snaw_init_using_ddm() during static initialization; the 0 is there
// just to give the constant a value.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using ATOMS = std::vector<CDB_ATOM_NODE*>;

// Guards the per-atom-type parameter lists of every helper kind.
std::mutex s_param_enum_cache_mtx;

// Formats first and hands the result over through "%s", so a percent sign that came in with a path
// or a value is not read as a conversion a second time. The formatting is done whatever the debug
// level is, which is why callers test their debug flag before calling.
template <class... ARGS>
void write_debug_line(char const* format, ARGS const&... args) {
  msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf(format, args...).c_str());
}

// An id without a name gives an empty string and not null, so the result can go straight into a
// "%s" or a table cell. user_name below follows the same rule.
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

// Gives the store that is current at the time of the call. COMPARE_HELPER keeps the pointer, so a
// helper must not be used after that store is gone; the comparators make a new helper for each
// call.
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

// A template over KEY because COMPARE_HELPER passes either a parameter id or a name symbol;
// overload resolution on the store's getter then picks the read that fits. False means that the
// atom does not give the parameter.
#define COMPARE_KIND_READ(name)                                                                      \
  template <class KEY>                                                                               \
  static bool read(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, KEY key, VALUE* value) {   \
    return store.get_##name##_data(atom, key, value);                                                \
  }

// Appends without clearing and leaves a space after each flag, so the flags 1, 0 give "true false
// ". The caller starts with an empty text.
void append_bits(std::string* text, KTL_BOOL_VECTOR const& bits) {
  for (unsigned i = 0; i < bits.size(); ++i) *text += bits[i] ? "true " : "false ";
}

struct BIT_VECTOR_KIND : KIND_TRAITS<CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR, true> {
  static constexpr char const* NAME = "BIT_VECTOR_COMPARE_HELPER";
  COMPARE_KIND_READ(bitvec)
  static void write_text(std::string* text, ENUM, VALUE const& value) { append_bits(text, value); }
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
  // Compares the integer values behind the enumeration wrapper. Having this function is what makes
  // HAS_OWN_EQUALITY hold for the kind, so COMPARE_HELPER calls it in place of the value type's
  // ==.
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
    // The store gives times as CGA_TIME_VALUE. Converting them here lets the comparison and the
    // text both work on BIG_TIME, and the caller's value stays untouched when the read fails.
    CGA_TIME_VALUE stored;
    if (!store.get_time_data(atom, key, &stored)) return false;
    *value = BIG_TIME(stored);
    return true;
  }
  static void write_text(std::string* text, ENUM, VALUE const& value) { *text = value.to_string(2); }
};

// A vector kind's read: the element count (false when the atom lacks the parameter),
// then every element, each of which the store must give.
#define COMPARE_VECTOR_READ(name, element_error)                                                 \
  template <class KEY>                                                                            \
  static bool read(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, KEY id, VALUE* value) { \
    int count = 0;                                                                                \
    if (!store.size_of_##name(atom, id, &count)) return false;                                   \
    value->resize(std::max(count, 0));                                                            \
    for (int i = 0; i < count; ++i)                                                               \
      if (!store.get_##name##_data(atom, id, i, &(*value)[i])) KINTERNAL_ERROR(element_error);    \
    return true;                                                                                  \
  }

// The macro's read first sizes the caller's vector to the element count, so a vector reused from
// an earlier id keeps no leftover elements. A negative count is treated as zero and no element is
// read. Without a name symbol in play, the kind is read by id.
struct UINT_VECTOR_KIND : KIND_TRAITS<CGA_UINT_VEC_DATA_ENUM, std::vector<unsigned>, false> {
  static constexpr char const* NAME = "UINT_VECTOR_COMPARE_HELPER";
  COMPARE_VECTOR_READ(uint_vec, "m_cga_interface->get_uint_vec_data( atom, data_enum.get_enum(), i, &(*uint_vector)[i] )")
  static void write_text(std::string* text, ENUM, VALUE const& value) {
    for (unsigned element : value) *text += BREVANT::fmt_sprintf(" %u", element);
  }
};

struct STRING_VECTOR_KIND : KIND_TRAITS<CGA_STRING_VEC_DATA_ENUM, std::vector<std::string>, false> {
  static constexpr char const* NAME = "STRING_VECTOR_COMPARE_HELPER";
  COMPARE_VECTOR_READ(string_vec,
                      "m_cga_interface->get_string_vec_data( atom, data_enum.get_enum(), i, &(*str_vector)[i] )")
  static void write_text(std::string* text, ENUM, VALUE const& value) {
    for (std::string const& element : value) (*text += ' ') += element;
  }
};

struct FLAG_VECTOR_KIND : KIND_TRAITS<CGA_FLAG_VEC_DATA_ENUM, std::vector<KTL_BOOL_VECTOR>, false> {
  static constexpr char const* NAME = "FLAG_VECTOR_COMPARE_HELPER";
  COMPARE_VECTOR_READ(flag_vec,
                      "m_cga_interface->get_flag_vec_data( atom, data_enum.get_enum(), i, &(*flag_vector)[i] )")
  static void write_text(std::string* text, ENUM, VALUE const& value) {
    // A set starts on its own line, so an empty set still shows up as an empty line: the sets {1}
    // and {0, 1} give "\ntrue \nfalse true ".
    for (KTL_BOOL_VECTOR const& flags : value) {
      *text += '\n';
      append_bits(text, flags);
    }
  }
};
#undef COMPARE_VECTOR_READ

// Rows of integers, each row of its own length.
struct INT_2D_KIND : KIND_TRAITS<CGA_INT_2D_DATA_ENUM, std::vector<std::vector<int>>, false> {
  static constexpr char const* NAME = "INT_2D_COMPARE_HELPER";
  template <class KEY>
  static bool read(CGA_INTERFACE const& store, CDB_ATOM_NODE const* atom, KEY id, VALUE* value) {
    // Two overloads are at work: without a row index the call gives the number of rows, with one
    // the length of that row. An unreadable row count means that the atom lacks the parameter;
    // after that, a row length or an element that cannot be read is an internal error, since the
    // atom has claimed to have it.
    int rows = 0;
    if (!store.size_of_int_2d(atom, id, &rows)) return false;
    value->resize(std::max(rows, 0));
    for (int i = 0; i < rows; ++i) {
      int size_j = 0;
      if (!store.size_of_int_2d(atom, id, i, &size_j))
        KINTERNAL_ERROR("m_cga_interface->size_of_int_2d(atom, data_enum.get_enum(), i, &size_j)");
      std::vector<int>& row = (*value)[i];
      row.resize(std::max(size_j, 0));
      for (int j = 0; j < size_j; ++j)
        if (!store.get_int_2d_data(atom, id, i, j, &row[j]))
          KINTERNAL_ERROR("m_cga_interface->get_int_2d_data( atom, data_enum.get_enum(), i, j, &(*int_2d_vector)[i][j] )");
    }
    return true;
  }
  static void write_text(std::string* text, ENUM, VALUE const& value) {
    for (std::vector<int> const& row : value) {
      *text += '\n';
      for (int element : row) *text += BREVANT::fmt_sprintf("%d ", element);
    }
  }
};
#undef COMPARE_KIND_READ

// Holds for a kind that defines a static equal for its value type; of the kinds above that is
// ENUM_KIND.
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

  // The name symbol wins where the kind allows it and the pair has one; otherwise the id is used.
  // A false answer is left to the caller to judge: readable_params drops the id, the comparison
  // skips it for the reference atom, and for another atom it is an internal error. A null atom is
  // an internal error in itself.
  bool get_value(CDB_ATOM_NODE const* atom, ENUM_SYMBOL_PAIR<ENUM> const& pair, VALUE* value) const {
    if (!atom) KINTERNAL_ERROR("atom");
    if constexpr (KIND::BY_SYMBOL) {
      if (!pair.get_symbol().is_null()) return KIND::read(*m_cga_interface, atom, pair.get_symbol(), value);
    }
    return KIND::read(*m_cga_interface, atom, pair.get_enum(), value);
  }
  void val_to_string(std::string* text, ENUM id, VALUE const& value) const {
    // Cleared here because several write_text functions append. Without this a text reused for the
    // next value would still hold the previous one.
    text->clear();
    KIND::write_text(text, id, value);
  }
  // Static here, but callers go through a helper object, so the object helpers can offer a
  // non-static equal of the same name that uses their members.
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
using UINT_VECTOR_COMPARE_HELPER = COMPARE_HELPER<UINT_VECTOR_KIND>;
using STRING_VECTOR_COMPARE_HELPER = COMPARE_HELPER<STRING_VECTOR_KIND>;
using FLAG_VECTOR_COMPARE_HELPER = COMPARE_HELPER<FLAG_VECTOR_KIND>;
using INT_2D_COMPARE_HELPER = COMPARE_HELPER<INT_2D_KIND>;

template <class HELPER>
using PARAM_LIST = std::vector<ENUM_SYMBOL_PAIR<typename HELPER::ENUM>>;

// The ids of the helper's kind that the atom gives a value for, ascending.
template <class HELPER>
PARAM_LIST<HELPER> readable_params(HELPER& helper, CDB_ATOM_NODE* atom) {
  using E = typename HELPER::ENUM;
  // Finds out what an atom has by trying to read each id of the kind. The values land in one
  // scratch variable and are thrown away; the answer of the read is what counts. With
  // OBJECT_COMPARE_HELPER a probe also creates an object, which stays with the helper until it is
  // destroyed.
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

// Puts the atom's locations on the info and hangs it under the error. The info is handed back so
// that the caller can remember that this atom has been shown.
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
  // info_a refers to a variable the caller keeps as long as the error, so atom 0 is shown once: if
  // atoms 1, 2 and 3 all differ from it, the error ends up with one info for atom 0 and three for
  // the others. When atom 0 has an empty text info_a stays null, and the next call tries again.
  if (!info_a && atom_a && has_text(text_a)) info_a = attach_info(error, atom_a, make_info(atom_a, text_a));
  if (!atom_b || !has_text(text_b)) return false;
  MSG_I* const info_b = attach_info(error, atom_b, make_info(atom_b, text_b));
  // True when the error shows both sides of the difference; info_a may stem from an earlier call.
  return info_a && info_b;
}

// Makes the error at the first difference and reuses it through the reference for later ones, so a
// caller that starts an item with a null error gets one error per item. Nothing is queued here:
// the caller adds the error to the collector after its loop over the atoms. Without a collector,
// or without a name to make the error from, the answer is false and nothing is built.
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
    // Checks without a port message give null, at which port_error_msg stops before it attaches an
    // info.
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
  // Asked before the test for a constant, so a term with a leaf driver counts as driven whatever
  // the later test would say.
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
    // Either condition ends the walk: a driver that is an ordinary atom, or a wire met before.
    // With source S feeding wire W1, W1 feeding W2 and W2 feeding the term, the walk moves from
    // the term to W2's input and on to W1's input, and returns the latter because its source S is
    // no wire.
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
  // A tied term carries VCC, or GND when it is inverted. A default of VCC against an inverted tie
  // compares true with true, a default of GND against a plain tie false with false: in both cases
  // the levels differ, so equality of the two flags means a difference. A default of VCC against a
  // plain tie gives false, as both read VCC.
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
  // An unconnected term still reads the default level of its port, so it may agree with a
  // constant. This line and the next ask for that level with the unconnected term first, as the
  // helper expects.
  if (b == TERM_STATE::UNCONNECTED && a == TERM_STATE::TIED) return default_differs_from_tie(iterm_b, iterm_a);
  if (a == TERM_STATE::UNCONNECTED && b == TERM_STATE::TIED) return default_differs_from_tie(iterm_a, iterm_b);
  // What is left with an open side differs: a missing term against a tied or driven one, since it
  // has no port to take a default from, and an unconnected term against a driven one.
  if (a_open || b_open) return true;
  // Both terms exist here and are tied or driven. One of each differs, and so do two of the same
  // state with different inversion, which for two ties means GND against VCC.
  return (a == TERM_STATE::TIED) != (b == TERM_STATE::TIED) || iterm_a->is_inverted() != iterm_b->is_inverted();
}

// Whether bit b differs from bit a under the check, given their terms and sources.
bool sources_differ(CUT_COMPARE_ATOMS const& compare, CUT_COMPARE_CHECK_TYPE check, CDB_ATOM_ITERM* iterm_a,
                    CDB_ATOM_OTERM const* source_a, CDB_ATOM_ITERM* iterm_b, CDB_ATOM_OTERM const* source_b) {
  switch (check) {
    case CUT_COMPARE_CHECK_SAME_SOURCE:
      // The sources must be the very same output term. The second test catches what the source
      // cannot show, such as two ties, both with a null source, that carry different constants.
      return source_a != source_b || cut_compare_atoms_check_different_connection_helper(iterm_a, iterm_b);
    case CUT_COMPARE_CHECK_CONSISTENT_SOURCE:
      // Past this line the sources are both null or both present, which is why the next test may
      // use source_b after looking at source_a alone.
      if (!source_a != !source_b) return true;
      // This check asks for the type of the driving atom and not for its identity, so two terms
      // fed by different atoms of one type agree if their inversion agrees too.
      if (source_a && source_a->get_atom()->get_atom_type() != source_b->get_atom()->get_atom_type()) return true;
      return cut_compare_atoms_check_different_connection_helper(iterm_a, iterm_b);
    case CUT_COMPARE_CHECK_PARTITION_SOURCE:
      // Leaves the decision to the CUT_COMPARE_ATOMS object. The are_kic_sources_equivalent
      // defined below answers true, so with it this check finds no difference.
      return !compare.are_kic_sources_equivalent(iterm_a, iterm_b);
    default:
      return false;
  }
}

// The note that the partition name of the boundary messages is not looked up, written
// once per flag and process at debug level 2; the flag is spent also when that level
// is off. It names its caller's file and line by the compilers' builtins, which both
// toolchains have (clang 14 with libstdc++ 12 has no std::source_location).
void write_partition_name_banner_once(std::atomic<bool>& written, char const* file = __builtin_FILE(),
                                      int line = __builtin_LINE()) {
  // The exchange reads and sets the flag in one atomic step, so of several threads that arrive
  // together just one goes on to write the banner.
  if (written.exchange(true) || !msg_vdebug_is_enabled(2)) return;
  msg_vdebug_impl(2, "%s", "****** HACK WARNING ******");
  msg_vdebug_impl(2, "%s",
                  BREVANT::fmt_format_checked("\t{}({}) contains a hack by {} and is tracked by case {}",
                                              file, line, "the CUT maintainers", 248764)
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
  // A pointer to the store's getter for the kind. With it and the text function compare_by_id
  // needs no code of its own for strings, ids or pointers.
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

// Runs `compare_id` on each id of kind E, in id order, that atom 0 carries (`read_a`
// answers true, keeping what it read) and the filter accepts for atom 0's type. A false
// from `compare_id` ends the walk, which then answers false.
template <class E, class READ, class COMPARE_ID>
bool walk_compared_ids(CUT_COMPARE_ATOMS const& compare, ATOMS const& atoms, READ read_a, COMPARE_ID compare_id) {
  // Comes before the first read. compare_by_id and compare_padded_vectors build their readers with
  // a null atom 0 for an empty list, and this test is what keeps such a reader from being run.
  if (atoms.empty()) KINTERNAL_ERROR("!atom_node_vec.empty()");
  CDB_ATOM_TYPE const type = atoms[0]->get_atom_type();
  int const count = cga_kind_id_count(CGA_KIND_OF<E>);
  for (int number = 0; number < count; ++number) {
    E const data_enum = static_cast<E>(number);
    // The read goes first since it also fills the value that `compare_id` works on, and so the
    // filter is asked just for ids that atom 0 carries.
    if (!read_a(data_enum)) continue;
    if (!compare.is_valid_for_compare(type, data_enum)) continue;
    // A false here means "stop", not "different". Comparators that go on after a difference note
    // it in a result of their own and answer true, so they have to combine both as `walked &&
    // result`.
    if (!compare_id(data_enum)) return false;
  }
  return true;
}

// The comparison of a by-id kind: every id, no list; another atom must have each
// parameter atom 0 compares.
template <class E, class VALUE>
bool compare_by_id(CUT_COMPARE_ATOMS const& compare, bool debug, ATOMS& atoms, CUT_MSGR* msgr,
                   BY_ID_KIND<E, VALUE> const& kind) {
  CGA_INTERFACE const& store = *current_store();
  CDB_ATOM_NODE* const atom_a = atoms.empty() ? nullptr : atoms[0];
  bool result = true;
  // Filled by read_a and used by the callback. The walk runs the two one after the other for the
  // same id, so inside the callback it holds the value of the id being compared.
  VALUE value_a{};
  auto const read_a = [&](E data_enum) { return (store.*kind.read)(atom_a, data_enum, &value_a); };
  bool const walked = walk_compared_ids<E>(compare, atoms, read_a, [&](E data_enum) {
    std::string const text_a = kind.text(value_a);
    if (debug) {
      write_debug_line(kind.comparator, debug_name(data_enum));
      write_debug_line("     %s = %s", atom_a->get_string_hpath().c_str(), text_a.c_str());
    }
    // Both belong to one id: the differences of the other atoms from atom 0 in this parameter
    // gather under one error, and the next id starts afresh.
    MSG_POST* error = nullptr;
    MSG_I* info_a = nullptr;
    for (std::size_t b = 1; b < atoms.size(); ++b) {
      CDB_ATOM_NODE* const atom_b = atoms[b];
      VALUE value_b{};
      // The filter is asked again with atom b's own type, since the list may mix atom types. A
      // parameter that counts for atom 0 but is absent or rejected for another atom is an internal
      // error, not a difference.
      if (!((store.*kind.read)(atom_b, data_enum, &value_b) &&
            compare.is_valid_for_compare(atom_b->get_atom_type(), data_enum)))
        KINTERNAL_ERROR(kind.missing_text);
      std::string const text_b = kind.text(value_b);
      if (debug) write_debug_line("     %s = %s", atom_b->get_string_hpath().c_str(), text_b.c_str());
      if (value_a == value_b) continue;
      // Without a collector the first difference settles the answer, and the false also ends the
      // walk over the remaining ids.
      if (!msgr) return false;
      compare.param_error_msg(atom_a, atom_b, user_name(data_enum), text_a.c_str(), text_b.c_str(), error, info_a,
                              msgr);
      result = false;
    }
    // Queued after the last atom, when the infos of the differing atoms are in place.
    if (msgr && error) msgr->add(error);
    return true;
  });
  return walked && result;
}

// The flag sets of the atoms, flag by flag: the text of one flag of one atom, its user
// name and " = " followed by its value, or nothing after " = " when the atom lacks it.
std::string flag_text(CGA_FLAG_DATA_ENUM id, KTL_BOOL_VECTOR const& flags, unsigned index, char const* true_string,
                      char const* false_string) {
  std::string text;
  astr_get_enum_index_user_string(id, static_cast<int>(index), &text);
  text += " = ";
  if (index < flags.size()) text += flags[index] ? true_string : false_string;
  return text;
}

// Lists the flags under their debug names, one line per flag, whereas flag_text above uses the
// user names meant for messages. An empty set writes no line.
void write_flags_debug(CDB_ATOM_NODE const* atom, CGA_FLAG_DATA_ENUM id, KTL_BOOL_VECTOR const& flags,
                       char const* true_string, char const* false_string) {
  for (unsigned i = 0; i < flags.size(); ++i) {
    std::string name;
    astr_get_enum_index_debug_string(id, static_cast<int>(i), &name);
    write_debug_line("     %s = %s = %s at index %d", atom->get_string_hpath().c_str(), name.c_str(),
                     flags[i] ? true_string : false_string, static_cast<int>(i));
  }
}

// An element-read vector kind of the atoms, compared element by element with the
// shorter vector padded with 0: its reads, element texts and debug lines.
template <class E, class ELEMENT>
struct PADDED_VECTOR_KIND {
  char const* header;
  char const* size_b_missing;
  char const* element_a_missing;
  char const* element_b_missing;
  // Serves a double purpose: its answer tells whether the atom has the parameter at all, its
  // output how many elements may be read.
  bool (CGA_INTERFACE::*size)(CDB_ATOM_NODE const*, E, int*) const;
  bool (CGA_INTERFACE::*element)(CDB_ATOM_NODE const*, E, int, ELEMENT*) const;
  // Enumeration elements are shown by their names, integers in decimal.
  static constexpr bool enumerated = std::is_same_v<ELEMENT, KTL_ENUM_BASE>;
};

// The two overloads bring both element types to int, so that padding with 0 and comparing need one
// piece of code. The object comparison below uses them for its vector members too.
int int_value(int value) { return value; }
int int_value(KTL_ENUM_BASE const& value) { return value.get_int_value(); }

PADDED_VECTOR_KIND<CGA_ENUM_VEC_DATA_ENUM, KTL_ENUM_BASE> const l_enum_vec_kind{
    "are_enum_vecs_equivalent: %s",
    "cga_current_interface()->size_of_enum_vec(atom_b, data_enum, &size_i_b)",
    "cga_current_interface()->get_enum_vec_data(atom_a, data_enum, i, &value_a)",
    "cga_current_interface()->get_enum_vec_data(atom_b, data_enum, i, &value_b)",
    &CGA_INTERFACE::size_of_enum_vec,
    &CGA_INTERFACE::get_enum_vec_data};
PADDED_VECTOR_KIND<CGA_INT_VEC_DATA_ENUM, int> const l_int_vec_kind{
    "are_int_vecs_equivalent: %s",
    "cga_current_interface()->size_of_int_vec(atom_b, data_enum, &size_i_b)",
    "cga_current_interface()->get_int_vec_data(atom_a, data_enum, i, &value_a)",
    "cga_current_interface()->get_int_vec_data(atom_b, data_enum, i, &value_b)",
    &CGA_INTERFACE::size_of_int_vec,
    &CGA_INTERFACE::get_int_vec_data};

template <class E, class ELEMENT>
int padded_element(CGA_INTERFACE const& store, PADDED_VECTOR_KIND<E, ELEMENT> const& kind, CDB_ATOM_NODE const* atom,
                   E id, int i, int size, char const* missing) {
  // An index past the end reads as 0 without asking the store. With sizes 2 and 3, index 2 of the
  // shorter vector gives 0 and so equals a third element of 0; the difference in size has to be
  // noted by the caller.
  if (i >= size) return 0;
  ELEMENT value{};
  if (!(store.*kind.element)(atom, id, i, &value)) KINTERNAL_ERROR(missing);
  return int_value(value);
}

template <class E, class ELEMENT>
std::string padded_text(PADDED_VECTOR_KIND<E, ELEMENT> const& kind, E id, int value, bool debug) {
  // Integers look the same in debug lines and messages. Enumeration values are turned into names,
  // for which the parameter id is needed as well, and `debug` picks which of the two sets of names
  // is used.
  if constexpr (!PADDED_VECTOR_KIND<E, ELEMENT>::enumerated) {
    return BREVANT::fmt_sprintf("%d", value);
  } else {
    std::string text;
    if (debug)
      astr_get_enum_data_debug_string(id, value, &text);
    else
      astr_get_enum_data_user_string(id, value, &text);
    return text;
  }
}

// The debug listing of one atom's vector: the reference's with indexes (and its size
// before the elements of integers, after those of enumerations), another's without.
template <class E, class ELEMENT>
void write_padded_debug(CGA_INTERFACE const& store, PADDED_VECTOR_KIND<E, ELEMENT> const& kind,
                        CDB_ATOM_NODE const* atom, E id, int size, bool reference) {
  std::string const path = atom->get_string_hpath();
  char const* const missing = reference ? kind.element_a_missing : kind.element_b_missing;
  char const* const indent = kind.enumerated ? "     " : "          ";
  if (!kind.enumerated) write_debug_line(reference ? "     %s = %d size" : "     %s = size of %d", path.c_str(), size);
  for (int i = 0; i < size; ++i) {
    std::string const text = padded_text(kind, id, padded_element(store, kind, atom, id, i, size, missing), true);
    if (reference)
      write_debug_line("%s%s = %s at index %d", indent, path.c_str(), text.c_str(), i);
    else
      write_debug_line("%s%s = %s", indent, path.c_str(), text.c_str());
  }
  if (kind.enumerated && reference) write_debug_line("     %s = %d size", path.c_str(), size);
}

template <class E, class ELEMENT>
bool compare_padded_vectors(CUT_COMPARE_ATOMS const& compare, bool debug, ATOMS& atoms, CUT_MSGR* msgr,
                            PADDED_VECTOR_KIND<E, ELEMENT> const& kind) {
  CGA_INTERFACE const& store = *current_store();
  CDB_ATOM_NODE* const atom_a = atoms.empty() ? nullptr : atoms[0];
  bool result = true;
  int size_a = 0;
  auto const read_a = [&](E data_enum) { return (store.*kind.size)(atom_a, data_enum, &size_a); };
  bool const walked = walk_compared_ids<E>(compare, atoms, read_a, [&](E data_enum) {
    MSG_POST* error = nullptr;
    if (debug) {
      write_debug_line(kind.header, debug_name(data_enum));
      write_padded_debug(store, kind, atom_a, data_enum, size_a, true);
    }
    MSG_I* info_a = nullptr;
    // Once a difference is known and there is no collector, further atoms are not read. `result`
    // outlives the single id, so this also holds for the ids that follow.
    for (std::size_t b = 1; b < atoms.size() && (result || msgr); ++b) {
      CDB_ATOM_NODE* const atom_b = atoms[b];
      int size_b = 0;
      if (!(store.*kind.size)(atom_b, data_enum, &size_b)) KINTERNAL_ERROR(kind.size_b_missing);
      if (debug) write_padded_debug(store, kind, atom_b, data_enum, size_b, false);
      // Noted apart from the elements because padding can hide it: sizes 2 and 3 with a third
      // element of 0 agree element by element, which makes the answer false without a message.
      if (size_a != size_b) result = false;
      int const n = std::max(size_a, size_b);
      if (n <= 0) continue;
      // Ends the walk on a difference in size alone before any element is read for the comparison.
      if (!result && !msgr) return false;
      for (int i = 0; i < n; ++i) {
        int const value_a = padded_element(store, kind, atom_a, data_enum, i, size_a, kind.element_a_missing);
        int const value_b = padded_element(store, kind, atom_b, data_enum, i, size_b, kind.element_b_missing);
        if (value_a == value_b) continue;
        if (!msgr) return false;
        compare.param_error_msg(atom_a, atom_b, user_name(data_enum), padded_text(kind, data_enum, value_a, false).c_str(),
                                padded_text(kind, data_enum, value_b, false).c_str(), error, info_a, msgr);
        result = false;
      }
    }
    if (msgr && error) msgr->add(error);
    return true;
  });
  return walked && result;
}

// A kind the comparison does not compare: a comparable parameter of the reference atom
// is an internal error, the other atoms are not looked at.
template <class E>
bool refuse_comparable(CUT_COMPARE_ATOMS const& compare, bool debug, ATOMS& atoms, char const* header,
                       bool (CGA_INTERFACE::*size)(CDB_ATOM_NODE const*, E, int*) const) {
  CGA_INTERFACE const& store = *current_store();
  int element_count = 0;
  // Looks at atoms[0] when it is called, not when it is made, so the walk's test for an empty list
  // comes first.
  auto const held = [&](E data_enum) { return (store.*size)(atoms[0], data_enum, &element_count); };
  // The answer is true when atom 0 holds no parameter of the kind or the filter rejects the ones
  // it holds. So a filter that turns these ids down keeps the error from being raised.
  return walk_compared_ids<E>(compare, atoms, held, [&](E data_enum) {
    if (debug) write_debug_line(header, debug_name(data_enum));
    KINTERNAL_ERROR("This method has not been implemented");
    return false;
  });
}

// An atom and the object read for it.
struct CUT_ATOM_NODE_AND_CGA_OBJECT {
  CDB_ATOM_NODE* atom_node;
  // Not owned by the entry. An object read for an object parameter belongs to the
  // OBJECT_COMPARE_HELPER that made it, and one read through an object pointer is what the store
  // handed out. It may be null for an object pointer.
  CGA_OBJECT* cga_object;
};
using OBJECT_ENTRIES = std::vector<CUT_ATOM_NODE_AND_CGA_OBJECT>;

// Zero for a member enumeration that the list below does not name, so that a loop over its ids
// would do nothing.
template <class E>
inline constexpr int MEMBER_ID_COUNT = 0;
#define X(KIND)                                                  \
  template <>                                                    \
  inline constexpr int MEMBER_ID_COUNT<CGA_OBJECT_##KIND##_DATA_ENUM> = CGA_OBJECT_##KIND##_DATA_COUNT;
CGA_OBJECT_MEMBER_KINDS(X)
#undef X

// A member kind read as one value: its debug header, the internal error of another
// object without the member, its read and the format of its value text (none for bools
// and strings).
template <class E, class VALUE>
struct PLAIN_MEMBER_KIND {
  char const* header;
  char const* missing_text;
  bool (CGA_OBJECT::*read)(E, VALUE*) const;
  char const* format;
};

#define PLAIN_MEMBER_KIND_ROW(name, KIND, VALUE, format)                                                    \
  PLAIN_MEMBER_KIND<CGA_OBJECT_##KIND##_DATA_ENUM, VALUE> const l_object_##name##_kind{                     \
      "are_object_" #name "s_equivalent: %s",                                                               \
      "((object_b->get_" #name "_data(data_enum, &value_b)) && "                                            \
      "(m_parent->is_valid_for_compare(atom_b->get_atom_type(), data_enum)))",                              \
      &CGA_OBJECT::get_##name##_data, format};
PLAIN_MEMBER_KIND_ROW(bool, BOOL, bool, nullptr)
PLAIN_MEMBER_KIND_ROW(float, FLOAT, float, "%f")
PLAIN_MEMBER_KIND_ROW(hdbid, HDBID, unsigned, "%d")
PLAIN_MEMBER_KIND_ROW(int, INT, int, "%d")
PLAIN_MEMBER_KIND_ROW(string, STRING, std::string, nullptr)
PLAIN_MEMBER_KIND_ROW(uint, UINT, unsigned, "%u")
#undef PLAIN_MEMBER_KIND_ROW

template <class VALUE>
bool member_equal(VALUE const& a, VALUE const& b) {
  return a == b;  // floats: a NaN equals nothing
}
// Preferred over the template for strings, as a plain function wins over an equally good template.
// The texts are compared as C strings, so characters after an embedded null do not count.
bool member_equal(std::string const& a, std::string const& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

// A vector member kind compared element by element: its reads, internal-error texts,
// debug lines and how far the elements are compared.
template <class E, class ELEMENT>
struct VECTOR_MEMBER_KIND {
  char const* header;
  char const* size_b_missing;
  char const* element_a_missing;
  char const* element_b_missing;
  bool (CGA_OBJECT::*size)(E, int*) const;
  bool (CGA_OBJECT::*element)(E, int, ELEMENT*) const;
  bool size_lines;      // a debug line with each object's element count
  char const* indent;   // of the element debug lines
  bool to_longer;       // up to the longer vector, else up to the reference's count
};

VECTOR_MEMBER_KIND<CGA_OBJECT_ENUM_VEC_DATA_ENUM, KTL_ENUM_BASE> const l_object_enum_vec_kind{
    "are_object_enum_vecs_equivalent: %s",
    "object_b->size_of_enum_vec(data_enum, &size_b)",
    "object_a->get_enum_vec_data(data_enum, i, &value_a)",
    "object_b->get_enum_vec_data(data_enum, i, &value_b)",
    &CGA_OBJECT::size_of_enum_vec,
    &CGA_OBJECT::get_enum_vec_data,
    false,
    "     ",
    true};
VECTOR_MEMBER_KIND<CGA_OBJECT_INT_VEC_DATA_ENUM, int> const l_object_int_vec_kind{
    "are_object_int_vecs_equivalent: %s",
    "object_b->size_of_int_vec(data_enum, &size_b)",
    "object_a->get_int_vec_data(data_enum, i, &value_a)",
    "object_b->get_int_vec_data(data_enum, i, &value_b)",
    &CGA_OBJECT::size_of_int_vec,
    &CGA_OBJECT::get_int_vec_data,
    true,
    "          ",
    false};

// Compares the object of the first entry with the objects of the others member by
// member; member differences are queued in the collector, under the member's name.
class OBJECT_COMPARATOR {
 public:
  // The parent supplies the filters and must not be null, nor may the two strings. The collector
  // may be null, which makes the comparison stop at the first difference. The pointers are kept
  // and not owned, so what they point to must outlast the comparator.
  OBJECT_COMPARATOR(CUT_COMPARE_ATOMS const* parent, CUT_MSGR* msgr, bool debug_msg, char const* true_string,
                    char const* false_string)
      : m_parent(parent), m_msgr(msgr), m_debug_msg(debug_msg), m_true_string(true_string), m_false_string(false_string) {
    if (!m_parent) KINTERNAL_ERROR("m_parent");
    if (!m_true_string) KINTERNAL_ERROR("m_true_string");
    if (!m_false_string) KINTERNAL_ERROR("m_false_string");
  }

  bool are_object_params_equivalent(OBJECT_ENTRIES& entries) const {
    using KIND_COMPARE = bool (OBJECT_COMPARATOR::*)(OBJECT_ENTRIES&) const;
    // With a collector the order of this table is also the order in which member errors are
    // queued.
    static constexpr KIND_COMPARE kinds[] = {
        &OBJECT_COMPARATOR::are_object_bools_equivalent,       &OBJECT_COMPARATOR::are_object_enums_equivalent,
        &OBJECT_COMPARATOR::are_object_enum_vecs_equivalent,   &OBJECT_COMPARATOR::are_object_floats_equivalent,
        &OBJECT_COMPARATOR::are_object_hdbids_equivalent,      &OBJECT_COMPARATOR::are_object_ints_equivalent,
        &OBJECT_COMPARATOR::are_object_int_vecs_equivalent,    &OBJECT_COMPARATOR::are_object_objptrs_equivalent,
        &OBJECT_COMPARATOR::are_object_objptr_vecs_equivalent, &OBJECT_COMPARATOR::are_object_strings_equivalent,
        &OBJECT_COMPARATOR::are_object_uints_equivalent,
    };
    bool result = true;
    for (KIND_COMPARE const kind : kinds) {
      // The call stands to the left of `&&`, so the remaining kinds are still compared after a
      // difference. The other way round, the first false would silence their messages.
      result = (this->*kind)(entries) && result;
      if (!result && !m_msgr) return false;
    }
    return result;
  }

  bool are_object_bools_equivalent(OBJECT_ENTRIES& entries) const { return plain(entries, l_object_bool_kind); }
  bool are_object_floats_equivalent(OBJECT_ENTRIES& entries) const { return plain(entries, l_object_float_kind); }
  bool are_object_hdbids_equivalent(OBJECT_ENTRIES& entries) const { return plain(entries, l_object_hdbid_kind); }
  bool are_object_ints_equivalent(OBJECT_ENTRIES& entries) const { return plain(entries, l_object_int_kind); }
  bool are_object_strings_equivalent(OBJECT_ENTRIES& entries) const { return plain(entries, l_object_string_kind); }
  bool are_object_uints_equivalent(OBJECT_ENTRIES& entries) const { return plain(entries, l_object_uint_kind); }
  bool are_object_enum_vecs_equivalent(OBJECT_ENTRIES& entries) const {
    return vectors(entries, l_object_enum_vec_kind);
  }
  bool are_object_int_vecs_equivalent(OBJECT_ENTRIES& entries) const { return vectors(entries, l_object_int_vec_kind); }
  bool are_object_objptrs_equivalent(OBJECT_ENTRIES& entries) const {
    return refuse_held(entries, "are_object_objptrs_equivalent: %s", &CGA_OBJECT::get_objptr_data);
  }
  bool are_object_objptr_vecs_equivalent(OBJECT_ENTRIES& entries) const {
    return refuse_held(entries, "are_object_objptr_vecs_equivalent: %s", &CGA_OBJECT::size_of_objptr_vec);
  }

  // Enumeration members: debug lines with the values' debug texts, messages with their
  // user texts; the filter is asked for the reference atom only.
  bool are_object_enums_equivalent(OBJECT_ENTRIES& entries) const {
    CUT_ATOM_NODE_AND_CGA_OBJECT const& a = reference(entries);
    bool kind_result = true;
    std::string text_a;
    std::string text_b;
    for (int number = 0; number < CGA_OBJECT_ENUM_DATA_COUNT; ++number) {
      auto const data_enum = static_cast<CGA_OBJECT_ENUM_DATA_ENUM>(number);
      MSG_POST* error = nullptr;
      KTL_ENUM_BASE value_a;
      if (!a.cga_object->get_enum_data(data_enum, &value_a)) continue;
      if (!m_parent->is_valid_for_compare(a.atom_node->get_atom_type(), data_enum)) continue;
      if (m_debug_msg) {
        write_debug_line("are_object_enums_equivalent: %s", debug_name(data_enum));
        write_value_line(a, enum_text(data_enum, value_a, true, &text_a));
      }
      MSG_I* info_a = nullptr;
      for (std::size_t b = 1; b < entries.size(); ++b) {
        KTL_ENUM_BASE value_b;
        if (!entries[b].cga_object->get_enum_data(data_enum, &value_b))
          KINTERNAL_ERROR("object_b->get_enum_data(data_enum, &value_b)");
        if (m_debug_msg) write_value_line(entries[b], enum_text(data_enum, value_b, true, &text_b));
        if (value_a.get_int_value() == value_b.get_int_value()) continue;
        kind_result = false;
        if (!m_msgr) return false;
        // The texts are made again here, as the debug lines may have left debug names in the two
        // strings while messages show user names.
        param_error_msg_shared(a.atom_node, entries[b].atom_node, user_name(data_enum),
                               enum_text(data_enum, value_a, false, &text_a),
                               enum_text(data_enum, value_b, false, &text_b), error, info_a, m_msgr);
      }
      if (m_msgr && error) m_msgr->add(error);
    }
    return kind_result;
  }

 private:
  CUT_ATOM_NODE_AND_CGA_OBJECT const& reference(OBJECT_ENTRIES const& entries) const {
    if (entries.empty()) KINTERNAL_ERROR("!atom_node_and_cga_object_vec.empty()");
    return entries[0];
  }
  void write_value_line(CUT_ATOM_NODE_AND_CGA_OBJECT const& entry, char const* text) const {
    write_debug_line("     %s = %s", entry.atom_node->get_string_hpath().c_str(), text);
  }
  // The returned pointer points into *text and is good until that string is changed, so a call
  // that needs two texts at once must pass two strings.
  static char const* enum_text(CGA_OBJECT_ENUM_DATA_ENUM id, KTL_ENUM_BASE const& value, bool debug,
                               std::string* text) {
    text->clear();
    if (debug)
      astr_get_enum_data_debug_string(id, value.get_int_value(), text);
    else
      astr_get_enum_data_user_string(id, value.get_int_value(), text);
    return text->c_str();
  }
  // The format is used for numbers alone, which is why the rows for bools and strings may hold a
  // null one. It has to fit VALUE, as no conversion is made.
  template <class VALUE>
  std::string text_of(VALUE const& value, char const* format) const {
    if constexpr (std::is_same_v<VALUE, bool>)
      return value ? m_true_string : m_false_string;
    else if constexpr (std::is_same_v<VALUE, std::string>)
      return value;
    else
      return BREVANT::fmt_sprintf(format, value);
  }

  template <class E, class VALUE>
  bool plain(OBJECT_ENTRIES& entries, PLAIN_MEMBER_KIND<E, VALUE> const& kind) const {
    CUT_ATOM_NODE_AND_CGA_OBJECT const& a = reference(entries);
    bool kind_result = true;
    for (int number = 0; number < MEMBER_ID_COUNT<E>; ++number) {
      E const data_enum = static_cast<E>(number);
      MSG_POST* error = nullptr;
      VALUE value_a{};
      if (!(a.cga_object->*kind.read)(data_enum, &value_a)) continue;
      if (!m_parent->is_valid_for_compare(a.atom_node->get_atom_type(), data_enum)) continue;
      std::string const text_a = text_of(value_a, kind.format);
      if (m_debug_msg) {
        write_debug_line(kind.header, debug_name(data_enum));
        write_value_line(a, text_a.c_str());
      }
      MSG_I* info_a = nullptr;
      for (std::size_t b = 1; b < entries.size(); ++b) {
        CUT_ATOM_NODE_AND_CGA_OBJECT const& entry_b = entries[b];
        VALUE value_b{};
        // In contrast to the enumeration members, the other atom's type goes through the filter
        // here too. A member that is absent or rejected on that side raises the internal error
        // before the values are compared.
        if (!((entry_b.cga_object->*kind.read)(data_enum, &value_b) &&
              m_parent->is_valid_for_compare(entry_b.atom_node->get_atom_type(), data_enum)))
          KINTERNAL_ERROR(kind.missing_text);
        std::string const text_b = text_of(value_b, kind.format);
        if (m_debug_msg) write_value_line(entry_b, text_b.c_str());
        if (member_equal(value_a, value_b)) continue;
        kind_result = false;
        if (!m_msgr) return false;
        param_error_msg_shared(a.atom_node, entry_b.atom_node, user_name(data_enum), text_a.c_str(), text_b.c_str(),
                               error, info_a, m_msgr);
      }
      if (m_msgr && error) m_msgr->add(error);
    }
    return kind_result;
  }

  template <class E, class ELEMENT>
  static int member_element(CUT_ATOM_NODE_AND_CGA_OBJECT const& entry, VECTOR_MEMBER_KIND<E, ELEMENT> const& kind,
                            E id, int i, int size, char const* missing) {
    // The same padding as for the vectors of atoms: a place past the end counts as 0 and the
    // object is not asked.
    if (i >= size) return 0;
    ELEMENT value{};
    if (!(entry.cga_object->*kind.element)(id, i, &value)) KINTERNAL_ERROR(missing);
    return int_value(value);
  }
  // Elements are written as integers, those of enumeration vectors included. The reference's read
  // failures and the others' are told apart by their error texts.
  template <class E, class ELEMENT>
  void write_vector_lines(CUT_ATOM_NODE_AND_CGA_OBJECT const& entry, VECTOR_MEMBER_KIND<E, ELEMENT> const& kind, E id,
                          int size, bool reference) const {
    std::string const path = entry.atom_node->get_string_hpath();
    if (kind.size_lines) write_debug_line(reference ? "     %s = %d size" : "     %s = size of %d", path.c_str(), size);
    char const* const missing = reference ? kind.element_a_missing : kind.element_b_missing;
    for (int i = 0; i < size; ++i)
      write_debug_line("%s%s = %d at index %d", kind.indent, path.c_str(), member_element(entry, kind, id, i, size, missing),
                       i);
  }

  // Vector members element by element, a missing element taken as 0: a difference of
  // counts alone makes the kind false without a message.
  template <class E, class ELEMENT>
  bool vectors(OBJECT_ENTRIES& entries, VECTOR_MEMBER_KIND<E, ELEMENT> const& kind) const {
    CUT_ATOM_NODE_AND_CGA_OBJECT const& a = reference(entries);
    bool kind_result = true;
    for (int number = 0; number < MEMBER_ID_COUNT<E>; ++number) {
      E const data_enum = static_cast<E>(number);
      MSG_POST* error = nullptr;
      int size_a = 0;
      if (!(a.cga_object->*kind.size)(data_enum, &size_a)) continue;
      if (!m_parent->is_valid_for_compare(a.atom_node->get_atom_type(), data_enum)) continue;
      if (m_debug_msg) {
        write_debug_line(kind.header, debug_name(data_enum));
        write_vector_lines(a, kind, data_enum, size_a, true);
      }
      MSG_I* info_a = nullptr;
      for (std::size_t b = 1; b < entries.size(); ++b) {
        CUT_ATOM_NODE_AND_CGA_OBJECT const& entry_b = entries[b];
        int size_b = 0;
        if (!(entry_b.cga_object->*kind.size)(data_enum, &size_b)) KINTERNAL_ERROR(kind.size_b_missing);
        if (m_debug_msg) write_vector_lines(entry_b, kind, data_enum, size_b, false);
        // Only noted here: with a collector the elements are still compared, so the places that
        // differ get their messages.
        kind_result = kind_result && size_a == size_b;
        // With 2 elements in the reference and 3 in the other object, an enumeration vector is
        // compared at indexes 0 to 2, the reference reading as 0 at index 2. An integer vector is
        // compared at 0 and 1, and its third element shows in the result just through the
        // difference in count.
        int const n = kind.to_longer ? std::max(size_a, size_b) : size_a;
        for (int i = 0; i < n; ++i) {
          // Tested ahead of an element, so a difference in count ends the comparison here when
          // nobody collects messages. If n is 0 the loop is not entered and kind_result carries
          // the difference to the end.
          if (!kind_result && !m_msgr) return false;
          int const value_a = member_element(a, kind, data_enum, i, size_a, kind.element_a_missing);
          int const value_b = member_element(entry_b, kind, data_enum, i, size_b, kind.element_b_missing);
          if (value_a == value_b) continue;
          kind_result = false;
          if (m_msgr)
            param_error_msg_shared(a.atom_node, entry_b.atom_node, user_name(data_enum),
                                   BREVANT::fmt_sprintf("%d", value_a).c_str(),
                                   BREVANT::fmt_sprintf("%d", value_b).c_str(), error, info_a, m_msgr);
        }
      }
      if (m_msgr && error) m_msgr->add(error);
    }
    return kind_result;
  }

  // Member kinds that are not compared: a comparable member of the reference object is
  // an internal error.
  template <class E, class HELD>
  bool refuse_held(OBJECT_ENTRIES& entries, char const* header, bool (CGA_OBJECT::*held)(E, HELD*) const) const {
    CUT_ATOM_NODE_AND_CGA_OBJECT const& a = reference(entries);
    for (int number = 0; number < MEMBER_ID_COUNT<E>; ++number) {
      E const data_enum = static_cast<E>(number);
      // HELD follows from the member function passed in: the pointer for object pointers, the
      // element count for their vectors. The value is not used, just whether the read succeeds.
      HELD value{};
      if (!(a.cga_object->*held)(data_enum, &value)) continue;
      if (!m_parent->is_valid_for_compare(a.atom_node->get_atom_type(), data_enum)) continue;
      if (m_debug_msg) write_debug_line(header, debug_name(data_enum));
      KINTERNAL_ERROR("This method has not been implemented");
    }
    return true;
  }

  CUT_COMPARE_ATOMS const* m_parent;
  // Null means that no messages are wanted, and then a difference ends the comparison.
  CUT_MSGR* m_msgr;
  bool m_debug_msg;
  char const* m_true_string;
  char const* m_false_string;
};

// What the object and object-pointer helpers share: the construction checks, equality
// by an OBJECT_COMPARATOR (equal when both objects are null) and the text, the debug
// name of the object's type.
class OBJECT_VALUE_HELPER {
 public:
  using VALUE = CUT_ATOM_NODE_AND_CGA_OBJECT;

  OBJECT_VALUE_HELPER(CUT_COMPARE_ATOMS const* parent, CUT_MSGR* msgr, bool debug_msg, char const* true_string,
                      char const* false_string)
      : m_cga_interface(nullptr),
        m_msgr(msgr),
        m_parent(parent),
        m_debug_msg(debug_msg),
        m_true_string(true_string),
        m_false_string(false_string) {
    if (!m_true_string) KINTERNAL_ERROR("m_true_string");
    if (!m_false_string) KINTERNAL_ERROR("m_false_string");
    m_cga_interface = cga_current_interface();
    if (!m_cga_interface) KINTERNAL_ERROR("m_cga_interface");
  }

  bool equal(VALUE const& a, VALUE const& b) const {
    if (!a.cga_object || !b.cga_object) return a.cga_object == b.cga_object;
    // The comparator gets the same collector, so differing members queue errors of their own from
    // within this call. The false returned then makes are_params_equivalent_in_enum_range_t add an
    // error for the whole parameter, which therefore comes after the errors of its members.
    OBJECT_COMPARATOR const comparator(m_parent, m_msgr, m_debug_msg, m_true_string, m_false_string);
    OBJECT_ENTRIES entries{a, b};
    return comparator.are_object_params_equivalent(entries);
  }
  // Shows the type and not the contents, so two objects of one type with different members give
  // the same text here. What differs in them is told by the members' own messages.
  template <class E>
  void val_to_string(std::string* text, E, VALUE const& value) const {
    // A null object pointer has no type to show.
    if (!value.cga_object) {
      *text = "null";
      return;
    }
    *text = BREVANT::fmt_sprintf("%s", debug_name(static_cast<CGA_OBJTYPE_ENUM>(value.cga_object->get_object_type())));
  }

 protected:
  CGA_INTERFACE* m_cga_interface;
  CUT_MSGR* m_msgr;
  CUT_COMPARE_ATOMS const* m_parent;
  bool m_debug_msg;
  char const* m_true_string;
  char const* m_false_string;
};

// Object pointers: the object pointed to, null included.
class OBJPTR_COMPARE_HELPER : public OBJECT_VALUE_HELPER {
 public:
  using ENUM = CGA_OBJPTR_DATA_ENUM;
  static constexpr char const* NAME = "OBJPTR_COMPARE_HELPER";
  using OBJECT_VALUE_HELPER::OBJECT_VALUE_HELPER;

  // A null object pointer is still a value: the answer is true and the entry holds null, which
  // equal and val_to_string both handle. The symbol in the pair is not used, as this kind is read
  // by id.
  bool get_value(CDB_ATOM_NODE* atom, ENUM_SYMBOL_PAIR<ENUM> const& entry, VALUE* value) const {
    CGA_OBJECT* object = nullptr;
    if (!m_cga_interface->get_objptr_data(atom, entry.get_enum(), &object)) return false;
    *value = {atom, object};
    return true;
  }
};

// Object parameters: a new object of the parameter's type for every read, kept until
// the helper goes.
class OBJECT_COMPARE_HELPER : public OBJECT_VALUE_HELPER {
 public:
  using ENUM = CGA_OBJECT_DATA_ENUM;
  static constexpr char const* NAME = "OBJECT_COMPARE_HELPER";
  using OBJECT_VALUE_HELPER::OBJECT_VALUE_HELPER;

  bool get_value(CDB_ATOM_NODE* atom, ENUM_SYMBOL_PAIR<ENUM> const& entry, VALUE* value) {
    // All bits set, -1 as an int, marks "no type". It is the starting value, so the test after the
    // read catches both a store that writes it and one that leaves the variable alone.
    int type = static_cast<int>(0xFFFFFFFFu);
    if (!m_cga_interface->get_object_type(atom, entry.get_enum(), &type)) return false;
    if (type == static_cast<int>(0xFFFFFFFFu)) return false;
    CGA_OBJECT* const object = cga_create_object(static_cast<CGA_OBJTYPE_ENUM>(type));
    if (!object) return false;
    // Handed over before the data is read, so the object is freed with the helper even when that
    // read fails. Growth of the vector moves the owning pointers and not the objects, so addresses
    // stored in earlier values stay good for the helper's lifetime.
    m_created_objects.emplace_back(object);
    if (!m_cga_interface->get_object_data(atom, entry.get_enum(), object)) return false;
    *value = {atom, object};
    return true;
  }

 private:
  std::vector<std::unique_ptr<CGA_OBJECT>> m_created_objects;
};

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
  // A null key leaves its switch off without asking the configuration. The same holds for the
  // three keys below.
  if (debug_msg_key) m_debug_msg = cfg_is_on(debug_msg_key);
  if (output_csv_key) m_enable_output_csv = cfg_is_on(output_csv_key);
  if (profiler_key) {
    m_enable_profiler = cfg_is_on(profiler_key);
    // The defaults apply when a profiler key is given without a group or a name. Without a key
    // both keep the empty texts set above.
    m_profiler_group = profiler_group ? profiler_group : "CUT";
    m_profiler_name = profiler_name ? profiler_name : "CUT_COMPARE_ATOMS::are_atoms_equivalent()";
  }
  if (assert_key) m_assert_valid_atoms = cfg_is_on(assert_key);
  // May be null; the boundary check then treats the partition assignments as consistent.
  m_atom_mod_manager = CUT_UTIL::get_atom_mod_manager();
}

CUT_COMPARE_ATOMS::~CUT_COMPARE_ATOMS() = default;

// Defines one filter for each kind in CUT_COMPARE_FILTER_KINDS, and each accepts its ids for every
// atom type. With these filters the comparison covers whatever atom 0 carries, so a kind that
// cannot be compared raises its internal error as soon as atom 0 has such a parameter.
#define CUT_COMPARE_FILTER(KIND) \
  bool CUT_COMPARE_ATOMS::is_valid_for_compare(CDB_ATOM_TYPE, CGA_##KIND##_DATA_ENUM) const { return true; }
CUT_COMPARE_FILTER_KINDS(CUT_COMPARE_FILTER)
#undef CUT_COMPARE_FILTER

bool CUT_COMPARE_ATOMS::is_valid_for_compare(CDB_ATOM_TYPE, DB_INPUT_PORT_TYPE, unsigned short,
                                             CUT_COMPARE_CHECK_TYPE) const {
  return true;
}

// The custom stage calls this last. Answering true adds no difference to what the other stages
// found.
bool CUT_COMPARE_ATOMS::are_atoms_equivalent_custom(ATOMS&, CUT_MSGR*) const { return true; }

// Without the assert switch this merely looks for null atoms, and a list of one atom or none is
// valid; are_atoms_equivalent then answers true for it. With the switch on, a null atom fails the
// assertion and a list of fewer than two atoms is an internal error.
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
  // Set ahead of the returns below, so the collector is in queue mode also when the list turns out
  // to be invalid or too short to compare.
  if (msgr) msgr->m_use_queue = true;
  // A null atom makes the list unequal, and leaving here keeps the stages from having to test for
  // one.
  if (!valid) return false;
  if (atoms.size() < 2) return true;
  if (check < CUT_COMPARE_CHECK_ALL || check > CUT_COMPARE_CHECK_CUSTOM) KINTERNAL_ERROR("Invalid CUT_COMPARE_CHECK_TYPE");

  bool result = true;
  // Runs the stage when the check selects it; false when the call ends here.
  auto const run = [&](CUT_COMPARE_CHECK_TYPE stage, auto compare) {
    // `compare()` comes first so that a selected stage runs even when an earlier one found a
    // difference; `result` stays false from then on.
    if (check == CUT_COMPARE_CHECK_ALL || check == stage) result = compare() && result;
    // True lets the next stage run: either there is no difference so far, or a collector wants to
    // hear about the rest.
    return result || msgr;
  };
  auto const ports = [&](CUT_COMPARE_CHECK_TYPE stage) {
    return run(stage, [&] { return are_ports_equivalent(atoms, stage, msgr); });
  };
  if (!run(CUT_COMPARE_CHECK_PARAMETERS, [&] { return are_params_equivalent(atoms, check, msgr); })) return false;
  // Evaluated from left to right, so the three port checks run in this order, and one that ends
  // the call keeps those after it from running.
  if (!ports(CUT_COMPARE_CHECK_SAME_SOURCE) || !ports(CUT_COMPARE_CHECK_CONSISTENT_SOURCE) ||
      !ports(CUT_COMPARE_CHECK_PARTITION_SOURCE))
    return false;
  // Neither of the stages below is selected by this check, so the result is final here.
  if (check == CUT_COMPARE_CHECK_PARTITION_SOURCE) return result;
  if (!run(CUT_COMPARE_CHECK_PARTITION_BOUNDARY, [&] { return are_kic_boundries_equivalent(atoms, msgr); }))
    return false;
  // The answer of `run` is not needed for the last stage, as a difference is already in `result`.
  run(CUT_COMPARE_CHECK_CUSTOM, [&] {
    bool const custom = are_atoms_equivalent_custom(atoms, msgr);
    if (m_debug_msg) write_debug_line("are_atoms_equivalent_custom: %s", custom ? m_true_string : m_false_string);
    return custom;
  });
  return result;
}

bool CUT_COMPARE_ATOMS::are_params_equivalent(ATOMS& atoms, CUT_COMPARE_CHECK_TYPE, CUT_MSGR* msgr) const {
  using COMPARATOR = bool (CUT_COMPARE_ATOMS::*)(ATOMS&, CUT_MSGR*) const;
  // Built from the CUT_COMPARE_PARAM_COMPARATORS list, whose order decides which kind is compared
  // first and thus which difference is met first when there is no collector.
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
  // The bits come from atom 0; the others are asked for the same port and bit. The callback has no
  // way to end the walk, so after a difference without a collector the remaining bits are still
  // visited, but the loop condition below skips the other atoms.
  cut_compare_atoms_port_bits::for_each_input_bit(atom_a, [&](DB_INPUT_PORT_TYPE port, unsigned short bit, int width) {
    if (!is_valid_for_compare(type, port, bit, check)) return;
    std::string const name = cut_compare_atoms_port_bits::port_text(port, width, bit);
    if (m_debug_msg) write_debug_line("are_ports_equivalent: %s", name.c_str());
    // The source texts are made only for the debug lines and the messages.
    bool const texts = m_debug_msg || msgr;
    // Both sides are moved past router-created wires before they are compared, so an input that
    // the router feeds through such wires is judged by what drives the wires.
    CDB_ATOM_ITERM* const iterm_a = through_router_created_wires(atom_a->get_input_term_by_type(port, bit));
    CDB_ATOM_OTERM const* const source_a = iterm_source(iterm_a);
    if (texts) source_text(&text_a, iterm_a, source_a);
    if (m_debug_msg) write_debug_line("     %s = %s", atom_a->get_string_hpath().c_str(), text_a.c_str());
    MSG_POST* error = nullptr;
    MSG_I* info_a = nullptr;
    for (std::size_t b = 1; b < atoms.size() && (result || msgr); ++b) {
      CDB_ATOM_NODE* const atom_b = atoms[b];
      CDB_ATOM_ITERM* const iterm_b = through_router_created_wires(atom_b->get_input_term_by_type(port, bit));
      CDB_ATOM_OTERM const* const source_b = iterm_source(iterm_b);
      if (m_debug_msg) {
        source_text(&text_b, iterm_b, source_b);
        write_debug_line("     %s = %s", atom_b->get_string_hpath().c_str(), text_b.c_str());
      }
      if (!sources_differ(*this, check, iterm_a, source_a, iterm_b, source_b)) continue;
      // When debug lines are on, text_b was already made above. Otherwise it is made here, after a
      // difference is found, so equal bits cost no text for the other atoms.
      if (msgr && !m_debug_msg) source_text(&text_b, iterm_b, source_b);
      // Also called without a collector, in which case it returns at once; text_a may then be
      // empty.
      port_error_msg(atom_a, atom_b, name.c_str(), text_a.c_str(), text_b.c_str(), check, error, info_a, msgr);
      result = false;
    }
    if (msgr && error) msgr->add(error);
  });
  return result;
}

CDB_ATOM_OTERM* CUT_COMPARE_ATOMS::find_iterm_source_and_string(std::string* text, CDB_ATOM_ITERM const* iterm) const {
  CDB_ATOM_OTERM* const source = iterm_source(iterm);
  source_text(text, iterm, source);
  return source;
}

// Null covers an absent term, an unconnected one and one without a leaf driver, such as a tie.
// Code that has to tell these apart asks state_of, as source_text does.
CDB_ATOM_OTERM* CUT_COMPARE_ATOMS::iterm_source(CDB_ATOM_ITERM const* iterm) {
  return iterm && iterm->is_connected(true) ? iterm->get_source_flatten_w_virtual() : nullptr;
}

// Expects `source` to be what iterm_source gives for the same term, so callers that already have
// it save a second look-up. `iterm` may be null: state_of then answers MISSING, and the term is
// dereferenced just when it is tied.
void CUT_COMPARE_ATOMS::source_text(std::string* text, CDB_ATOM_ITERM const* iterm,
                                    CDB_ATOM_OTERM const* source) const {
  if (source)
    *text = source->get_string_hpath();
  else if (state_of(iterm) == TERM_STATE::TIED)
    *text = iterm->is_inverted() ? m_gnd_string : m_vcc_string;
  else
    *text = m_not_connected_string;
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
    // Without a modification manager there is nothing to ask, and the boundaries count as equal.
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
  // The member form of the shared builder. OBJECT_COMPARATOR calls the shared function directly
  // with its own collector.
  return param_error_msg_shared(atom_a, atom_b, param_name, value_a, value_b, error, info_a, msgr);
}

bool CUT_COMPARE_ATOMS::port_error_msg(CDB_ATOM_NODE* atom_a, CDB_ATOM_NODE* atom_b, char const* port_name,
                                       char const* source_a, char const* source_b, CUT_COMPARE_CHECK_TYPE check,
                                       MSG_POST*& error, MSG_I*& info_a, CUT_MSGR* msgr) const {
  if (!msgr) return false;
  if (!error && port_name) error = port_error(port_name, check);
  // Reached with a null error when the port has no name or the check has no message of its own;
  // nothing is attached then.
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
  // One flag per place of call. The banner names the line it was called from, so in one process it
  // can appear twice, once for the reference atom and once for a compared one.
  static std::atomic<bool> s_reference_banner_written{false};
  static std::atomic<bool> s_compared_banner_written{false};
  if (!msgr) return false;
  if (!error) error = MSG_CUT::E::COMPARE_KIC_BOUNDRY_PARTITION_ERROR();
  auto const partition_info = [](CDB_ATOM_NODE const* atom) {
    return MSG_CUT::I::COMPARE_KIC_BOUNDRY_PARTITION_INFO(atom->get_string_hpath(), "");
  };
  // There is no value text to go by here, so an atom is shown if it has a path. As in the other
  // builders, the reference is attached once per error.
  if (!info_a && atom_a && !atom_a->get_string_hpath().empty()) {
    write_partition_name_banner_once(s_reference_banner_written);
    info_a = attach_info(error, atom_a, partition_info(atom_a));
  }
  if (!atom_b || atom_b->get_string_hpath().empty()) return false;
  write_partition_name_banner_once(s_compared_banner_written);
  MSG_I* const info_b = attach_info(error, atom_b, partition_info(atom_b));
  return info_a && info_b;
}

// Compares the parameters of one helper kind using an id list kept per atom type. The list holds
// what the first atom seen of that type could give and is used for later atoms of the type as
// well, so it rests on the store offering the same ids for atoms of one type. An id that a later
// atom 0 does not give is skipped by the comparison.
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
    // Statics of a member template exist once per instantiation, so each helper kind has its own
    // table and its own lists, while one mutex guards them all.
    static KTL_HASH_LITE<CDB_ATOM_TYPE, LIST*> s_atom_type_to_valid_data_enums(60);
    // A deque leaves its elements in place when it grows at the end, so the pointers in the table,
    // and valid_enums after the lock is released, stay good. A list is not changed once it is
    // stored.
    static std::deque<LIST> s_lists;
    auto const [entry, inserted] = s_atom_type_to_valid_data_enums.try_emplace(type, nullptr);
    // Holds ids before filtering. The table is shared by all CUT_COMPARE_ATOMS objects, whose
    // filters may differ, so the filter is asked at each comparison and its answers must not be
    // stored here.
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
  // The values and texts live outside the loop so that vectors and strings can reuse their storage
  // from one id to the next. A successful read replaces the old value.
  typename HELPER::VALUE value_a{};
  typename HELPER::VALUE value_b{};
  for (auto const& entry : list) {
    MSG_POST* error = nullptr;
    auto const id = entry.get_enum();
    if (!helper->get_value(atom_a, entry, &value_a)) continue;
    if (!is_valid_for_compare(type, id)) continue;
    // An empty text stands for "not made yet". It is filled for the debug lines, or else at the
    // first difference, so equal values need no text when debugging is off.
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
      // Atom 0 has this parameter, so another atom without it is an internal error, not a
      // difference. This asks that the atoms of a list carry the same parameters of the kind.
      if (!helper->get_value(atom_b, entry, &value_b)) KINTERNAL_ERROR("helper->get_value( atom_b, entry, &value_b)");
      if (m_debug_msg) {
        helper->val_to_string(&text_b, id, value_b);
        write_debug_line("       %s = %s", atom_b->get_string_hpath().c_str(), text_b.c_str());
      }
      // Cheap for plain values, but the object helpers compare member by member here and may write
      // debug lines and queue errors before they answer.
      if (helper->equal(value_a, value_b)) continue;
      if (m_debug_msg || msgr) {
        // A value whose text is empty by nature, such as an empty vector, is just converted again,
        // with the same outcome.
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
// Each of these comparators makes a helper per call, so it works on the store that is current at
// that moment; what lasts between calls is the cached id list.
CUT_COMPARE_BY_HELPER(bitvecs, BIT_VECTOR_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(bools, BOOL_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(enums, ENUM_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(ints, INT_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(lutmasks, LUTMASK_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(qwords, QWORD_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(uints, UINT_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(times, TIMES_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(flag_vecs, FLAG_VECTOR_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(int_2ds, INT_2D_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(string_vecs, STRING_VECTOR_COMPARE_HELPER)
CUT_COMPARE_BY_HELPER(uint_vecs, UINT_VECTOR_COMPARE_HELPER)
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

bool CUT_COMPARE_ATOMS::are_flags_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {
  CGA_INTERFACE const& store = *current_store();
  CDB_ATOM_NODE* const atom_a = atoms.empty() ? nullptr : atoms[0];
  bool result = true;
  KTL_BOOL_VECTOR value_a;
  auto const read_a = [&](CGA_FLAG_DATA_ENUM data_enum) { return store.get_flag_data(atom_a, data_enum, &value_a); };
  bool const walked = walk_compared_ids<CGA_FLAG_DATA_ENUM>(*this, atoms, read_a, [&](CGA_FLAG_DATA_ENUM data_enum) {
    MSG_POST* error = nullptr;
    if (m_debug_msg) {
      write_debug_line("are_flags_equivalent: %s", debug_name(data_enum));
      write_flags_debug(atom_a, data_enum, value_a, m_true_string, m_false_string);
    }
    for (std::size_t b = 1; b < atoms.size(); ++b) {
      CDB_ATOM_NODE* const atom_b = atoms[b];
      KTL_BOOL_VECTOR value_b;
      if (!store.get_flag_data(atom_b, data_enum, &value_b))
        KINTERNAL_ERROR("cga_current_interface()->get_flag_data(atom_b, data_enum, &value_b)");
      if (m_debug_msg) write_flags_debug(atom_b, data_enum, value_b, m_true_string, m_false_string);
      if (value_a == value_b) continue;
      if (!msgr) return false;
      result = false;
      unsigned const shorter = std::min(value_a.size(), value_b.size());
      for (unsigned i = 0; i < std::max(value_a.size(), value_b.size()); ++i) {
        // Flags past the end of the shorter set are reported whatever their value. Comparing {1,
        // 0} with {1, 0, 1} passes over indexes 0 and 1 and reports index 2, with nothing after "
        // = " for the first atom and the true text for the second.
        if (i < shorter && value_a[i] == value_b[i]) continue;
        // Each reported flag shows both atoms.
        MSG_I* info_a = nullptr;
        // The error is shared by the flags and atoms of this id while info_a starts at null for
        // each flag, so two differing flags in one other atom put four infos under one error.
        param_error_msg(atom_a, atom_b, user_name(data_enum),
                        flag_text(data_enum, value_a, i, m_true_string, m_false_string).c_str(),
                        flag_text(data_enum, value_b, i, m_true_string, m_false_string).c_str(), error, info_a, msgr);
      }
    }
    if (msgr && error) msgr->add(error);
    return true;
  });
  return walked && result;
}

bool CUT_COMPARE_ATOMS::are_enum_vecs_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {
  return compare_padded_vectors(*this, m_debug_msg, atoms, msgr, l_enum_vec_kind);
}
bool CUT_COMPARE_ATOMS::are_int_vecs_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {
  return compare_padded_vectors(*this, m_debug_msg, atoms, msgr, l_int_vec_kind);
}

// The kinds without a comparison.
#define CUT_COMPARE_REFUSED(kinds, name)                                                                     \
  bool CUT_COMPARE_ATOMS::are_##kinds##_equivalent(ATOMS& atoms, CUT_MSGR*) const {                          \
    return refuse_comparable(*this, m_debug_msg, atoms, "are_" #kinds "_equivalent: %s",                      \
                             &CGA_INTERFACE::size_of_##name);                                                \
  }
CUT_COMPARE_REFUSED(iterm_vecs, iterm_vec)
CUT_COMPARE_REFUSED(object_vecs, object_vec)
CUT_COMPARE_REFUSED(objptr_2ds, objptr_2d)
CUT_COMPARE_REFUSED(objptr_vecs, objptr_vec)
CUT_COMPARE_REFUSED(oterm_vecs, oterm_vec)
#undef CUT_COMPARE_REFUSED

// The object kinds, whose objects are compared member by member.
#define CUT_COMPARE_OBJECTS(kinds, HELPER)                                                \
  bool CUT_COMPARE_ATOMS::are_##kinds##_equivalent(ATOMS& atoms, CUT_MSGR* msgr) const {   \
    HELPER helper(this, msgr, m_debug_msg, m_true_string, m_false_string);                \
    return are_params_equivalent_t(atoms, msgr, &helper);                                 \
  }
CUT_COMPARE_OBJECTS(objects, OBJECT_COMPARE_HELPER)
CUT_COMPARE_OBJECTS(objptrs, OBJPTR_COMPARE_HELPER)
#undef CUT_COMPARE_OBJECTS

// The comparison debug table.

namespace {

// The name as a plain file name in the project directory, its leading separators
// dropped; empty when it is none.
std::string project_file_path(char const* filename) {
  // A string_view must not be made from a null pointer; debug_output_csv tests the name before it
  // calls this.
  std::string_view name = filename;
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  // Judged after the separators are gone, so "/table.csv" is tested as "table.csv". A name that
  // fails gives the empty path that tells the caller to write nothing.
  if (!fio_is_plain_file_name(name)) return {};
  return FIO_PATH(FIO_PATH::join(gen_get_project_dir_path(), std::string(name))).fullpath();
}

// Writes the parameter rows of one kind: every id the prototype atom has, asked with
// `has(id)`.
template <class E, class HAS>
bool write_param_rows(CUT_COMPARE_ATOMS const& compare, std::ostream& fout, CUT_DEBUG_CSV_INFO row,
                      CDB_ATOM_TYPE type, char const* true_text, char const* false_text, HAS has) {
  // `row` is a copy of the caller's, with the atom type cells already filled. The cells set here
  // thus do not carry over to the next kind.
  bool result = true;
  row.kind = "parameter";
  int const count = cga_kind_id_count(CGA_KIND_OF<E>);
  for (int number = 0; number < count; ++number) {
    E const id = static_cast<E>(number);
    if (!has(id)) continue;
    row.item_user_name = user_name(id);
    row.item_debug_name = debug_name(id);
    // Ids that the filter turns down are listed as well. This column is what tells them apart from
    // the compared ones.
    row.valid_for_compare = compare.is_valid_for_compare(type, id) ? true_text : false_text;
    result = compare.debug_output_csv_row(fout, row) && result;
  }
  return result;
}

// Writes three rows per input bit of the prototype atom, one per port check.
bool write_port_rows(CUT_COMPARE_ATOMS const& compare, std::ostream& fout, CUT_DEBUG_CSV_INFO row,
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
    // The row holds bare pointers into `name`, which lives until the callback returns. The three
    // rows for this bit are written before that.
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

bool CUT_COMPARE_ATOMS::debug_output_csv_row(std::ostream& fout, CUT_DEBUG_CSV_INFO& info) const {
  // The rows go to a text first; a file stream handed in must be open.
  if (auto const* file = dynamic_cast<std::ofstream const*>(&fout); file && !file->is_open())
    KINTERNAL_ERROR("fout.is_open()");
  // The column order of the table. The header line goes through this same function, so titles and
  // values stay in step.
  char const* const cells[] = {info.atom_type_user_name, info.atom_type_debug_name, info.kind,
                               info.item_user_name,      info.item_debug_name,      info.valid_for_compare};
  // A null cell leaves its column empty but keeps its separator, so the columns after it stay in
  // place: six cells give five commas and a line end in either case. The answer then tells that
  // the row is incomplete.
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
  // Tested after the arguments, so a null name or a type out of range is an internal error even
  // when the table is switched off.
  if (!m_enable_output_csv) return false;
  std::string const path = project_file_path(filename);
  if (path.empty()) return false;
  // The whole table is gathered in memory and written with one call at the end, so the row
  // functions need no open file.
  std::ostringstream fout;
  CUT_DEBUG_CSV_INFO header{"atom type (user name)",
                            "atom type (debug name)",
                            "parameter/same source/consistent source",
                            "parameter or port type (user name)",
                            "parameter or port type (debug name)",
                            "is valid for compare (true/false)"};
  bool result = debug_output_csv_row(fout, header);
  CGA_INTERFACE& store = *current_store();
  // A fresh atom of the type, made just to ask the store and the filters about it. It has to be
  // destroyed again, which happens after the last row.
  CDB_ATOM_NODE* const prototype = store.create_cdb_atom_node(atom_type);
  if (!prototype) {
    // Without a prototype there is nothing to ask, so the file gets the header line alone and the
    // answer is that of the header.
    gen_write_debug_file(path, fout.view());
    return result;
  }
  CUT_DEBUG_CSV_INFO row;
  row.atom_type_user_name = m_translator.get_user_string_name(atom_type);
  row.atom_type_debug_name = m_translator.get_debug_string_name(atom_type);
  // `kind_id` is passed for its type, from which the lambda takes the enumeration to walk; its
  // value is not used. The calls below run in order, and that is the order of the kinds in the
  // table.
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
    // An object parameter counts as present when its type can be read. No object is created for
    // the table, unlike in OBJECT_COMPARE_HELPER.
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
  // Comes after the port rows, the last to read the prototype. The text no longer depends on the
  // atom, so the file can be written afterwards.
  CDB_ATOM_FACTORY::destroy_node(prototype);
  gen_write_debug_file(path, fout.view());
  return result;
}
