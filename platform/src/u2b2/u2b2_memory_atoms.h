#pragma once
// How memory atoms hold file-initialised contents: the parameters of their type
// (u2b2_memory_params.def) and the slice of the logical memory an atom holds.
#include <cstdint>
#include <string>

#include "cdb/cdb_atom_node.h"

struct U2B2_MEMORY_PARAMS_ROW {
  CDB_ATOM_BASIC_TYPE basic_type;
  int init_file;
  int contents;
  int logical_depth;
  int logical_width;
  int first_address;
  int last_address;
  int first_bit;
  int data_width;
};

// The row of an atom whose type defines an initialisation file and contents; else null.
U2B2_MEMORY_PARAMS_ROW const* u2b2_memory_params_of(CDB_ATOM_NODE const* atom);
// The atom's initialisation file name as its parameter holds it.
std::string u2b2_init_file_name(CDB_ATOM_NODE const* atom, U2B2_MEMORY_PARAMS_ROW const& row);
// A uint parameter, or the fallback when the type lacks it or holds 0.
unsigned u2b2_uint_param(CDB_ATOM_NODE const* atom, int id, unsigned fallback);
// Lexically normalised absolute path (relative to the working directory).
std::string u2b2_normal_path(std::string const& path);
