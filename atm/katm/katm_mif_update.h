#pragma once
// The memory-initialisation update of the design in memory: the design's
// memory-initialisation files are found, the memories that use them get the files'
// contents, and each processed file is recorded with a fresh time stamp and digest.
#include <list>
#include <string>
#include <utility>

class CDB_ATOM_NETLIST;
class CDB_CHIP_DB_ENTRY;
class DEV_DEVICE;
class HDB_SOURCE_FILE;

// A file's full path and the design database's record of it.
using KATM_MIF_FILE = std::pair<std::string, HDB_SOURCE_FILE*>;
using KATM_MIF_FILE_LIST = std::list<KATM_MIF_FILE>;

// The die step: loads the device's die data of the pad, routing and placement kinds,
// in that order; no device, or a kind that does not load, is an internal error.
void katm_load_die_info_for_mif_update(DEV_DEVICE* device);

// Finds, updates and reports the memory-initialisation files; true when no error
// is on record.
bool katm_update_mif_files_khd();
// Why the update cannot run on the design in memory (no design loaded, or one
// without a device); null when it can.
char const* katm_mif_update_unready_reason();

// The atom pass: appends a file pair to `processed` for each memory atom that takes
// its contents from one of `files`, then updates the chip's memory contents; true
// when at least one pair was recorded and the update succeeded.
bool katm_update_mif_files_for_atom_netlist_khd(CDB_ATOM_NETLIST* netlist, KATM_MIF_FILE_LIST const& files,
                                                KATM_MIF_FILE_LIST& processed, CDB_CHIP_DB_ENTRY& chip);

enum class KATM_MIF_PASS_RESULT { NONE_USED, UPDATED, UPDATE_FAILED };
// The atom pass with its outcome told apart: no memory uses the files, the memories
// were updated, or the update failed (its errors posted, nothing appended).
KATM_MIF_PASS_RESULT katm_run_mif_atom_pass(CDB_ATOM_NETLIST* netlist, KATM_MIF_FILE_LIST const& files,
                                            KATM_MIF_FILE_LIST& processed, CDB_CHIP_DB_ENTRY& chip);

// Orders pairs by file name (gen_strcmp).
bool katm_mif_file_sort_fn(KATM_MIF_FILE const& a, KATM_MIF_FILE const& b);
