#pragma once
// The I/O utility of every family.
#include "cut_atom_io_sys.h"

class CUT_EXPORT CUT_ATOM_PELLOR_IO : public CUT_ATOM_IO {
 public:
  CUT_ATOM_PELLOR_IO(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family) : CUT_ATOM_IO(segment, family) {}
  ~CUT_ATOM_PELLOR_IO() override;
};
