#pragma once
// The compiler-utility framework: an executable framework that works on a project
// and revision, through a compiler facade.
#include <string>
#include <utility>
#include <vector>

#include "kexe/kexe_framework.h"

class CMP_FACADE;

class KCU_FRAMEWORK : public KEXE_FRAMEWORK {
 public:
  KCU_FRAMEWORK(FSTR_EXECUTABLE_ENUM exe, bool parallel_capable);
  ~KCU_FRAMEWORK() override;

  // Creates the compiler facade of the project and revision named on the command line.
  bool create_facade() override;
  // The project without ".kpf"; empty for a project name that cannot name a design,
  // so that a refused name gets no message file.
  std::string get_message_file_project() const override;
  CMP_FACADE* get_facade() const { return m_facade; }

  // The revision given to --rev; empty when none.
  char const* get_cap() const { return m_cap.c_str(); }
  void set_cap(std::string revision) { m_cap = std::move(revision); }

  // Assignments given on the command line, applied when the settings are opened.
  void add_assignment(ACF_VARIABLE_TYPE_ENUM variable, char const* value);
  std::vector<std::pair<ACF_VARIABLE_TYPE_ENUM, std::string>> const& get_assignments() const {
    return m_assignments;
  }

  void setup_exe_info(FSTR_FLOW_ENUM flow) { m_flow = flow; }
  FSTR_FLOW_ENUM get_flow() const { return m_flow; }

 private:
  CMP_FACADE* m_facade = nullptr;
  std::string m_cap;
  std::vector<std::pair<ACF_VARIABLE_TYPE_ENUM, std::string>> m_assignments;
  FSTR_FLOW_ENUM m_flow = FSTR_FLOW_NONE;
};

// The compiler-utility common options (--rev).
KEXE_OPTION_DEFINITION const* kcu_get_common_options();

// Points the run's message file at the project for a run handed to Tcl.
void kcu_do_set_up_kmsg_for_tcl_mode(KCU_FRAMEWORK* framework);

// The design name of a project or revision name: its file name without the
// project extension, empty when that holds characters a name may not have.
std::string kcu_get_design_name(char const* name);
