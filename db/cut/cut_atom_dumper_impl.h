#pragma once
// The netlist dumper's implementations behind CUT_ATOM_DUMPER: the text dumper and,
// for families whose atoms keep their parameters in the store, the store's own file.
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_delay_value.h"
#include "cut_atom_dumper_sys.h"
#include "cut_ram_util_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class CUT_ATOM_PARAMETER;
class CUT_PARAMETER_UTIL;
class CUT_UTIL;

class CUT_ATOM_DUMPER_IMPL {
 public:
  virtual ~CUT_ATOM_DUMPER_IMPL() = default;
  CUT_ATOM_DUMPER_IMPL(CUT_ATOM_DUMPER_IMPL const&) = delete;
  CUT_ATOM_DUMPER_IMPL& operator=(CUT_ATOM_DUMPER_IMPL const&) = delete;
  virtual void dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                                 bool dump_constraints) = 0;
  // A null atom writes nothing.
  virtual void dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) = 0;

  // The chip entry the dumper was made for; may be null for the text dumper.
  CDB_CHIP_DB_ENTRY* chip() const { return m_chip; }

 protected:
  explicit CUT_ATOM_DUMPER_IMPL(CDB_CHIP_DB_ENTRY* chip) : m_chip(chip) {}
  // Writes the netlist's constraint set to "<dump path>.constraints" when the set is not
  // empty; an empty set writes no file.
  static void dump_constraints_file(std::string const& dump_path, CDB_ATOM_NETLIST const& netlist);

 private:
  CDB_CHIP_DB_ENTRY* m_chip;
};

class CUT_ATOM_DUMPER_OLD_IMPL : public CUT_ATOM_DUMPER_IMPL {
 public:
  struct OPTIONS {
#define CUT_ATOM_DUMPER_OPTION(member, key, default_value) bool member;
#include "cut_atom_dumper_options.def"
    // Every option as the INI configuration holds it now.
    static OPTIONS read();
  };

  // The chip entry may be null: then there is no per-family context either.
  explicit CUT_ATOM_DUMPER_OLD_IMPL(CDB_CHIP_DB_ENTRY* chip);
  ~CUT_ATOM_DUMPER_OLD_IMPL() override;

  void dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                         bool dump_constraints) override;
  void dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) override;

  // The parts of an atom's block, in the block's order; none takes a null atom.
  void dump_atom_header(std::ostream& out, CDB_ATOM_NODE const* atom) const;
  void dump_special_info(std::ostream& out, CDB_ATOM_NODE const* atom) const;
  // The input listing, the output listing and a line end.
  void dump_atom_ports(std::ostream& out, CDB_ATOM_NODE const* atom) const;
  void dump_atom_inputs(std::ostream& out, CDB_ATOM_NODE const* atom) const;
  void dump_atom_outputs(std::ostream& out, CDB_ATOM_NODE const* atom) const;
  void dump_atom_parameters(std::ostream& out, CDB_ATOM_NODE const* atom) const;
  // One "\t\t<name, 30 wide> = <value>" line per record, "\t\tEMPTY!!" for none.
  static void write_parameter_list(std::ostream& out, std::vector<CUT_ATOM_PARAMETER> const& list);

  OPTIONS const& options() const { return m_options; }
  CUT_UTIL* util() const { return m_util.get(); }

  // Debug names in place of instance names: the installed hook's text, else "n_<id>".
  // An atom is named by its instance-name id or (without name ids) its atom id, an
  // output term by its name id or its atom id and port index ("n_<atom>_<index>").
  static std::string get_debug_name(CDB_ATOM_NODE const& atom);
  static std::string get_debug_name(CDB_ATOM_OTERM const& oterm);
  // "<atom's short path>_[<port name>]_<index>": an output term named by its atom's
  // path and its port, for comparing dumps across an engineering change.
  static std::string get_eco_debug_name(CDB_ATOM_OTERM const& oterm);

  // The first-use switches the atom block reads.
  static bool use_family_specific_wys_names();
  static bool show_params_of_atoms_without_fanout();
  static bool dump_atom_netlist_local_only();
  // Read at load: instance-name ids in debug names, and partitions in atom headers.
  static bool use_name_ids_for_debug_names();
  static bool show_partitions();

  // The test-mode term lists, open while a dump in test mode runs, else null.
  static std::FILE* test_file_i;
  static std::FILE* test_file_o;
  static std::FILE* test_file_pins;

 private:
  void write_dump(std::ostream& out, CDB_ATOM_NETLIST* netlist, bool dump_device_options);
  std::vector<CDB_ATOM_NODE const*> dump_order(CDB_ATOM_NETLIST const& netlist) const;
  static void open_test_files();
  static void close_test_files();
  std::string type_text(CDB_ATOM_NODE const& atom) const;
  void dump_header_locations(std::ostream& out, CDB_ATOM_NODE const& atom) const;
  static constexpr int MAX_NAME_LOCATIONS = 5;
  static void dump_name_locations(std::ostream& out, CDB_ATOM_NODE const& atom);
  bool skips_parameters(CDB_ATOM_NODE const& atom) const;
  void dump_attributes(std::ostream& out, CDB_ATOM_NODE const& atom) const;
  void dump_pin_sections(std::ostream& out, CDB_ATOM_NODE const& atom) const;
  void dump_pad_delays(std::ostream& out, CDB_ATOM_NODE const& atom) const;
  void dump_ram_flags(std::ostream& out, CDB_ATOM_NODE const& atom) const;
  void dump_assignments(std::ostream& out, CDB_ATOM_NODE const& atom) const;
  bool family_allows(bool (*supported)(DEV_FAMILY_ENUM)) const;
  // The names the listings print for a term's driver and for an output term.
  std::string source_name(CDB_ATOM_ITERM const& iterm) const;
  std::string oterm_name(CDB_ATOM_OTERM const& oterm) const;
  void dump_input(std::ostream& out, CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM const& iterm, unsigned index) const;
  void dump_connected_input(std::ostream& out, CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM const& iterm,
                            std::string const& source) const;
  void dump_dependencies(std::ostream& out, CDB_ATOM_NODE const& atom, CDB_ATOM_OTERM const& oterm) const;

  OPTIONS m_options;
  std::unique_ptr<CUT_UTIL> m_util;
  std::unique_ptr<CUT_PARAMETER_UTIL> m_param_util;  // over m_util, when there is one
};

class CUT_ATOM_DUMPER_ATM_IMPL : public CUT_ATOM_DUMPER_IMPL {
 public:
  // The chip entry is never null.
  explicit CUT_ATOM_DUMPER_ATM_IMPL(CDB_CHIP_DB_ENTRY* chip);
  ~CUT_ATOM_DUMPER_ATM_IMPL() override;

  // The parameter store's netlist file at the path; the device options are not used.
  void dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                         bool dump_constraints) override;
  // The store's file has no one-atom form, so a single atom gets the text dumper's block.
  void dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) override;

 private:
  std::unique_ptr<CUT_ATOM_DUMPER_OLD_IMPL> m_block_writer;  // made on the first dump_atom
};

// A delay value as the pin sections print it: "OFF", "ON", "SMALL", "MEDIUM"; another
// value is an internal error.
char const* cut_delay_value_to_string(DB_DELAY_VALUE_TYPE value);
// One "\t\t<flag name>\t<1 or 0>" line per RAM flag.
void print_cdb_ram_flag(std::ostream& out, CUT_RAM_MODE const& flags);

// The order of the sorted dump: a's path to the root before b's, byte by byte; an
// atom without an instance name counts as "<unnamed>". Neither may be null.
bool cut_order_atom_nodes_by_hpath(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b);
// The text that order compares.
std::string cut_atom_hpath_sort_key(CDB_ATOM_NODE const& atom);
