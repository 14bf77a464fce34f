#include "cut_atom_pellor_io.h"

#include "cut_io_property_symbols.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;
}  // namespace

CUT_ATOM_PELLOR_IO::~CUT_ATOM_PELLOR_IO() = default;

CUT_ATOM_IO* cut_create_atom_pellor_io(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool) {
  return new CUT_ATOM_PELLOR_IO(segment, family);
}

CUT_ATOM_IO_FACTORY_FN cut_get_atom_io_factory_fn(DEV_FAMILY_ENUM) { return &cut_create_atom_pellor_io; }
