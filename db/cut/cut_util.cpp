#include "cut_util_sys.h"

#include <memory>

#include "cut_atom_io_sys.h"
#include "cut_atom_le_sys.h"
#include "cut_io_property_symbols.h"
#include "dev/dev_family_manager.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;

AMM_ATOM_MOD_MANAGER* l_atom_mod = nullptr;
}  // namespace

// The utilities of one family; the record owns both.
class CUT_UTIL_IMPL {
 public:
  CUT_UTIL_IMPL() = default;
  // The utilities for the family and segment exactly as given.
  CUT_UTIL_IMPL(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment) { create_utilities(family, segment); }
  ~CUT_UTIL_IMPL() {
    delete m_le;
    m_le = nullptr;
    delete m_io;
  }
  CUT_UTIL_IMPL(CUT_UTIL_IMPL const&) = delete;
  CUT_UTIL_IMPL& operator=(CUT_UTIL_IMPL const&) = delete;

  void create_utilities(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment) {
    if (CUT_ATOM_LE::is_available(family)) m_le = CUT_ATOM_LE::create_util(segment, family);
    if (CUT_ATOM_IO::is_available(family)) m_io = CUT_ATOM_IO::create_util(segment, family, false);
  }

  CUT_ATOM_LE* m_le = nullptr;
  CUT_ATOM_IO* m_io = nullptr;
};

CUT_UTIL::CUT_UTIL(DEV_FAMILY_ENUM family, MEM_SEGMENT* segment) : m_impl(nullptr) {
  if (!segment) segment = MEM_SEGMENT::get_default_segment();
  DEV_FAMILY_ENUM const base = DEV_FAMILY_MANAGER::get_base_family_enum(family);
  auto impl = std::make_unique<CUT_UTIL_IMPL>();
  impl->create_utilities(base, segment);
  m_impl = impl.release();
}

CUT_UTIL::~CUT_UTIL() { delete m_impl; }

CUT_ATOM_LE* CUT_UTIL::get_cut_le() const { return m_impl->m_le; }

CUT_ATOM_IO* CUT_UTIL::get_cut_io() const { return m_impl->m_io; }

void CUT_UTIL::set_atom_mod_manager(AMM_ATOM_MOD_MANAGER* manager) { l_atom_mod = manager; }

AMM_ATOM_MOD_MANAGER* CUT_UTIL::get_atom_mod_manager() { return l_atom_mod; }
