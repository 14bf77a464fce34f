/*
 * Builds the pad atom of an I/O cell: the family argument picks the factory call that makes the
 * node, and the mode then sets one direction bit on it. The segment argument is not used. The
 * function at the end hands out the same creator for every family, so the choice by family is made
 * inside create_io_atom alone.
 */
#include "cut_atom_pellor_io.h"

#include "cdb/cdb_atom_node.h"
#include "cut_io_property_symbols.h"
#include "dev/dev_family_manager.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call for its side effect and yields 0. It runs during static
// initialization, after the object above it, because objects of one file are initialized in their
// order of definition.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;
bool makes_pad_by_basic_type(DEV_FAMILY_ENUM family) {
  switch (family) {
    case DEV_FAMILY_KESTRAMO_LX:
    case DEV_FAMILY_KESTRAMO:
    case DEV_FAMILY_KESTRAMO_GX:
    case DEV_FAMILY_FREYAMO:
    case DEV_FAMILY_WYVREL:
    case DEV_FAMILY_KESTRAMO_TX: return true;
    default: return false;
  }
}

}  // namespace

CUT_ATOM_PELLOR_IO::~CUT_ATOM_PELLOR_IO() = default;

CDB_ATOM_NODE* CUT_ATOM_PELLOR_IO::create_io_atom(MEM_SEGMENT*, IO_MODE_ENUM mode, DEV_FAMILY_ENUM family) {
  // The range test relies on the enumerators' order, so a new mode has to lie between these two
  // ends.
  if (mode < IO_MODE_INPUT || mode > IO_MODE_OUTPUT_LIKE) KINTERNAL_ERROR("Invalid cut IO cell mode");
  CDB_ATOM_NODE* atom = nullptr;
  if (family == DEV_FAMILY_OMBRISK10GX || family == DEV_FAMILY_DUSKAVEL) {
    atom = CDB_ATOM_FACTORY::create_node(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, false);
  } else if (makes_pad_by_basic_type(family)) {
    // A family's primitives are those of its base family.
    atom = CDB_ATOM_FACTORY::create_node(DEV_FAMILY_MANAGER::get_base_family_enum(family), CDB_ATOM_IO_PAD_ENUM,
                                         false, false);
  } else {
    // A family that is in neither the test above nor the switch ends here.
    KINTERNAL_ERROR("Encountered unknown family in create_io_atom.");
  }
  KASSERT(atom != nullptr);
  atom->set_bit(cut_io_direction_bit(mode));
  return atom;
}

CUT_ATOM_IO* cut_create_atom_pellor_io(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool) {
  return new CUT_ATOM_PELLOR_IO(segment, family);
}

CUT_ATOM_IO_FACTORY_FN cut_get_atom_io_factory_fn(DEV_FAMILY_ENUM) { return &cut_create_atom_pellor_io; }
