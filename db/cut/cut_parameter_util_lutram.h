#pragma once
// The primitive table's names of the records a LUT-RAM block's listing moves or adds,
// which depend on the atom type alone: each family's member takes them once.
class CDB_ATOM_NODE;

struct CUT_LUTRAM_RECORD_NAMES {
  char const* byte_enable_mask_width;
  char const* byte_size;
  char const* clock;
  char const* clear;
  char const* logical_name;
  char const* feed_through_mode;
};

CUT_LUTRAM_RECORD_NAMES cut_lutram_record_names(CDB_ATOM_NODE const* atom);
