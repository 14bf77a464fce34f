// The netlist dumper's facade: the choice of its implementation, the text dumper's
// options and switches, the debug-name hook and the debug names, and the sort order.
#include "cut_atom_dumper_sys.h"

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cfg/cfg.h"
#include "cfg/cfg_user_ini_id.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_dumper_impl.h"
#include "cut_parameter_util_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_family_manager.h"
#include "fio/fio_path.h"
#include "hdb/hdb_instance_name.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Puts one dumper class in front of two implementations and picks between them in its constructor,
// from the chip's internal family and a user switch. The free dump function builds such a dumper
// for the running compilation's chip and discards it after a single dump. The text dumper's
// options are read when it is constructed, while the debug-name and partition switches are read
// once, at static initialization. get_debug_name asks a file-wide hook pointer before it turns to
// either built-in numbering scheme.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

bool const l_use_name_ids_for_debug_names = cfg_is_on("cut_atom_dumper_use_name_ids");
bool const l_show_partitions = cfg_is_on("cut_atom_dumper_show_partitions");
std::function<std::string(unsigned int)> const* l_custom_name_fn = nullptr;

// The user switch forces the text dumper even for a family with the trait. make_impl tests the
// chip for null before it calls this.
bool store_writes_the_dump(CDB_CHIP_DB_ENTRY const* chip) {
  DEV_FAMILY_ENUM const family = CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW(chip).get_internal_family_enum();
  return DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_HAS_CGA_SUPPORT) &&
         !cfg_user_ini_is_on(cfg_user_ini_id("dump_text_netlist_of_store_families"), false);
}

// The caller owns the result, and the dumper's destructor deletes it. Without a chip there is no
// family to ask, so a null chip gets the text dumper, which accepts one.
CUT_ATOM_DUMPER_IMPL* make_impl(CDB_CHIP_DB_ENTRY* chip) {
  if (chip && store_writes_the_dump(chip)) return new CUT_ATOM_DUMPER_ATM_IMPL(chip);
  return new CUT_ATOM_DUMPER_OLD_IMPL(chip);
}

// The running compilation's chip entry; null where any step has none.
CDB_CHIP_DB_ENTRY* compilation_chip_entry() {
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  if (!facade) return nullptr;
  CDB_DB_ENTRIES const* entries = CDB_CMP_ENTRY::get_db_entries(facade->get_design_namespace());
  return entries ? entries->get_chip_db_entry() : nullptr;
}

// Zero stands for an atom without a name, so with name ids switched on all unnamed atoms print as
// n_0.
std::uint32_t instance_name_id(CDB_ATOM_NODE const& atom) {
  HDB_INSTANCE_NAME const* name = atom.get_instance_name();
  return name ? name->get_id() : 0;
}

std::uint32_t name_id(CDB_ATOM_OTERM const& oterm) {
  // The id kept on the term wins; zero there means it has none, and the term's name object is
  // asked next.
  if (std::uint32_t const id = oterm.get_instance_name_id()) return id;
  HDB_INSTANCE_NAME const* name = oterm.get_instance_name();
  return name ? name->get_id() : 0;
}

}  // namespace

CUT_ATOM_DUMPER::CUT_ATOM_DUMPER(CDB_CHIP_DB_ENTRY* chip) : m_impl(make_impl(chip)) {}

CUT_ATOM_DUMPER::~CUT_ATOM_DUMPER() { delete m_impl; }

// Takes the netlist from the chip given at construction, so a dumper made without a chip raises an
// internal error here. dump_atom_netlist gets its netlist from the caller and makes no such test.
void CUT_ATOM_DUMPER::dump_current_atom_netlist(FIO_PATH const& path, bool dump_device_options,
                                                bool dump_constraints) {
  CDB_CHIP_DB_ENTRY const* chip = m_impl->chip();
  if (!chip) KINTERNAL_ERROR("m_chip");
  m_impl->dump_atom_netlist(path, chip->get_atom_netlist(), dump_device_options, dump_constraints);
}

void CUT_ATOM_DUMPER::dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                                        bool dump_constraints) {
  m_impl->dump_atom_netlist(path, netlist, dump_device_options, dump_constraints);
}

void CUT_ATOM_DUMPER::dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) { m_impl->dump_atom(out, atom); }

void cut_dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                           bool dump_constraints) {
  CUT_ATOM_DUMPER(compilation_chip_entry()).dump_atom_netlist(path, netlist, dump_device_options, dump_constraints);
}

// Only the pointer is kept, so the function object must live as long as names are asked for. Null
// brings back the built-in names.
void cut_dump_atom_set_debug_name_fn(std::function<std::string(unsigned int)> const* name_fn) {
  l_custom_name_fn = name_fn;
}

CUT_ATOM_DUMPER_OLD_IMPL::OPTIONS CUT_ATOM_DUMPER_OLD_IMPL::OPTIONS::read() {
  // The rows expand to designated initializers, so they must stand in the order in which OPTIONS
  // declares its members.
  return OPTIONS{
#define CUT_ATOM_DUMPER_OPTION(member, key, default_value) .member = cfg_is_on(key, default_value),
#include "cut_atom_dumper_options.def"
  };
}

CUT_ATOM_DUMPER_OLD_IMPL::CUT_ATOM_DUMPER_OLD_IMPL(CDB_CHIP_DB_ENTRY* chip)
    : CUT_ATOM_DUMPER_IMPL(chip), m_options(OPTIONS::read()) {
  // Without a chip both helpers stay null, and skips_parameters tests for that. The parameter
  // helper receives a bare pointer to m_util, which therefore has to be made first.
  if (chip) {
    auto const family = static_cast<DEV_FAMILY_ENUM>(chip->get_base_family_enum());
    m_util = std::make_unique<CUT_UTIL>(family, MEM_SEGMENT::get_default_segment());
    m_param_util = std::make_unique<CUT_PARAMETER_UTIL>(m_util.get());
  }
}

CUT_ATOM_DUMPER_OLD_IMPL::~CUT_ATOM_DUMPER_OLD_IMPL() = default;

// An atom with id 12 and name id 40 prints as n_12, or as n_40 with name ids switched on. The hook
// gets the name id whatever that switch says.
std::string CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(CDB_ATOM_NODE const& atom) {
  if (l_custom_name_fn) return (*l_custom_name_fn)(instance_name_id(atom));
  return BREVANT::fmt_sprintf("n_%d", l_use_name_ids_for_debug_names ? instance_name_id(atom) : atom.get_id());
}

std::string CUT_ATOM_DUMPER_OLD_IMPL::get_debug_name(CDB_ATOM_OTERM const& oterm) {
  if (l_custom_name_fn) return (*l_custom_name_fn)(name_id(oterm));
  if (l_use_name_ids_for_debug_names) return BREVANT::fmt_sprintf("n_%d", name_id(oterm));
  // The port index keeps the terms of one atom apart: port index 3 of atom 12 gives n_12_3.
  return BREVANT::fmt_sprintf("n_%d_%d", oterm.get_atom()->get_id(), oterm.get_port_index());
}

// Ignores the hook and the switches. An atom with short path "a" and port symbol "X" at port index
// 2 gives "a_[X]_2"; for an unnamed atom the text starts at "_[".
std::string CUT_ATOM_DUMPER_OLD_IMPL::get_eco_debug_name(CDB_ATOM_OTERM const& oterm) {
  std::string name;
  if (HDB_INSTANCE_NAME const* atom_name = oterm.get_atom()->get_instance_name()) atom_name->get_short_hpath(&name);
  name += "_[";
  name += oterm.get_port_symbol().cname();
  name += "]_";
  name += std::to_string(oterm.get_port_index());
  return name;
}

bool CUT_ATOM_DUMPER_OLD_IMPL::use_family_specific_wys_names() {
  // The static object is made on the first call and then shared by all text dumpers.
  static CFG_READ_ONCE_SWITCH const on("cut_atom_dump_use_family_specific_wys_names", true);
  return on.is_on();
}

bool CUT_ATOM_DUMPER_OLD_IMPL::show_params_of_atoms_without_fanout() {
  static CFG_READ_ONCE_SWITCH const on("cut_atom_dumper_show_params_of_atoms_without_fanout", false);
  return on.is_on();
}

bool CUT_ATOM_DUMPER_OLD_IMPL::dump_atom_netlist_local_only() {
  static CFG_READ_ONCE_SWITCH const on("khd_dump_atom_netlist_local_only", false);
  return on.is_on();
}

bool CUT_ATOM_DUMPER_OLD_IMPL::use_name_ids_for_debug_names() { return l_use_name_ids_for_debug_names; }

bool CUT_ATOM_DUMPER_OLD_IMPL::show_partitions() { return l_show_partitions; }

std::string cut_atom_hpath_sort_key(CDB_ATOM_NODE const& atom) {
  HDB_INSTANCE_NAME const* name = atom.get_instance_name();
  if (!name) return "<unnamed>";
  std::string path;
  name->get_hpath_to_root(&path);
  return path;
}

// Atoms with equal paths, and all unnamed ones, compare as equivalent, so their order among
// themselves is up to the sort. Both paths are built anew for each comparison.
bool cut_order_atom_nodes_by_hpath(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) {
  if (!a) KINTERNAL_ERROR("atom_node1");
  if (!b) KINTERNAL_ERROR("atom_node2");
  return cut_atom_hpath_sort_key(*a) < cut_atom_hpath_sort_key(*b);
}
