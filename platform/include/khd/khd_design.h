#pragma once
// The design database's view of one compiled revision: its snapshots on disk, its
// top partition and the partition's state loaded from a snapshot (the design
// namespace with its settings and source-file records, the instance names, and the
// chip entry with the atom netlist).
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "khd/khd_db_entries.h"
#include "khd/khd_snapshot.h"

class CMP_FACADE;
class KHD_DESIGN;

// What a partition holds for one snapshot. A state made by hand (tests, generators)
// starts with an empty namespace of the given name, an empty name table whose root
// (the design's top-level entity) has the given name, and a chip entry with an empty
// netlist.
class KHD_PARTITION_STATE {
 public:
  explicit KHD_PARTITION_STATE(std::string namespace_name, std::string_view root_name = {});
  KHD_PARTITION_STATE(KHD_PARTITION_STATE const&) = delete;
  KHD_PARTITION_STATE& operator=(KHD_PARTITION_STATE const&) = delete;
  ~KHD_PARTITION_STATE();

  HDB_NAMESPACE* get_namespace() const { return m_namespace.get(); }
  HDB_NAME_TABLE* get_name_table() const { return m_namespace->get_name_table(); }
  CDB_CHIP_DB_ENTRY* get_chip_entry() const { return m_chip.get(); }
  CDB_ATOM_NETLIST* get_atom_netlist() const { return m_chip->get_atom_netlist(); }
  // Whether the state holds the hierarchy database (namespace and names).
  bool has_hdb() const { return m_namespace != nullptr; }
  CDB_DB_ENTRIES* get_db_entries() { return &m_entries; }

  // The snapshot the state was loaded from or is to be saved as; 0 for none.
  KHD_SNAPSHOT get_snapshot() const { return m_snapshot; }
  void set_snapshot(KHD_SNAPSHOT snapshot) { m_snapshot = snapshot; }

 private:
  // Declared so that the chip entry (whose atoms use the namespace's names) goes first.
  std::unique_ptr<HDB_NAMESPACE> m_namespace;
  std::unique_ptr<CDB_CHIP_DB_ENTRY> m_chip;
  CDB_DB_ENTRIES m_entries;
  KHD_SNAPSHOT m_snapshot = 0;
};

// A partition of the design: the top one, "|" (id 0), and those added below it,
// numbered in the order they were added.
class KHD_PARTITION {
 public:
  static constexpr char const* TOP_NAME = "|";
  // The snapshot argument that asks for the current state.
  static constexpr KHD_SNAPSHOT s_unspecified = KHD_SNAPSHOT_UNSPECIFIED;

  explicit KHD_PARTITION(std::string name, int id = 0, KHD_PARTITION* parent = nullptr)
      : m_name(std::move(name)), m_id(id), m_parent(parent) {}
  KHD_PARTITION(KHD_PARTITION const&) = delete;
  KHD_PARTITION& operator=(KHD_PARTITION const&) = delete;
  std::string const& get_name() const { return m_name; }
  int get_id() const { return m_id; }
  // Null for the top partition.
  KHD_PARTITION* get_parent() const { return m_parent; }

  // The state for the snapshot: for s_unspecified the current one; for a snapshot
  // (or KHD_SNAPSHOT_LATEST) the current one when it was loaded from that snapshot.
  // Null when there is none.
  KHD_PARTITION_STATE* get_state(KHD_SNAPSHOT snapshot = s_unspecified) const;
  KHD_PARTITION_STATE* get_current_state() const { return m_state.get(); }
  // Makes the state the current one, replacing (and destroying) any other.
  void set_state(std::unique_ptr<KHD_PARTITION_STATE> state);
  // Gives up the current state.
  std::unique_ptr<KHD_PARTITION_STATE> release_state();

 private:
  friend class KHD_DATABASE_UTILS;
  std::string m_name;
  int m_id;
  KHD_PARTITION* m_parent;
  std::unique_ptr<KHD_PARTITION_STATE> m_state;
  KHD_SNAPSHOT m_latest = 0;  // the design's latest snapshot when the state was loaded
};

// How a design is loaded.
enum KHD_LOAD_TYPE : int { KHD_LOAD_TYPE_FULL = 0 };

// Choices of a load; all false loads everything and makes the compiled part the
// process's current device.
struct KHD_LOAD_SETTINGS {
  bool skip_netlist = false;         // load the namespace and chip entry only
  bool skip_routing = false;         // leave out the routing of output terms
  bool keep_current_device = false;  // do not touch the current device
  bool read_only = false;            // the loaded netlist refuses changes
  std::uint32_t lines_before = 0;    // the file's lines before the design text (an export file's header)
};

// Loading, snapshot choice and commit of one design.
class KHD_DATABASE_UTILS {
 public:
  explicit KHD_DATABASE_UTILS(KHD_DESIGN* design) : m_design(design) {}

  // The stand-in for the design's latest snapshot, for the operations below.
  static KHD_SNAPSHOT get_latest_snapshot() { return KHD_SNAPSHOT_LATEST; }

  // Reads the snapshot of the design from disk and makes it the top partition's
  // current state, ready for the library as the suite leaves a compiled design open:
  // its namespace becomes the facade's revision namespace and the process's current
  // one (hdb_set_current_namespace), and the facade takes the part and user family of
  // the design's chip entry. A failure (no compiled design, unreadable or malformed
  // files) answers false with the reason in get_last_error() and leaves the current
  // state as it was.
  // What the load cannot know is the caller's to set: the INI switches (korvane.ini)
  // of the files a call writes, such as "cut_generate_equation_files", and the settings
  // manager (ACF_MANAGER::open_project) for a call that reads or writes the revision's
  // settings file rather than the compiled assignments.
  bool load_design(KHD_SNAPSHOT snapshot, KHD_LOAD_TYPE type, KHD_LOAD_SETTINGS const& settings);
  // Makes the snapshot the current one: true when it already is; otherwise loads
  // it when `load` is set, else false. `keep_device` as KHD_LOAD_SETTINGS.
  bool set_current_snapshot(KHD_SNAPSHOT snapshot, bool load, bool keep_device);
  // The snapshot of the current state; 0 when nothing is loaded.
  KHD_SNAPSHOT get_current_snapshot() const;

  // Writes the top partition's current state back to disk atomically: to its own
  // snapshot, or to the snapshot named (which becomes the latest when the design
  // did not have it). With `write_version` the database version file is rewritten
  // too. False, with the reason, when nothing is loaded, the name is no snapshot or
  // a file cannot be written; the files on disk are then as they were.
  bool commit_design(bool write_version, std::optional<std::string> const& snapshot_name);

  // The design's snapshots on disk, oldest first; false, with the reason, when the
  // design has none or the list cannot be read.
  bool read_snapshots(std::vector<KHD_SNAPSHOT>& snapshots);
  std::string const& get_last_error() const { return m_last_error; }
  // What memory was short for when the last load failed for want of it, else empty.
  std::string const& get_short_of_memory() const { return m_short_of_memory; }

 private:
  bool fail(std::string reason);
  bool resolve(KHD_SNAPSHOT requested, KHD_SNAPSHOT& snapshot, KHD_SNAPSHOT& latest);

  KHD_DESIGN* m_design;
  std::string m_last_error;
  std::string m_short_of_memory;
};

class KHD_DESIGN {
 public:
  // A design of the facade's project: `name` is the revision ("" for the facade's own).
  KHD_DESIGN(CMP_FACADE* facade, std::string name);
  KHD_DESIGN(KHD_DESIGN const&) = delete;
  KHD_DESIGN& operator=(KHD_DESIGN const&) = delete;

  std::string const& get_name() const { return m_name; }
  // The revision whose design this is.
  std::string const& get_revision() const { return m_revision; }
  // The project directory ("" resolves to the working directory).
  std::string const& get_project_directory() const { return m_project_directory; }
  CMP_FACADE* get_facade() const { return m_facade; }

  KHD_DATABASE_UTILS* get_database_utils() { return &m_utils; }
  KHD_DATABASE_UTILS* get_db_utils() { return &m_utils; }
  KHD_PARTITION* get_top_partition() { return &m_top; }
  // The partition of that name ("|" is the top one); null for another name.
  KHD_PARTITION* get_partition(std::string_view name);
  // The partition of the id (0 is the top one); null for an unknown id.
  KHD_PARTITION* get_partition(int id);
  // A new partition below the parent (the top one when null), numbered next.
  KHD_PARTITION* add_partition(std::string name, KHD_PARTITION* parent);
  std::string const& get_last_error() const { return m_utils.get_last_error(); }

 private:
  CMP_FACADE* m_facade;
  std::string m_name;
  std::string m_revision;
  std::string m_project_directory;
  KHD_DATABASE_UTILS m_utils;
  KHD_PARTITION m_top;
  std::deque<KHD_PARTITION> m_partitions;  // id i + 1 at index i
};

// Re-reads the instance assignments (those made to a target) of the revision's
// settings file into the namespace of the design's state, in place of those it
// holds; global assignments stay as compiled. The revision is the namespace's
// name, the project directory the root's facade's. `tool` names the caller in
// the reason. False, with the reason in `error` when given, when there is no
// facade or namespace or the settings file cannot be read. A missing settings
// file means no instance assignments.
bool khd_reread_instance_asgns_from_ksf(char const* tool, KHD_SNAPSHOT snapshot,
                                        HDB_NAMESPACE* name_space, std::string* error = nullptr);
