#pragma once
// The I/O utility: one object per device family answers per-atom I/O questions; the
// class also holds static operations over the atoms of a pin. A pin of the newer
// layout is a pad atom with input-buffer and output-buffer atoms, optional DDIO,
// delay-chain and pseudo-differential atoms, and boundary ports where it crosses
// hierarchy. Broken preconditions are internal errors; missing links answer null.
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NODE;
class HDB_INSTANCE_NAME;
class MEM_SEGMENT;

class CUT_EXPORT CUT_ATOM_IO {
 public:
  // Direction of a pad atom to be made; the value also names the I/O-type bit it sets
  // (3 is made like an output).
  enum IO_MODE_ENUM : int { IO_MODE_INPUT = 0, IO_MODE_OUTPUT = 1, IO_MODE_BIDIR = 2, IO_MODE_OUTPUT_LIKE = 3 };

  CUT_ATOM_IO(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family) : m_segment(segment), m_family(family) {}
  virtual ~CUT_ATOM_IO();
  CUT_ATOM_IO(CUT_ATOM_IO const&) = delete;
  CUT_ATOM_IO& operator=(CUT_ATOM_IO const&) = delete;

  MEM_SEGMENT* get_segment() const { return m_segment; }
  DEV_FAMILY_ENUM get_family() const { return m_family; }

  // A new utility for the family (the one concrete class serves every family); the
  // flag plays no part. The caller owns it.
  static CUT_ATOM_IO* create_util(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool);
  static bool is_available(DEV_FAMILY_ENUM family);

  // Buffers of a pad. neg, when given and a buffer is found, tells whether the pad is
  // on the buffer's negative side.
  static CDB_ATOM_NODE* get_output_buffer(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_input_buffer(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // The pad on the positive or negative side of an input buffer, an output buffer or
  // a pseudo-differential output atom.
  static CDB_ATOM_NODE* get_pad_from_buffer(CDB_ATOM_NODE const* buffer, bool positive);
  // The pseudo-differential output atom driving an output buffer; neg tells whether
  // the buffer hangs on its negative output.
  static CDB_ATOM_NODE* get_pseudo_diff_output_from_obuf(CDB_ATOM_NODE const* obuf, bool* neg = nullptr);

  // DDIO atoms of a pad's data paths; neg as for the buffers (false without one). A
  // pad on the negative side has none.
  static CDB_ATOM_NODE* get_ddio_in_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_ddio_out_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_ddio_oe_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);

  // Appends the pad's input and output buffers and DDIO input, output and
  // output-enable atoms that exist, where the pad is on their positive side.
  static void get_io_pad_atoms_all_existing_sub_blocks_non_const(CDB_ATOM_NODE* pad,
                                                                 std::vector<CDB_ATOM_NODE*>* atoms, bool clear);
  // Every instance name under which I/O assignments of the pin may be made: its own,
  // its sub-blocks', the hierarchy boundaries around a pad and, through the buffer or
  // pseudo-differential atom the flags choose, the complement pad's. Entries may be
  // null or repeat.
  static void collect_all_inames_for_io_assignments_reading(CDB_ATOM_NODE* pin, std::vector<HDB_INSTANCE_NAME*>* names,
                                                            bool via_ibuf, bool via_obuf, bool via_pd);

 protected:
  MEM_SEGMENT* m_segment;
  DEV_FAMILY_ENUM m_family;
};

using CUT_ATOM_IO_FACTORY_FN = CUT_ATOM_IO* (*)(MEM_SEGMENT*, DEV_FAMILY_ENUM, bool);
// The factory of a family's I/O utility, and the factory itself.
CUT_EXPORT CUT_ATOM_IO_FACTORY_FN cut_get_atom_io_factory_fn(DEV_FAMILY_ENUM family);
CUT_EXPORT CUT_ATOM_IO* cut_create_atom_pellor_io(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool);
