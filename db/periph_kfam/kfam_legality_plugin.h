#pragma once
// The legality plug-in of the plug-in library: checks the atom types it lists in place
// of the visitor core. It serves the Duskavel JTAG block, which the family dispatch
// leaves unchecked.
#include <cstdint>

#include "dsym/dsym_enums.h"
#include "cut_atom_legality_plugin.h"

class CUT_ATOM_LEGALITY_IMPL;

class KFAM_LEGALITY_PLUGIN : public CUT_ATOM_LEGALITY_PLUGIN {
 public:
  KFAM_LEGALITY_PLUGIN();
  bool evaluate_atom(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) override;

 private:
  static void check_jtag(CUT_ATOM_LEGALITY_IMPL* impl, CDB_ATOM_NODE* atom);
  std::uint16_t const m_types[1] = {CDB_ATOM_DUSKAVEL_JTAG_ENUM};
};

// The library's entry, which the legality front end calls once per process: registers
// the library's plug-ins.
extern "C" __attribute__((visibility("default"))) void kfam_load_cut_atom_legality_plugins();
