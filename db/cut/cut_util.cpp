/*
 * Gathers helpers that work on netlist atoms. One part owns the logic and I/O utilities of a
 * device family; the others copy parameters between atoms, compute a checksum of a netlist, move a
 * netlist to new instance name ids, and recognise pins wired to a JTAG block. The parameter
 * copying and the id remapping both go through the current CGA interface, which must exist before
 * they are called. The parts are otherwise independent, and the one piece of changeable state they
 * keep for the whole process is the atom modification manager pointer.
 */
#include "cut_util_sys.h"

#include <cstdint>
#include <memory>

#include "brevant_fmt_sys.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_le_sys.h"
#include "cut_io_property_symbols.h"
#include "cut_misc_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dmgr/dmgr_utility.h"
#include "gen/gen_log.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "ksym_sys.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;

// Nothing here deletes the manager, so whoever registers one must keep it alive for as long as
// callers may fetch it, or register another pointer first.
AMM_ATOM_MOD_MANAGER* l_atom_mod = nullptr;
}  // namespace

// The utilities of one family; the record owns both.
class CUT_UTIL_IMPL {
 public:
  // Starts with both pointers null, so the record can be destroyed even if create_utilities never
  // ran or stopped halfway.
  CUT_UTIL_IMPL() = default;
  // The utilities for the family and segment exactly as given.
  CUT_UTIL_IMPL(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment) { create_utilities(family, segment); }
  // Deleting null does nothing, so a family that has just one of the utilities, or neither, needs
  // no special case.
  ~CUT_UTIL_IMPL() {
    delete m_le;
    m_le = nullptr;
    delete m_io;
  }
  // A copy would hold the same two pointers, and both records would then delete them.
  CUT_UTIL_IMPL(CUT_UTIL_IMPL const&) = delete;
  CUT_UTIL_IMPL& operator=(CUT_UTIL_IMPL const&) = delete;

  // A utility that is not available for the family leaves its pointer null. The pointers are
  // overwritten without deleting what they held, so this must run at most once for each record.
  void create_utilities(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment) {
    if (CUT_ATOM_LE::is_available(family)) m_le = CUT_ATOM_LE::create_util(segment, family);
    if (CUT_ATOM_IO::is_available(family)) m_io = CUT_ATOM_IO::create_util(segment, family, false);
  }

  CUT_ATOM_LE* m_le = nullptr;
  CUT_ATOM_IO* m_io = nullptr;
};

// The family is first reduced to its base family, unlike in the CUT_UTIL_IMPL constructor, which
// uses the family as given. A null segment selects the default one.
CUT_UTIL::CUT_UTIL(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment) : m_impl(nullptr) {
  if (!segment) segment = MEM_SEGMENT::get_default_segment();
  DEV_FAMILY_ENUM const base = DEV_FAMILY_MANAGER::get_base_family_enum(family);
  // If creating a utility throws, the destructor of CUT_UTIL does not run, so the unique_ptr frees
  // the record and whatever it already owns. Ownership passes to m_impl only once both steps have
  // succeeded.
  auto impl = std::make_unique<CUT_UTIL_IMPL>();
  impl->create_utilities(base, segment);
  m_impl = impl.release();
}

CUT_UTIL::~CUT_UTIL() { delete m_impl; }

// Null when the family has no such utility, so callers must check; the same holds for
// get_cut_io(). The object stays owned by this CUT_UTIL and dies with it.
CUT_ATOM_LE* CUT_UTIL::get_cut_le() const { return m_impl->m_le; }

CUT_ATOM_IO* CUT_UTIL::get_cut_io() const { return m_impl->m_io; }

void CUT_UTIL::set_atom_mod_manager(AMM_ATOM_MOD_MANAGER* manager) { l_atom_mod = manager; }

AMM_ATOM_MOD_MANAGER* CUT_UTIL::get_atom_mod_manager() { return l_atom_mod; }

namespace {

CGA_INTERFACE* store_or_die() {
  CGA_INTERFACE* cga_iface = cga_current_interface();
  KASSERT(cga_iface != 0);
  return cga_iface;
}

// The writes of one copier, added to the caller's counters (those given) after its scan.
class COPY_COUNTS {
 public:
  // The conditional yields the member itself and not a copy, so the increment reaches the chosen
  // counter.
  void count(bool accepted) { ++(accepted ? m_copied : m_failed); }
  // Adds to the caller's counters instead of setting them, so that several copiers can share one
  // pair: a counter at 5 reads 8 after a copier that wrote 3 values. The caller must therefore
  // zero them before the first call.
  void add_to(unsigned* copied, unsigned* failed) const {
    if (copied) *copied += m_copied;
    if (failed) *failed += m_failed;
  }

 private:
  unsigned m_copied = 0;
  unsigned m_failed = 0;
};

// Copies every id of a kind the source has, through one holder reused for all ids.
template <class ID, class VALUE, class ARG>
void copy_kind(CGA_KIND kind, bool (CGA_INTERFACE::*get)(CDB_ATOM_NODE const*, ID, VALUE*) const,
               bool (CGA_INTERFACE::*set)(CDB_ATOM_NODE*, ID, ARG), CDB_ATOM_NODE const& source,
               CDB_ATOM_NODE& destination, unsigned* copied, unsigned* failed) {
  CGA_INTERFACE* cga_iface = store_or_die();
  VALUE holder{};
  COPY_COUNTS counts;
  for (int i = 0, bound = cga_kind_id_count(kind); i < bound; ++i) {
    ID const id = static_cast<ID>(i);
    // An id the source does not have is skipped, which leaves the destination's own value in place
    // and counts as neither copied nor failed. If the source has 4 of 10 ids and the destination
    // refuses one, copied grows by 3 and failed by 1.
    if (!(cga_iface->*get)(&source, id, &holder)) continue;
    counts.count((cga_iface->*set)(&destination, id, holder));
  }
  counts.add_to(copied, failed);
}

}  // namespace

// The typed pointer selects the getter by its exact signature and fixes ID and VALUE for
// copy_kind, while ARG is deduced from the setter. That lets a setter take its value in a
// different form from the getter's holder.
#define CUT_COPY_VALUE_KIND(name, KIND, ID, VALUE)                                                           \
  void CUT_UTIL::copy_cga_##name##_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination,       \
                                              unsigned* copied, unsigned* failed) {                          \
    bool (CGA_INTERFACE::*get)(CDB_ATOM_NODE const*, ID, VALUE*) const = &CGA_INTERFACE::get_##name##_data;  \
    copy_kind(CGA_KIND_##KIND, get, &CGA_INTERFACE::set_##name##_data, source, destination, copied, failed); \
  }
// Some kinds share a value type, such as bitvec with flag and hdbid with uint. The id enumeration
// and the CGA_KIND constant keep them apart, so both must belong to the same kind in a row.
CUT_COPY_VALUE_KIND(bitvec, BITVEC, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR)
CUT_COPY_VALUE_KIND(bool, BOOL, CGA_BOOL_DATA_ENUM, bool)
CUT_COPY_VALUE_KIND(flag, FLAG, CGA_FLAG_DATA_ENUM, KTL_BOOL_VECTOR)
CUT_COPY_VALUE_KIND(hdbid, HDBID, CGA_HDBID_DATA_ENUM, unsigned)
CUT_COPY_VALUE_KIND(int, INT, CGA_INT_DATA_ENUM, int)
CUT_COPY_VALUE_KIND(lutmask, LUTMASK, CGA_LUTMASK_DATA_ENUM, CDB_LUTMASK)
CUT_COPY_VALUE_KIND(qword, QWORD, CGA_QWORD_DATA_ENUM, std::uint64_t)
CUT_COPY_VALUE_KIND(string, STRING, CGA_STRING_DATA_ENUM, std::string)
CUT_COPY_VALUE_KIND(time, TIME, CGA_TIME_DATA_ENUM, CGA_TIME_VALUE)
CUT_COPY_VALUE_KIND(uint, UINT, CGA_UINT_DATA_ENUM, unsigned)
#undef CUT_COPY_VALUE_KIND

// Enumerated values are read into a value holder and written as its integer.
void CUT_UTIL::copy_cga_enum_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                        unsigned* failed) {
  CGA_INTERFACE* cga_iface = store_or_die();
  KTL_ENUM_BASE holder;
  COPY_COUNTS counts;
  for (int i = 0, bound = cga_kind_id_count(CGA_KIND_ENUM); i < bound; ++i) {
    auto const id = static_cast<CGA_ENUM_DATA_ENUM>(i);
    if (!cga_iface->get_enum_data(&source, id, &holder)) continue;
    // The setter takes the integer inside the holder and not the holder itself, which is why this
    // kind does not go through copy_kind.
    counts.count(cga_iface->set_enum_data(&destination, id, holder.get_int_value()));
  }
  counts.add_to(copied, failed);
}

void CUT_UTIL::copy_cga_object_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                          unsigned* failed) {
  CGA_INTERFACE* cga_iface = store_or_die();
  COPY_COUNTS counts;
  int type = -1;
  for (int i = 0, bound = cga_kind_id_count(CGA_KIND_OBJECT); i < bound; ++i) {
    auto const id = static_cast<CGA_OBJECT_DATA_ENUM>(i);
    // The type has to be known first, because the data is read into an object of that type.
    if (!cga_iface->get_object_type(&source, id, &type)) continue;
    CGA_OBJECT* shared = cga_static_object(type);
    // A type without a static object, or a failed read, is passed over without being counted, so
    // failed reports refused writes alone. The object is borrowed, not owned, and its content is
    // written out before the next id is handled.
    if (!shared || !cga_iface->get_object_data(&source, id, shared)) continue;
    counts.count(cga_iface->set_object_data(&destination, id, shared));
  }
  counts.add_to(copied, failed);
}

void CUT_UTIL::copy_cga_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                   unsigned* failed) {
  using COPIER = void (*)(CDB_ATOM_NODE const&, CDB_ATOM_NODE&, unsigned*, unsigned*);
  // The twelve entries are the ten copiers made by the macro plus those for enumerations and
  // objects. A new kind needs an entry here as well as a copier, or this function will not copy
  // it.
  static constexpr COPIER COPIERS[] = {
      &copy_cga_bitvec_parameters, &copy_cga_bool_parameters, &copy_cga_enum_parameters,    &copy_cga_flag_parameters,
      &copy_cga_hdbid_parameters,  &copy_cga_int_parameters,  &copy_cga_lutmask_parameters, &copy_cga_qword_parameters,
      &copy_cga_string_parameters, &copy_cga_time_parameters, &copy_cga_uint_parameters,    &copy_cga_object_parameters,
  };

  for (COPIER copy : COPIERS) copy(source, destination, copied, failed);
}

namespace {

// One atom's share of the synthesis cookie; every step wraps modulo 2^64. Output terms
// weigh 2, 3 ... in slot order, input terms continue after them.
std::uint64_t atom_cookie(CDB_ATOM_NODE const& atom) {
  HDB_INSTANCE_NAME const* name = atom.get_instance_name();
  // Adding 1 keeps the product from vanishing for an atom without a name. With name id 9 and basic
  // type 4, the atom's first term is 10 * 5 = 50.
  std::uint32_t const name_term = (name ? name->get_id() : 0u) + 1u;
  // The type is narrowed to 16 signed bits and later sign-extended to 64, so a negative value acts
  // as a subtraction modulo 2^64. These conversions are part of the result: changing a width or a
  // sign changes the cookie.
  std::int32_t const basic_term = static_cast<std::int16_t>(atom.get_basic_type()) + 1;
  std::uint64_t sum = std::uint64_t{name_term} * static_cast<std::uint64_t>(std::int64_t{basic_term});
  std::uint64_t weight = 1;
  for (CDB_ATOM_OTERM const* oterm : atom.coterms()) {
    auto const use = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(oterm->get_any_usage_as())});
    // The increment comes first, so for an atom with two output terms the weights are 2 and 3 and
    // its first input term gets 4. A first output term with name id 7 and usage 3 adds 2 * 7 * 3 =
    // 42.
    sum += ++weight * oterm->get_instance_name_id() * use;
  }
  for (CDB_ATOM_ITERM const* iterm : atom.citerms()) {
    auto const port = static_cast<std::uint64_t>(std::int64_t{static_cast<std::int32_t>(iterm->get_port_type())});
    CDB_ATOM_OTERM const* driver = iterm->get_source_flatten_w_virtual();
    // An input without a driver uses 1, so its port still contributes to the sum. The addition is
    // done in 32 bits and wraps there before it is widened.
    std::uint64_t const driver_term = driver ? std::uint32_t{driver->get_instance_name_id() + 1u} : 1u;
    sum += ++weight * port * driver_term;
  }
  return sum;
}

}  // namespace

void CUT_UTIL::print_synthesis_netlist_cookie(CDB_ATOM_NETLIST* netlist, std::string& label) {
  GEN_PROFILE_SCOPE const scope("CUT", "CUT_UTIL::print_synthesis_netlist_cookie", 0x7ffffeff);
  // Leaves before walking the netlist unless one of the two switches is on, so an ordinary run
  // does not pay for the sum.
  if (!cfg_is_on("debug_msg") && !cfg_is_on("gen_print_cookie_out")) return;
  KASSERT(netlist != nullptr);
  std::uint64_t cookie = 0;
  // The atoms' shares are simply added, so the order in which atoms are visited does not affect
  // the cookie. The order of terms inside an atom does, through their weights.
  CUT_MISC::for_each_atom(*netlist, [&cookie](CDB_ATOM_NODE const& atom) { cookie += atom_cookie(atom); });
  int const source = MSG_POST::s_source_id;
  // Source ids -1 and 0 give no prefix; source 3 gives "03_". The prefix appears in the debug
  // message alone, not in the logged cookie.
  std::string const prefix = source != -1 && source != 0 ? BREVANT::fmt_sprintf("%02d_", source) : std::string();
  if (msg_vdebug_is_enabled(2)) {
    std::string const text =
        BREVANT::fmt_format_checked("Synthesis atom netlist cookie {}: {}{}", label, prefix, cookie);
    msg_local_vdebug_no_checking_impl(KMODULE_NAME, "%s", text.c_str());
  }
  gen_log_cookie(("Atom Netlist (" + label + ")").c_str(), cookie);
}

namespace {

using NAME_ID_MAP = KTL_HASH_LITE<unsigned, unsigned>;

void remap_netlist_own_id(CDB_ATOM_NETLIST& netlist, NAME_ID_MAP const& map) {
  std::uint32_t const id = netlist.get_instance_name_id();
  // An empty map, like an id the map lacks, falls through to the check below.
  if (auto found = map.find(id); !map.empty() && found != map.end()) {
    netlist.set_instance_name_id(0);
    netlist.set_instance_name_id(found->second);
    return;
  }
  // An unmapped id is accepted as long as it already resolves to an instance name; otherwise the
  // netlist would be left with an id that names nothing.
  if (!netlist.get_instance_name()) KINTERNAL_ERROR(BREVANT::fmt_sprintf("Invalid netlist HDB_ID: %d", id));
  msg_vdebug_impl(2, "%s",
                  BREVANT::fmt_sprintf("No need to remap iname for netlist: \"%s\"",
                                       netlist.get_instance_name()->get_short_hpath(HDB_HPATH_FORMAT_FULL))
                      .c_str());
}

// Mapped hierarchy-id parameters take their new id; unmapped ones are cleared.
void remap_hdbid_parameters(CGA_INTERFACE& cga_iface, CDB_ATOM_NODE& atom, NAME_ID_MAP const& map, bool debug) {
  for (int k = 0, bound = cga_kind_id_count(CGA_KIND_HDBID); k < bound; ++k) {
    auto const id = static_cast<CGA_HDBID_DATA_ENUM>(k);
    unsigned value = 0;
    // A value of 0 means that no name is set, so it is left alone and not reported as unmapped.
    if (!cga_iface.get_hdbid_data(&atom, id, &value) || value == 0) continue;
    // Stays 0 unless the map has an entry, and the write below then clears the parameter. With a
    // map of 12 to 340, a value of 12 becomes 340 and a value of 13 becomes 0.
    unsigned global_id = 0;
    if (auto found = map.find(value); found != map.end()) {
      global_id = found->second;
      // A mapping to 0 would look the same as an unmapped name, so it is ruled out.
      KASSERT(global_id > 0);
    } else if (debug) {
      msg_vdebug_impl(2, "%s",
                      BREVANT::fmt_sprintf("ERROR: Node %d has name enum %d with unmapped local name %d",
                                           atom.get_id(), k, value)
                          .c_str());
    }
    cga_iface.set_hdbid_data(&atom, id, global_id);
  }
}

// Stricter than the parameters above: an output term whose name has no mapping raises an internal
// error instead of being cleared. An id of 0 is accepted on a black box alone.
void remap_oterm_name_ids(CDB_ATOM_NODE& node, NAME_ID_MAP const& map) {
  for (CDB_ATOM_OTERM* oterm : node.oterms()) {
    std::uint32_t const id = oterm->get_instance_name_id();
    if (id == 0) {
      if (!node.is_blackbox()) KINTERNAL_ERROR("node.is_box()");
      continue;
    }
    auto const found = map.find(id);
    if (found == map.end()) {
      // The name is looked up just for the message, and it may be missing, hence the "<null>"
      // text.
      HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
      KINTERNAL_ERROR(BREVANT::fmt_sprintf("Tried to find new mapping for HDB name %d but couldn't (%s)", id,
                                           name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : "<null>"));
    }
    oterm->set_instance_name_id(found->second);
  }
}

}  // namespace

// Apply a map once: a second call would look up the new ids as if they were old ones, clearing
// parameters or raising an error where they have no entry. Problems are raised as internal errors,
// so the returned value carries no failure.
bool CUT_UTIL::remap_netlist_name_ids(CDB_ATOM_NETLIST* netlist, KTL_HASH_LITE<unsigned, unsigned>* map) {
  KASSERT(netlist != nullptr && map != nullptr);
  bool const debug = cfg_is_on("kic_pdb_debug", false);
  remap_netlist_own_id(*netlist, *map);
  CGA_INTERFACE* cga_iface = cga_current_interface();
  if (!cga_iface) KINTERNAL_ERROR("cga_iface");
  // One pass handles both the parameters and the output names of an atom. The map is only read, so
  // the result does not depend on the order of the atoms.
  CUT_MISC::for_each_atom(*netlist, [&](CDB_ATOM_NODE& atom) {
    remap_hdbid_parameters(*cga_iface, atom, *map, debug);
    remap_oterm_name_ids(atom, *map);
  });
  return true;
}

namespace {

using INPUT_PORT_SYMBOL = KSYM_SCOPED_SYMBOL<DB_INPUT_PORT_TYPE_NAMESPACE>;
using OUTPUT_PORT_SYMBOL = KSYM_SCOPED_SYMBOL<DB_OUTPUT_PORT_TYPE_NAMESPACE>;

bool is_jtag_block(CDB_ATOM_NODE const* atom) { return atom->is_jtag_ela() || atom->is_sdm_jtag_ela(); }

// The type is compared as a symbol, and the symbol is built once, on the first call.
bool is_cb_core(CDB_ATOM_NODE const* atom) {
  static KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE> const cb_core("CB_CORE");
  return atom->get_type_sym() == cb_core;
}

// A JTAG block's TMS, TCK, TDI or NTRST input.
bool is_jtag_input(CDB_ATOM_ITERM const* iterm) {
  return is_jtag_block(iterm->get_atom()) && (iterm->is_used_as(DB_IPORT_TMS) || iterm->is_used_as(DB_IPORT_TCK) ||
                                              iterm->is_used_as(DB_IPORT_TDI) || iterm->is_used_as(DB_IPORT_NTRST));
}

// These ports are recognised by symbol and not by DB_INPUT_PORT_TYPE constant. There are three of
// them, with no counterpart here to the NTRST input that is_jtag_input accepts.
bool is_cb_core_jtag_input(CDB_ATOM_ITERM const* iterm) {
  static INPUT_PORT_SYMBOL const tck("DB_IPORT_TCK_DATAIN");
  static INPUT_PORT_SYMBOL const tdi("DB_IPORT_TDI_DATAIN");
  static INPUT_PORT_SYMBOL const tms("DB_IPORT_TMS_DATAIN");
  KSYM const usage = iterm->get_any_usage_as_symbol();
  return is_cb_core(iterm->get_atom()) && (usage == tck || usage == tdi || usage == tms);
}

// The driver of a connected input that is not tied to a constant; else null.
CDB_ATOM_OTERM* driver_of(CDB_ATOM_ITERM const* iterm) {
  // Accepts null, so the result of a port lookup can be passed in directly.
  if (!iterm || !iterm->is_connected(false) || iterm->is_vcc_or_gnd()) return nullptr;
  return iterm->get_source(CDB_TRAVERSE::FLATTEN);
}

// The pad's output reaches a JTAG input, directly or through its input buffer.
bool pad_feeds_jtag_input(CDB_ATOM_NODE const* pad) {
  CDB_ATOM_OTERM const* out = pad->get_output_term_by_type(DB_OPORT_PAD_DATAOUT);
  if (!cdb_is_connected(out, CDB_TRAVERSE::FLATTEN)) return false;
  // The pad's output is expected to have a single fan-out here. The connection test above comes
  // first so that an unconnected pad answers false without reaching this call.
  CDB_ATOM_ITERM const* fanout = out->get_only_fanout_or_die(CDB_TRAVERSE::FLATTEN);
  if (fanout->get_atom()->is_io_ibuf()) {
    CDB_ATOM_OTERM const* buffered = fanout->get_atom()->get_output_term_by_type(DB_OPORT_BUF_DATAOUT);
    // Unlike the pad itself, a buffer may have no load or several, and the answer is then false. A
    // pad feeding a buffer whose one load is TDI gives true; with a second load it gives false.
    if (!buffered || !buffered->has_fanout_exactly(1, CDB_TRAVERSE::FLATTEN)) return false;
    fanout = buffered->get_first_fanout(CDB_TRAVERSE::FLATTEN);
    if (!fanout) return false;
  }
  return fanout->is_connected(false) && (is_jtag_input(fanout) || is_cb_core_jtag_input(fanout));
}

bool is_freyamo_device() {
  // Without a current device the answer is false, and the exception for port atoms in
  // pad_driven_by_jtag_output does not apply.
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device && device->get_basic_info()->get_family_enum() == DEV_FAMILY_FREYAMO;
}

// The pad's input is driven, through its output buffer, by a JTAG block's TDO.
bool pad_driven_by_jtag_output(CDB_ATOM_NODE const* pad) {
  CDB_ATOM_OTERM const* buffer_out = driver_of(pad->get_input_term_by_type(DB_IPORT_PAD_DATAIN));
  if (!buffer_out) return false;
  CDB_ATOM_NODE const* buffer = buffer_out->get_atom();
  // A pad may be driven by an output buffer or, on this one device family, by a port atom. Any
  // other driver is treated as a broken netlist and raises an internal error, not a plain false.
  if (!buffer->is_io_obuf() && !(buffer->is_port() && is_freyamo_device())) {
    HDB_INSTANCE_NAME const* name = buffer_out->get_instance_name();
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Korvane detected PAD has a source that is not an OBUF: %s",
                                         name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string()));
  }
  // Walks one step further back, from the buffer to whatever drives its data input. An undriven or
  // constant input ends the search with false.
  CDB_ATOM_OTERM const* core = driver_of(buffer->get_input_term_by_type(DB_IPORT_OBUF_DATAIN));
  if (!core) return false;
  static OUTPUT_PORT_SYMBOL const tdo("DB_OPORT_TDO_DATAOUT");
  return (is_jtag_block(core->get_atom()) && core->is_used_as(DB_OPORT_TDO)) ||
         (is_cb_core(core->get_atom()) && core->get_any_usage_as_symbol() == tdo);
}

// An input pin whose output's first fan-out is a JTAG input.
bool input_pin_feeds_jtag_input(CDB_ATOM_NODE const* pin) {
  for (CDB_ATOM_OTERM const* out : pin->coterms()) {
    if (!cdb_is_connected(out, CDB_TRAVERSE::FLATTEN)) continue;
    CDB_ATOM_ITERM const* fanout = out->get_first_fanout(CDB_TRAVERSE::FLATTEN);
    if (fanout && fanout->is_connected(false) && is_jtag_input(fanout)) return true;
  }
  return false;
}

// Checks that the atom has the data port before asking for its term. The driver must satisfy
// is_jtag_ela(); the SDM kind that is_jtag_block also accepts does not count here.
bool output_pin_driven_by_jtag_output(CDB_ATOM_NODE const* pin) {
  if (!pin->implements(DB_DATA_IN)) return false;
  CDB_ATOM_ITERM const* in = pin->get_input_term_by_type(DB_DATA_IN);
  if (!in || !in->is_connected(false)) return false;
  CDB_ATOM_OTERM const* source = in->get_source(CDB_TRAVERSE::FLATTEN);
  return source && source->get_atom()->is_jtag_ela() && source->is_used_as(DB_OPORT_TDO);
}

}  // namespace

// Pads are handled before pins and may match in either direction, as the fed or the driving side.
// A pin is judged by its direction bits: the input bit is tested first, so a pin with both bits
// set is judged as an input, and a pin with neither gives false.
bool CUT_UTIL::is_jtag_pin(CDB_ATOM_NODE* atom) {
  if (atom->is_io_pad()) return pad_feeds_jtag_input(atom) || pad_driven_by_jtag_output(atom);
  if (!atom->is_pin()) return false;
  if (atom->test_bit(CDB_ATOM_BITS_INPUT)) return input_pin_feeds_jtag_input(atom);
  if (atom->test_bit(CDB_ATOM_BITS_OUTPUT)) return output_pin_driven_by_jtag_output(atom);
  return false;
}
