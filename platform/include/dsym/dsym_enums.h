#pragma once
// The netlist enumerations: atom types, basic types, WYSIWYG types, port types and
// atom bits, one enumerator per table row (and per alias row). Their rows live in the catalogue tables; a value without a row is still
// a valid value of its enumeration below the run-time bound (dsym.h).
#include <cstdint>

enum CDB_ATOM_TYPE : int {
#define CDB_ATOM_TYPE_ROW(number, name, ...) name = number,
#include "cdb_atom_type.def"
};

enum CDB_ATOM_BASIC_TYPE : int {
#define CDB_ATOM_BASIC_TYPE_ROW(number, name, ...) name = number,
#include "cdb_atom_basic_type.def"
};

// The primitive (WYSIWYG) type of an atom, generated at build time from the atom type
// and WYSIWYG type tables.
#include "cdb_wysiwyg_types.h"

enum DB_INPUT_PORT_TYPE : int {
#define DB_INPUT_PORT_TYPE_ROW(number, name) name = number,
#define DB_INPUT_PORT_TYPE_ALIAS(number, name) name = number,
#include "db_input_port_type.def"
};

enum DB_OUTPUT_PORT_TYPE : int {
#define DB_OUTPUT_PORT_TYPE_ROW(number, name) name = number,
#define DB_OUTPUT_PORT_TYPE_ALIAS(number, name) name = number,
#include "db_output_port_type.def"
};

// Kinds of I/O delay chain; the values are those of the device database's delay-chain
// tables, which name none here yet.
enum DB_DELAY_CHAIN_TYPE : int {};

// Register kinds of register atoms; values between rows are kinds too.
enum CDB_REGISTER_KIND : int {
#define CDB_REGISTER_KIND_ROW(number, name) name = number,
#include "cdb_register_kind.def"
};

enum DB_BURIED_PORT_TYPE : int {
#define DB_BURIED_PORT_TYPE_ROW(number, name) name = number,
#include "db_buried_port_type.def"
};

enum CDB_ATOM_BITS_ENUM : int {
#define CDB_ATOM_BITS_ROW(number, name) name = number,
#include "cdb_atom_bits.def"
};
// One past the last atom bit (dsym_get_max_enum<CDB_ATOM_BITS_ENUM>()), for inline tests.
inline constexpr int CDB_ATOM_BITS_ENUM_BOUND =
#define CDB_ATOM_BITS_BOUND(bound) bound
#include "cdb_atom_bits.def"
    ;
