/*
 * Reloads the contents of RAM and LUTRAM atoms in a chip's netlist from their
 * memory-initialisation files. U2B2_DIRECTOR::work drives one UPDATE_RUN: plan() pairs atoms with
 * files, loads the files and cuts out the bits that each atom holds, then apply() writes them to
 * the atom store. Faults are collected as text while planning goes on, so one run can report
 * several. Writing starts only when that list is empty, so a bad file or a misfit leaves the atoms
 * as they were.
 */
#include "u2b2/u2b2_director.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "khd/khd_root.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "u2b2/cdb_reconfig_info.h"
#include "u2b2/u2b2_memory_file.h"
#include "u2b2_memory_atoms.h"

namespace {
// One initialisation file in use, read at most once per run.
struct FILE_ENTRY {
  bool exists = false;
  bool readable = false;
  bool is_hex = false;
  U2B2_MEMORY_IMAGE image;
};

// Where an atom's words and bits lie in its logical memory.
struct SLICE {
  unsigned logical_width;
  unsigned logical_depth;
  unsigned first_address;
  // Inclusive: a slice of one word has the same first and last address.
  unsigned last_address;
  unsigned first_bit;
  unsigned data_width;
};

struct PLANNED_UPDATE {
  CDB_ATOM_NODE* atom;
  int contents_id;
  KTL_BOOL_VECTOR contents;
};

std::string atom_label(CDB_ATOM_NODE const* atom) {
  std::string const path = atom->get_string_hpath();
  return path.empty() ? "atom " + std::to_string(atom->get_id()) : "\"" + path + "\"";
}

FIO_PATH current_project_directory() {
  CMP_FACADE const* facade = KHD_ROOT::get()->get_facade();
  return facade ? facade->get_project_directory() : FIO_PATH();
}

// An atom without a data width of its own holds the whole logical memory.
SLICE slice_of(CDB_ATOM_NODE const* atom, U2B2_MEMORY_PARAMS_ROW const& row, U2B2_MEMORY_IMAGE const& image) {
  SLICE s;
  // Without a logical size of its own the atom takes the file's: a file of 256 words by 8 bits
  // gives width 8 and depth 256.
  s.logical_width = u2b2_uint_param(atom, row.logical_width, image.get_width());
  s.logical_depth = u2b2_uint_param(atom, row.logical_depth, image.get_depth());
  s.data_width = u2b2_uint_param(atom, row.data_width, 0);
  if (s.data_width == 0) {
    s.data_width = s.logical_width;
    s.first_address = s.first_bit = 0;
    // This does not wrap: a depth parameter of 0 falls back to the image's depth, and an image
    // that was read has at least one word.
    s.last_address = s.logical_depth - 1;
  } else {
    // u2b2_uint_param treats a stored 0 as absent; with 0 as the fallback, address 0 and bit 0
    // still come out right.
    s.first_address = u2b2_uint_param(atom, row.first_address, 0);
    s.last_address = u2b2_uint_param(atom, row.last_address, 0);
    s.first_bit = u2b2_uint_param(atom, row.first_bit, 0);
  }
  return s;
}

// The first word of the image with bits at or above `width`; the depth when none.
std::uint32_t first_word_wider_than(U2B2_MEMORY_IMAGE const& image, unsigned width) {
  // Only set bits count. For a 10-bit memory the 16-bit word 03FF passes, while 0400 has bit 10
  // set and is found.
  for (std::uint32_t address = 0; address < image.get_depth(); ++address)
    for (unsigned bit = width; bit < image.get_width(); ++bit)
      if (image.get_bit(address, bit)) return address;
  return image.get_depth();
}

class UPDATE_RUN {
 public:
  UPDATE_RUN(U2B2_DIRECTOR_ARGS const& args, std::vector<std::string>& errors)
      : m_args(args), m_errors(errors) {
    m_directory = args.get_project_directory().empty() ? current_project_directory()
                                                        : FIO_PATH(args.get_project_directory() + "/");
  }

  void plan(CDB_ATOM_NETLIST* netlist) {
    std::vector<MEMORY_USE> uses;
    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
      if (!atom->is_ram() && !atom->is_lutram()) continue;
      if (!m_args.includes_atom(atom->get_id())) continue;
      U2B2_MEMORY_PARAMS_ROW const* row = u2b2_memory_params_of(atom);
      std::string const name = row ? u2b2_init_file_name(atom, *row) : std::string();
      if (name.empty()) continue;
      uses.push_back({atom, row, u2b2_get_full_mif_filename(m_directory, name)});
      widen_bound(uses.back());
    }
    // A second pass is needed because file_entry() reads a file at its first user. By then the
    // bound must cover all the file's users, or a large file would be refused on account of a
    // smaller memory that shares it.
    for (MEMORY_USE const& use : uses) plan_atom(use);
  }

  void apply(std::vector<CDB_ATOM_NODE*>& updated) {
    CGA_INTERFACE* store = cga_current_interface();
    for (PLANNED_UPDATE const& update : m_updates) {
      bool const written =
          store->set_bitvec_data(update.atom, static_cast<CGA_BITVEC_DATA_ENUM>(update.contents_id), update.contents);
      // The row was chosen because the atom defines this contents parameter, so a refused write is
      // treated as an internal error.
      KASSERT(written);
      updated.push_back(update.atom);
    }
  }

 private:
  struct MEMORY_USE {
    CDB_ATOM_NODE* atom;
    U2B2_MEMORY_PARAMS_ROW const* row;
    std::string path;
  };

  // The largest memory among the file's users: a file beyond it fits none of them.
  // Below SMALL_IMAGE_BITS a file is read, so that the fit check names the memory and
  // the fault; a memory without a logical size takes the file's, so it bounds nothing.
  void widen_bound(MEMORY_USE const& use) {
    static constexpr std::uint64_t SMALL_IMAGE_BITS = std::uint64_t{1} << 20;
    // try_emplace leaves an existing bound alone, so the bound can only grow from one user to the
    // next.
    U2B2_MEMORY_BOUND& bound = m_bounds.try_emplace(use.path, U2B2_MEMORY_BOUND{SMALL_IMAGE_BITS}).first->second;
    std::uint64_t const width = u2b2_uint_param(use.atom, use.row->logical_width, 0);
    std::uint64_t const depth = u2b2_uint_param(use.atom, use.row->logical_depth, 0);
    // A memory of 65536 words by 32 bits raises the bound to 2097152. UINT64_MAX survives the
    // std::max of later users, so one memory without a size lifts the bound for the whole run.
    bound.bits = width == 0 || depth == 0 ? UINT64_MAX : std::max(bound.bits, width * depth);
  }

  void plan_atom(MEMORY_USE const& use) {
    FILE_ENTRY const& file = file_entry(use.path);
    // A missing file is passed over without an error and the atom keeps its contents; an
    // unreadable one has already been reported by file_entry().
    if (!file.exists || !file.readable) return;
    PLANNED_UPDATE update{use.atom, use.row->contents, {}};
    if (fill_contents(use.atom, slice_of(use.atom, *use.row, file.image), file, use.path, update.contents))
      m_updates.push_back(std::move(update));
  }

  FILE_ENTRY const& file_entry(std::string const& path) {
    // The entry is made before the read, so a missing or faulty file is not tried again and its
    // error is listed once, however many atoms use it. Later inserts do not move the elements of
    // an unordered_map, so the returned reference stays valid.
    auto [it, inserted] = m_files.try_emplace(path);
    FILE_ENTRY& file = it->second;
    if (!inserted) return file;
    std::error_code ec;
    file.exists = std::filesystem::exists(path, ec);
    if (!file.exists) return file;
    file.is_hex = u2b2_is_hex_file_name(path);
    U2B2_READ_ERROR error;
    // at() relies on widen_bound() having been called for this path.
    file.readable = u2b2_read_memory_file(path, file.image, error, m_bounds.at(path));
    if (!file.readable) m_errors.push_back(error.describe());
    return file;
  }

  bool fail(std::string const& path, std::string reason) {
    m_errors.push_back(path + ": " + std::move(reason));
    return false;
  }

  bool fits(CDB_ATOM_NODE const* atom, SLICE const& s, FILE_ENTRY const& file, std::string const& path) {
    U2B2_MEMORY_IMAGE const& image = file.image;
    std::string const memory = "memory " + atom_label(atom);
    // A MIF file states its width, which must match exactly. A hex file has whole bytes per word,
    // so its words may be wider than the memory as long as the extra bits are 0.
    if (!file.is_hex && image.get_width() != s.logical_width)
      return fail(path, "WIDTH " + std::to_string(image.get_width()) + " does not match the " +
                            std::to_string(s.logical_width) + " bits of " + memory);
    if (file.is_hex) {
      std::uint32_t const wide = first_word_wider_than(image, s.logical_width);
      if (wide != image.get_depth())
        return fail(path, "the word at address " + std::to_string(wide) + " does not fit in the " +
                              std::to_string(s.logical_width) + " bits of " + memory);
    }
    // A file with fewer words is accepted: get_bit() answers false beyond the image's depth, so
    // the remaining words become 0.
    if (image.get_depth() > s.logical_depth)
      return fail(path, "its " + std::to_string(image.get_depth()) + " words are more than the " +
                            std::to_string(s.logical_depth) + " words of " + memory);
    // The sum is taken in 64 bits so that it cannot wrap. In a 32-bit memory, first bit 24 with
    // data width 8 ends at 32 and fits; first bit 25 does not.
    if (s.first_address > s.last_address || s.last_address >= s.logical_depth ||
        std::uint64_t{s.first_bit} + s.data_width > s.logical_width)
      return fail(path, memory + " holds a part that lies outside its logical memory");
    // The check above has put last_address at or above first_address and below logical_depth, so
    // the word count cannot wrap here.
    if (std::uint64_t{s.last_address - s.first_address + 1} * s.data_width > U2B2_MEMORY_IMAGE::MAX_BITS)
      return fail(path, memory + " is too large to initialise");
    return true;
  }

  bool fill_contents(CDB_ATOM_NODE const* atom, SLICE const& s, FILE_ENTRY const& file, std::string const& path,
                     KTL_BOOL_VECTOR& contents) {
    if (!fits(atom, s, file, path)) return false;
    unsigned const words = s.last_address - s.first_address + 1;
    contents.resize(words * s.data_width);
    unsigned index = 0;
    // Bits are laid out word after word, lowest bit first. With first address 4 and data width 8,
    // bit 2 of address 5 lands at index 10.
    for (unsigned address = s.first_address; address <= s.last_address; ++address)
      for (unsigned bit = 0; bit < s.data_width; ++bit, ++index)
        if (file.image.get_bit(address, s.first_bit + bit)) contents.set(index);
    return true;
  }

  // Both references must outlive the run.
  U2B2_DIRECTOR_ARGS const& m_args;
  std::vector<std::string>& m_errors;
  FIO_PATH m_directory;
  std::unordered_map<std::string, FILE_ENTRY> m_files;
  std::unordered_map<std::string, U2B2_MEMORY_BOUND> m_bounds;
  std::vector<PLANNED_UPDATE> m_updates;
};

}  // namespace

U2B2_DIRECTOR_ARGS const& U2B2_DIRECTOR_ARGS::get_post_fit_args() {
  static U2B2_DIRECTOR_ARGS const args;
  return args;
}

bool U2B2_DIRECTOR_ARGS::includes_atom(std::uint32_t atom_id) const {
  // An empty set of ids selects every atom.
  return m_atom_ids.empty() || m_atom_ids.exists(atom_id);
}

bool U2B2_DIRECTOR::work(CDB_CHIP_DB_ENTRY* chip, U2B2_DIRECTOR_ARGS const& args, bool report_errors) {
  KASSERT(chip != nullptr);
  m_updated.clear();
  m_errors.clear();
  UPDATE_RUN run(args, m_errors);
  run.plan(chip->get_atom_netlist());
  // report_errors decides only about posting; m_errors stays filled either way.
  if (!m_errors.empty()) {
    if (report_errors)
      for (std::string const& error : m_errors) msg_post_plain_error("Can't update memory contents: " + error);
    return false;
  }
  run.apply(m_updated);
  return true;
}
