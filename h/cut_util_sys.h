#pragma once
// The per-family utility context: created for a device family (mapped to its base
// family) and a memory segment, it owns that family's I/O utility and the slot of its
// logic-element utility, which no family fills. It also holds the process-wide
// atom-modification manager that an outside tool installs, and the static helpers
// over whole netlists and atoms' parameters.
#include <string>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "dtm/dtm_node.h"
#include "hdb/hdb_instance_name.h"
#include "ktl_hash_lite_sys.h"

class AMM_ATOM_MOD_MANAGER;
class CDB_ATOM_ITERM;
class CDB_CHIP_DB_ENTRY;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CMP_FACADE;
class CUT_ATOM_IO;
class CUT_ATOM_LE;
class CUT_UTIL_IMPL;
class MEM_SEGMENT;
class MSG_I;

class CUT_EXPORT CUT_UTIL {
 public:
  // A null segment means the default segment.
  CUT_UTIL(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment);
  // Deletes the LE utility, then the I/O utility.
  ~CUT_UTIL();
  CUT_UTIL(CUT_UTIL const&) = delete;
  CUT_UTIL& operator=(CUT_UTIL const&) = delete;

  // Null for every family.
  CUT_ATOM_LE* get_cut_le() const;
  // Owned by the context; not to be used after it is destroyed.
  CUT_ATOM_IO* get_cut_io() const;

  // Not owned; null clears it. The installing tool sets it before the library reads it.
  static void set_atom_mod_manager(AMM_ATOM_MOD_MANAGER* manager);
  static AMM_ATOM_MOD_MANAGER* get_atom_mod_manager();

 // Atom predicates and small atom operations (cut_util_atom_ops.cpp).
  // Whether the assembler treats the term specially: its own mark, and on a RAM
  // block an address bit beyond its port's address width and every term of its other
  // assembler ports (write enables among them). Uses nothing of the context.
  bool is_special_iterm_for_asm(CDB_ATOM_ITERM const* term) const;
  // The timing model's maximum data rate of the standard at a horizontal or vertical
  // I/O pad (DTM_HPAD, DTM_VPAD): input rate when `input`, else output rate.
  static double get_max_io_rate(DEV_IO_STANDARD_ENUM standard, DTM_NODE_ENUM pad_kind, bool input);
  // Ors the flag into the flags of every name of the atom and their partners: the
  // names its hierarchy-name parameters 0 to 8 give, and its output terms' names.
  static void add_flag_to_all_atom_names(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME_FLAG flag);
  // Unplaces the atom; with `clear`, also clears its bool parameter 12 when set.
  static void unplace_postfit_node(CDB_ATOM_NODE* atom, bool clear);
  // An input pin (not bidirectional) none of whose output terms is connected.
  static bool is_pure_dangling_input_pin(CDB_ATOM_NODE const* atom);
  // An input pin (not bidirectional) whose fan-outs all reach dangling KIC cells.
  static bool is_dangling_input_pin(CDB_ATOM_NODE const* atom);
  static bool is_kic_dangling_lcell(CDB_ATOM_NODE const* atom);
  // A power of two within the current device's divisor range (basic items 44 and
  // 45, else 1 to 256). An illegal one posts an error located at the atom, if given.
  static bool check_crc_clock_divisor(int divisor, CDB_ATOM_NODE const* atom);
  // The user text of the mode's settings value.
  static std::string get_user_string(CDB_MGR_PROGRAMMING_MODE_ENUM mode);
  static bool is_hps_hhp_atom(CDB_ATOM_NODE const* atom);
  static bool is_dqs(CDB_ATOM_NODE const* atom);
  static bool old_is_dqs(HDB_INSTANCE_NAME* name);
  static int old_get_dqs_period(HDB_INSTANCE_NAME* name);
  static int old_get_dqs_phase_shift(HDB_INSTANCE_NAME* name);

  // Names, signal sources and atom lookups (cut_util_names.cpp).
  // The package pin's name; "Unknown" when the package names none.
  static void find_pin_user_name(unsigned pin, std::string* user_name);
  // What the device calls the atom's element: "Generic PLL", "Boundary Port", "N/A"
  // for the generic element, "<name not available>" for an atom without an element.
  // Without a current device one of the running compilation's family is made current
  // (unless INI cut_util_dont_create_device_when_null forbids it).
  static std::string get_marketing_name(CDB_ATOM_NODE const* atom);
  // The element's marketing name, else its name; "" without a device.
  static std::string get_marketing_name(DEV_ELEMENT_ENUM const& element);
  // "Input port <port> of node "<atom>" is driven by ...", located at the atom and
  // its driver. The caller owns the message.
  static MSG_I* get_source_signal_message(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                          unsigned short index);
  // Posts, when the device has migration targets, which pins the migration path
  // implements as tristated inputs, as GND and as NC.
  static void report_migration_io_info();
  // Test aid under INI test_duplicate_names: the first two atoms share one name.
  static void create_duplicate_atom_names(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist);
  // The first atom, through the hierarchy, whose name's path is the text (case
  // matters), or whose name is the name itself; null when none.
  static CDB_ATOM_NODE* find_atom_by_name(CDB_ATOM_NETLIST const* netlist, std::string const& name);
  static CDB_ATOM_NODE* find_atom_by_instance_name(CDB_ATOM_NETLIST const* netlist, HDB_INSTANCE_NAME const* name);

  // Copies every parameter value the source has in the current parameter store onto
  // the destination, scanning each kind's whole id range: an accepted write adds 1 to
  // *copied, a refused one 1 to *failed (a null counter is left alone; counters are
  // never reset). The kinds run in this order; vector and 2-D kinds are not copied.
  // Without a parameter store, an internal error.
  static void copy_cga_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                  unsigned* failed);
  static void copy_cga_bitvec_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                         unsigned* failed);
  static void copy_cga_bool_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                       unsigned* failed);
  static void copy_cga_enum_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                       unsigned* failed);
  static void copy_cga_flag_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                       unsigned* failed);
  static void copy_cga_hdbid_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                        unsigned* failed);
  static void copy_cga_int_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                      unsigned* failed);
  static void copy_cga_lutmask_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                          unsigned* failed);
  static void copy_cga_qword_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                        unsigned* failed);
  static void copy_cga_string_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                         unsigned* failed);
  static void copy_cga_time_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                       unsigned* failed);
  static void copy_cga_uint_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                       unsigned* failed);
  // Objects go through the store's shared object of each id's object type; an id whose
  // type has none is skipped.
  static void copy_cga_object_parameters(CDB_ATOM_NODE const& source, CDB_ATOM_NODE& destination, unsigned* copied,
                                         unsigned* failed);

  // With the INI switch "debug_msg" or "gen_print_cookie_out" on: a 64-bit fingerprint
  // of the netlist and its black boxes' child netlists (names and basic types of
  // atoms, names and uses of output terms, port types and drivers of input terms),
  // logged as the cookie "Atom Netlist (<label>)" and written as a debug line.
  static void print_synthesis_netlist_cookie(CDB_ATOM_NETLIST* netlist, std::string& label);

  // Rewrites the netlist's name ids through the map (old id to new id): the netlist's
  // own id (kept when unmapped and the netlist has a name), every hierarchy-id
  // parameter of every atom (cleared when unmapped) and every output term's name id
  // (unmapped is an internal error; a black box's terms may have none). Also inside
  // black boxes. Answers true; every failure is an internal error.
  static bool remap_netlist_name_ids(CDB_ATOM_NETLIST* netlist, KTL_HASH_LITE<unsigned, unsigned>* map);

  // Whether the I/O atom (not null) is a JTAG pin: a pad, through its input buffer, or
  // an input pin feeding a JTAG block's TMS, TCK, TDI or NTRST input (or, for a pad, a
  // "CB_CORE" atom's TCK, TDI or TMS port), or a pad or output pin driven by a JTAG
  // block's TDO (for a pad, through its output buffer, also from a "CB_CORE" atom). A
  // pad driven by anything but an output buffer (or, on Freyamo, a port atom) is an
  // internal error.
  static bool is_jtag_pin(CDB_ATOM_NODE* atom);

  // Database consistency checks (cut_duplicate_names.cpp): atom names, and names of
  // connected output terms, unique across the netlist and its child netlists; a
  // duplicate is an internal error (after a dump under INI cut_atom_dump_on_duplicate_names).
  static void check_duplicate_atom_names(CDB_ATOM_NETLIST const* netlist);
  static void check_duplicate_oterm_names(CDB_ATOM_NETLIST const* netlist);
  // Reports location, region and I/O standard assignments that reach no node
  // (cut_location_assignments.cpp); false when they were reported as errors.
  static bool validate_location_assignments(CDB_CHIP_DB_ENTRY* entry);

 private:
  CUT_UTIL_IMPL* m_impl;
};

