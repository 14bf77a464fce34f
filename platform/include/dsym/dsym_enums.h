#pragma once
// The netlist enumerations: atom types, basic types, WYSIWYG types, port types and
// atom bits. Their rows live in the catalogue tables; a value without a row is still
// a valid value of its enumeration below the run-time bound (dsym.h).
#include <cstdint>

enum CDB_ATOM_TYPE : int {
#define X(number, name, ...) name = number,
#include "cdb_atom_type.def"
#undef X
};

enum CDB_ATOM_BASIC_TYPE : int {
#define X(number, name, ...) name = number,
#include "cdb_atom_basic_type.def"
#undef X
};

// The primitive (WYSIWYG) type of an atom; the catalogue gives each atom type the
// WYSIWYG type of the same number.
enum CDB_WYSIWYG_TYPE : std::int16_t {};

enum DB_INPUT_PORT_TYPE : int {
#define X(number, name) name = number,
#include "db_input_port_type.def"
#undef X
};

enum DB_OUTPUT_PORT_TYPE : int {
#define X(number, name) name = number,
#include "db_output_port_type.def"
#undef X
};

enum DB_BURIED_PORT_TYPE : int {
#define X(number, name) name = number,
#include "db_buried_port_type.def"
#undef X
};

enum CDB_ATOM_BITS_ENUM : int {
#define X(number, name) name = number,
#include "cdb_atom_bits.def"
#undef X
};
