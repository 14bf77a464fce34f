#pragma once
// The I/O utility of every family.
#include "cut_atom_new_style_io.h"

class CUT_INTERNAL_API CUT_ATOM_PELLOR_IO : public CUT_ATOM_NEW_STYLE_IO {
 public:
  CUT_ATOM_PELLOR_IO(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family) : CUT_ATOM_NEW_STYLE_IO(segment, family) {}
  ~CUT_ATOM_PELLOR_IO() override;

  // Duskavel-era families make the pad as the catalogue's pad type, the others as
  // their family's pad atom.
  CDB_ATOM_NODE* create_io_atom(MEM_SEGMENT* segment, IO_MODE_ENUM mode, DEV_FAMILY_ENUM family) override;
};
