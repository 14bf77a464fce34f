#pragma once
// The tool's framework object: options and stages of korvane_cdb.
#include <list>
#include <map>
#include <string>
#include <utility>

#include "kcu/kcu_framework.h"

class CMP_FACADE;
class HDB_SOURCE_FILE;
class KHD_DESIGN;

class KATM_FRAMEWORK : public KCU_FRAMEWORK {
 public:
  static KATM_FRAMEWORK* instance();
  ~KATM_FRAMEWORK() override;

  bool post_check_arguments() override;
  bool create_facade() override;
  bool initialize_databases() override;
  bool execute() override;
  bool write_reports(bool success, char const* report_name) override;
  bool write_databases(bool success) override;
  bool release_databases() override;
  std::string get_option_help(char const* option_name) const override;

  // True when the command line holds at least two blanks.
  bool cmdline_has_options() const;

  bool initialize_databases_vantor();
  bool execute_vantor();
  bool execute_pin_backannotation_vantor(CMP_FACADE* facade);
  bool execute_update_mif_vantor();
  // Whether execute will back-annotate, and so needs the compiled design.
  bool will_back_annotate() const;

  std::string m_compare;
  bool m_simple_compare = false;
  bool m_strict_compare = false;
  bool m_post_map = false;
  std::string m_netlist_compare;
  bool m_fast_compare = false;
  bool m_compare_fit_to_asm = false;
  std::string m_atom_file;
  bool m_write_equation_file = false;
  std::string m_equation_file;
  std::string m_hdbx_file;
  std::string m_netlist_type;
  std::string m_rcf_file;
  bool m_write_rcf_for_vkm = false;
  std::string m_rcf_for_kic_file;
  std::string m_demotion_type;
  bool m_modular_output = false;
  bool m_split_demo = false;
  bool m_read_settings_files = true;
  std::map<std::string, std::string>* m_partition_sources = nullptr;
  std::string m_verilog_file;
  bool m_write_placement_constraint = false;
  bool m_write_routing_constraint = false;
  bool m_update_mif = false;
  std::list<std::pair<std::string, HDB_SOURCE_FILE*>> m_processed_mif_files;
  KHD_DESIGN* m_design = nullptr;
  bool m_script_handoff = false;
  // The option whose script the run hands off to, for the refusal of read-only settings.
  std::string m_handoff_option;
  bool post_read_only_settings_refusal() override;
  // Error 39013: the option cannot run on read-only settings.
  void post_read_only_settings(char const* option);
  // Whether a block option of the run named its block, and the refusal of the
  // first option that needed one ("--export_block needs a block: --export_block=B").
  bool m_block_given = false;
  std::string m_block_refusal;

 private:
  KATM_FRAMEWORK();
};

// The tool's own option table (27 rows and a terminating row).
extern KEXE_OPTION_DEFINITION const katm_option_def[];

int katm_main(int argc, char** argv);

// One back-annotation run; an empty file name means none was named.
bool katm_back_annotate(CMP_FACADE* facade, char const* demotion_type, char const* file_name,
                        bool for_vkm);

// Writes the four debug lines that flag a known shortcut of katm_cmd at a line,
// with its description and tracking case, when KATM debug output is on.
void katm_write_hack_banner(int line, char const* description, int tracking_case);

// The current value of one setting as text; empty when it has none.
std::string katm_get_acf_value(ACF_VARIABLE_TYPE_ENUM variable);

// Handlers that no row of the table names.
bool katm_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_simple_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_strict_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_post_map_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_fast_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_netlist_compare_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_netlist_type_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_equation_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_rcf_for_vkm_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_acf_option(ACF_VARIABLE_TYPE_ENUM variable, char const* value);
bool katm_process_partition_source_option(ACF_VARIABLE_TYPE_ENUM, char const* value);

// Handlers of the table's rows.
bool katm_process_back_annotate_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_bypass_project_open_failure_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_fit_to_asm_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_convert_partition_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_export_design_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_export_block_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_export_pr_static_block_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_extract_metadata_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_import_design_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_import_block_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_modular_output_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_name_obfuscation_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_rcf_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_rcf_for_kic_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_read_assignment_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_split_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_update_mif_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_atom_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_hdbx_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_placement_constraint_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_routing_constraint_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_assignment_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_process_write_verilog_file_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
bool katm_tcl_process_pmaff_option(ACF_VARIABLE_TYPE_ENUM, char const* value);
