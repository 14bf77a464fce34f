#include "cdb_atom_store.h"

#include <bit>
#include <cstring>
#include <new>

#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

std::uint32_t CDB_ATOM_NODE::s_next_id = 1;

namespace {

// Runs of up to 32 words come in every size (term slots of port maps fit exactly);
// longer ones in powers of two.
constexpr std::uint32_t EXACT_SIZES = 32;

unsigned word_class(std::uint32_t count) {
  if (count <= EXACT_SIZES) return count - 1;
  return EXACT_SIZES + static_cast<unsigned>(std::bit_width(count - 1)) - 6;
}

std::uint64_t class_size(unsigned cls) {
  return cls < EXACT_SIZES ? cls + 1 : std::uint64_t{1} << (cls - EXACT_SIZES + 6);
}

}  // namespace

CDB_ATOM_STORE& CDB_ATOM_STORE::instance() {
  // Never destroyed: netlists that live until exit (loaded designs) keep their atoms here.
  static CDB_ATOM_STORE* const store = new CDB_ATOM_STORE;
  return *store;
}

std::uint32_t CDB_ATOM_STORE::capacity_for(std::uint32_t count) {
  return static_cast<std::uint32_t>(class_size(word_class(count)));
}

CDB_ATOM_NODE::EXTENSION& CDB_ATOM_STORE::extension(CDB_ATOM_NODE* atom) {
  if (!atom->m_ext) atom->m_ext = new CDB_ATOM_NODE::EXTENSION();
  return *atom->m_ext;
}

void* CDB_ATOM_STORE::atom_slot(std::uint32_t id) {
  std::uint32_t const chunk_index = id >> ATOM_CHUNK_BITS;
  if (chunk_index >= MAX_ATOM_CHUNKS) KINTERNAL_ERROR("The atom store is full");
  ATOM_SLOT* chunk = m_atom_chunks[chunk_index].load(std::memory_order_relaxed);
  if (!chunk) {
    m_atom_storage.push_back(std::make_unique<ATOM_SLOT[]>(ATOM_CHUNK_SIZE));
    chunk = m_atom_storage.back().get();
    m_atom_chunks[chunk_index].store(chunk, std::memory_order_release);
  }
  return &chunk[id & (ATOM_CHUNK_SIZE - 1)];
}

CDB_ATOM_NODE* CDB_ATOM_STORE::create(CDB_ATOM_TYPE type) { return create(wys_atom_type_info(type)); }

CDB_ATOM_NODE* CDB_ATOM_STORE::create(WYS_ATOM_TYPE_INFO const& info) {
  std::lock_guard lock(m_mutex);
  std::uint32_t const id = CDB_ATOM_NODE::s_next_id;
  void* slot = atom_slot(id);
  CDB_ATOM_NODE* atom = nullptr;
  switch (info.kind) {
    case CDB_ATOM_KIND_NODE:
      atom = new (slot) CDB_ATOM_NODE();
      break;
    case CDB_ATOM_KIND_DYNAMIC:
      atom = new (slot) CDB_ATOM_DYNAMIC();
      break;
    case CDB_ATOM_KIND_BLACKBOX:
      atom = new (slot) CDB_ATOM_BLACKBOX();
      break;
    case CDB_ATOM_KIND_BOUNDARY_PORT:
      atom = new (slot) CDB_ATOM_BOUNDARY_PORT();
      break;
  }
  CDB_ATOM_NODE::s_next_id = id + 1;
  atom->m_id = id;
  atom->m_kind = info.kind;
  atom->m_info = &info;
  if (info.input_slots) {
    atom->m_iterms = static_cast<CDB_ATOM_ITERM**>(alloc_words_locked(info.input_slots, &atom->m_iterm_capacity));
    atom->m_num_iterms = info.input_slots;
  }
  if (info.output_slots) {
    atom->m_oterms = static_cast<CDB_ATOM_OTERM**>(alloc_words_locked(info.output_slots, &atom->m_oterm_capacity));
    atom->m_num_oterms = info.output_slots;
  }
  if (info.param_words) {
    std::uint32_t capacity = 0;
    atom->m_params = static_cast<std::uint64_t*>(alloc_words_locked(info.param_words, &capacity));
  }
  if (info.kind == CDB_ATOM_KIND_BLACKBOX || info.kind == CDB_ATOM_KIND_BOUNDARY_PORT) extension(atom);
  return atom;
}

CDB_ATOM_NODE* CDB_ATOM_STORE::by_id(std::uint32_t id) const {
  std::uint32_t const chunk_index = id >> ATOM_CHUNK_BITS;
  // Ids are handed out in order, so every slot below the next id holds an atom.
  if (id == 0 || id >= CDB_ATOM_NODE::s_next_id || chunk_index >= MAX_ATOM_CHUNKS) return nullptr;
  ATOM_SLOT* chunk = m_atom_chunks[chunk_index].load(std::memory_order_acquire);
  if (!chunk) return nullptr;
  auto* atom = std::launder(reinterpret_cast<CDB_ATOM_NODE*>(&chunk[id & (ATOM_CHUNK_SIZE - 1)]));
  return atom->m_id == id ? atom : nullptr;
}

void CDB_ATOM_STORE::release_terms(CDB_ATOM_NODE* atom) {
  for (unsigned slot = 0; slot < atom->m_num_iterms; ++slot) {
    if (CDB_ATOM_ITERM* term = atom->m_iterms[slot]) {
      term->disconnect_from_source();
      free_iterm(term);
    }
  }
  for (unsigned slot = 0; slot < atom->m_num_oterms; ++slot) {
    if (CDB_ATOM_OTERM* term = atom->m_oterms[slot]) {
      term->disconnect_all_fanouts();
      free_oterm(term);
    }
  }
}

void CDB_ATOM_STORE::destroy(CDB_ATOM_NODE* atom) {
  KASSERT(atom != nullptr && atom->m_id != 0);
  if (CDB_ATOM_NETLIST* netlist = atom->m_netlist) netlist->unlink(atom);
  if (CDB_ATOM_NODE::EXTENSION* ext = atom->m_ext) {
    delete ext->child;  // destroys the port atoms, which leave the tables below
    ext->child = nullptr;
    if (ext->box_iterm || ext->box_oterm) {
      CDB_ATOM_NODE* box = ext->box_iterm ? ext->box_iterm->get_atom() : ext->box_oterm->get_atom();
      CDB_ATOM_NODE::EXTENSION& box_ext = *box->m_ext;
      if (ext->box_iterm) box_ext.input_ports[ext->box_iterm->m_slot] = nullptr;
      if (ext->box_oterm) box_ext.output_ports[ext->box_oterm->m_slot] = nullptr;
    }
  }
  release_terms(atom);
  cga_release_atom_values(atom);
  std::lock_guard lock(m_mutex);
  if (atom->m_iterms) free_words_locked(atom->m_iterms, atom->m_iterm_capacity);
  if (atom->m_oterms) free_words_locked(atom->m_oterms, atom->m_oterm_capacity);
  if (atom->m_params) free_words_locked(atom->m_params, capacity_for(atom->m_info->param_words));
  delete atom->m_ext;
  // The slot stays as a tombstone: ids are not handed out again.
  atom->m_ext = nullptr;
  atom->m_iterms = nullptr;
  atom->m_oterms = nullptr;
  atom->m_params = nullptr;
  atom->m_num_iterms = atom->m_num_oterms = 0;
  atom->m_id = 0;
}

CDB_ATOM_ITERM* CDB_ATOM_STORE::new_iterm(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot) {
  CDB_ATOM_ITERM* term;
  {
    std::lock_guard lock(m_mutex);
    if (m_free_iterms) {
      term = m_free_iterms;
      m_free_iterms = term->m_next;
    } else {
      if (m_iterms_used_in_chunk == TERM_CHUNK_SIZE) {
        m_iterm_storage.emplace_back(new CDB_ATOM_ITERM[TERM_CHUNK_SIZE]);
        m_iterms_used_in_chunk = 0;
      }
      term = &m_iterm_storage.back()[m_iterms_used_in_chunk++];
    }
  }
  new (term) CDB_ATOM_ITERM();
  term->m_atom = atom;
  term->m_port_type = port;
  term->m_usage = port;
  term->m_index = static_cast<std::uint16_t>(index);
  term->m_slot = slot;
  if (atom->is_blackbox() || atom->is_boundary_port()) term->m_flags |= CDB_ATOM_ITERM::FLAG_BOUNDARY;
  return term;
}

CDB_ATOM_OTERM* CDB_ATOM_STORE::new_oterm(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot) {
  CDB_ATOM_OTERM* term;
  {
    std::lock_guard lock(m_mutex);
    if (m_free_oterms) {
      term = m_free_oterms;
      m_free_oterms = term->m_next_free;
    } else {
      if (m_oterms_used_in_chunk == TERM_CHUNK_SIZE) {
        m_oterm_storage.emplace_back(new CDB_ATOM_OTERM[TERM_CHUNK_SIZE]);
        m_oterms_used_in_chunk = 0;
      }
      term = &m_oterm_storage.back()[m_oterms_used_in_chunk++];
    }
  }
  new (term) CDB_ATOM_OTERM();
  term->m_atom = atom;
  term->m_port_type = port;
  term->m_usage = port;
  term->m_index = static_cast<std::uint16_t>(index);
  term->m_slot = slot;
  if (atom->is_blackbox() || atom->is_boundary_port()) term->m_flags |= CDB_ATOM_OTERM::FLAG_BOUNDARY;
  return term;
}

void CDB_ATOM_STORE::free_iterm(CDB_ATOM_ITERM* term) {
  std::lock_guard lock(m_mutex);
  term->m_atom = nullptr;
  term->m_next = m_free_iterms;
  m_free_iterms = term;
}

void CDB_ATOM_STORE::free_oterm(CDB_ATOM_OTERM* term) {
  std::lock_guard lock(m_mutex);
  term->m_atom = nullptr;
  term->m_next_free = m_free_oterms;
  m_free_oterms = term;
}

void* CDB_ATOM_STORE::alloc_words(std::uint32_t count, std::uint32_t* capacity) {
  std::lock_guard lock(m_mutex);
  return alloc_words_locked(count, capacity);
}

void CDB_ATOM_STORE::free_words(void* run, std::uint32_t capacity) {
  std::lock_guard lock(m_mutex);
  free_words_locked(run, capacity);
}

void* CDB_ATOM_STORE::alloc_words_locked(std::uint32_t count, std::uint32_t* capacity) {
  KASSERT(count > 0);
  unsigned const cls = word_class(count);
  auto const size = static_cast<std::uint32_t>(class_size(cls));
  *capacity = size;
  std::uint64_t* run;
  if (cls >= WORD_CLASSES) {
    run = new std::uint64_t[size];
  } else if (m_free_runs[cls]) {
    run = static_cast<std::uint64_t*>(m_free_runs[cls]);
    std::memcpy(&m_free_runs[cls], run, sizeof(void*));
  } else {
    if (m_word_block_used + size > WORD_BLOCK) {
      m_word_storage.push_back(std::make_unique<std::uint64_t[]>(WORD_BLOCK));
      m_word_block = m_word_storage.back().get();
      m_word_block_used = 0;
    }
    run = m_word_block + m_word_block_used;
    m_word_block_used += size;
  }
  std::memset(run, 0, size * sizeof(std::uint64_t));
  return run;
}

void CDB_ATOM_STORE::free_words_locked(void* run, std::uint32_t capacity) {
  unsigned const cls = word_class(capacity);
  if (cls >= WORD_CLASSES) {
    delete[] static_cast<std::uint64_t*>(run);
    return;
  }
  std::memcpy(run, &m_free_runs[cls], sizeof(void*));
  m_free_runs[cls] = run;
}

void CDB_ATOM_STORE::reserve(std::size_t atoms, std::size_t iterms, std::size_t oterms) {
  std::lock_guard lock(m_mutex);
  std::uint64_t const last_id = std::uint64_t{CDB_ATOM_NODE::s_next_id} + atoms;
  for (std::uint64_t id = CDB_ATOM_NODE::s_next_id; id < last_id && id < std::uint64_t{ATOM_CHUNK_SIZE} * MAX_ATOM_CHUNKS;
       id += ATOM_CHUNK_SIZE) {
    atom_slot(static_cast<std::uint32_t>(id));
  }
  m_atom_storage.reserve(m_atom_storage.size() + atoms / ATOM_CHUNK_SIZE + 1);
  m_iterm_storage.reserve(m_iterm_storage.size() + iterms / TERM_CHUNK_SIZE + 1);
  m_oterm_storage.reserve(m_oterm_storage.size() + oterms / TERM_CHUNK_SIZE + 1);
}

CDB_ATOM_NODE* CDB_ATOM_FACTORY::create_node(CDB_ATOM_TYPE type, bool) { return CDB_ATOM_STORE::instance().create(type); }

CDB_ATOM_NODE* CDB_ATOM_FACTORY::create_node(CDB_WYSIWYG_TYPE type) {
  WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_wysiwyg(type);
  if (!info) KINTERNAL_ERROR(std::string("WYSIWYG type ") + dsym_enum_to_string(type) + " has no catalogue entry");
  return CDB_ATOM_STORE::instance().create(*info);
}

void CDB_ATOM_FACTORY::destroy_node(CDB_ATOM_NODE* atom) { CDB_ATOM_STORE::instance().destroy(atom); }

CDB_ATOM_NODE* CDB_ATOM_FACTORY::get_atom_by_id(std::uint32_t id) { return CDB_ATOM_STORE::instance().by_id(id); }

void CDB_ATOM_FACTORY::reserve(std::size_t atoms, std::size_t iterms, std::size_t oterms) {
  CDB_ATOM_STORE::instance().reserve(atoms, iterms, oterms);
}
