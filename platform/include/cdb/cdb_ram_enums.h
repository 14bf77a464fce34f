#pragma once
// The netlist's enumerations of RAM atoms: ports, mode flags, block types and the values
// of the enumerated RAM parameters. Each "unknown" value (all 32 bits set) is what a
// query answers when the atom holds none of the values it looks for.
#include "dsym/cdb_ram_feed_through_enums.h"
#include "ktl/ktl_enum_translator.h"

// A RAM port. To the flag setters and clearers, CDB_RAM_PORT_BOTH means port A, then port B.
enum CDB_RAM_PORT_ENUM : unsigned {
  CDB_RAM_PORT_A = 0,
  CDB_RAM_PORT_B = 1,
  CDB_RAM_PORT_BOTH = 2,
  CDB_RAM_PORT_UNKNOWN = 0xFFFFFFFFu,
};

// The mode flags of one RAM port (cdb_ram_flags.def).
enum CDB_RAM_FLAG_ENUM : unsigned {
#define CDB_RAM_FLAG_ROW(number, name) name = number,
#include "cdb_ram_flags.def"
  CDB_RAM_FLAG_COUNT = 93,
  CDB_RAM_FLAG_UNKNOWN = 0xFFFFFFFFu,
};
// The flags' names: the enumerators, and for users the operation modes' texts ("rom",
// "simple_dual_port", "single_port", "bidir_dual_port", "quad_port").
template <>
KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM> const& ktl_get_translator<CDB_RAM_FLAG_ENUM>();

enum CDB_RAM_BLOCK_TYPE_ENUM : unsigned {
  CDB_RAM_BLOCK_TYPE_SMALL = 0,
  CDB_RAM_BLOCK_TYPE_MEDIUM = 1,
  // The block type that carries the second clock and clear sets.
  CDB_RAM_BLOCK_TYPE_LARGE = 2,
  CDB_RAM_BLOCK_TYPE_AUTO = 3,
};

// What a read of one port returns while the other port writes the same address:
// CDB_RAM_FEED_THROUGH_MODE_ENUM (dsym/cdb_ram_feed_through_enums.h).

// Two-valued RAM settings hold 0 for true and 1 for false.
#define CDB_RAM_TWO_VALUED_ENUMS(X)                                                                 \
  X(CDB_ECC_PIPELINE_STAGE_ENABLED) X(CDB_ENABLE_ECC_ENCODER_BYPASS) X(CDB_ENABLE_FORCE_TO_ZERO) \
  X(CDB_ENABLE_COHERENT_READ) X(CDB_ENABLE_UNOC) X(CDB_BIST_ENA)
#define X(name) enum name##_ENUM : unsigned { name##_TRUE = 0, name##_FALSE = 1 };
CDB_RAM_TWO_VALUED_ENUMS(X)
#undef X

enum CDB_OPTIMIZATION_OPTION_ENUM : unsigned { CDB_OPTIMIZATION_OPTION_AUTO = 0 };
enum CDB_ENABLE_UNOC_PLACE_CONTIGUOUS_ENUM : unsigned {
  CDB_ENABLE_UNOC_PLACE_CONTIGUOUS_OFF = 0,
  CDB_ENABLE_UNOC_PLACE_CONTIGUOUS_ON = 1,
};

// The clear that resets a port's address (or read-address) register; 0 is none.
#define CDB_RAM_ADDRESS_CLEAR_ENUMS(X) \
  X(CDB_PORT_A_ADDRESS_CLEAR) X(CDB_PORT_B_ADDRESS_CLEAR) X(CDB_PORT_A_RDADDRESS_CLEAR) X(CDB_PORT_B_RDADDRESS_CLEAR)
#define X(name) enum name##_ENUM : unsigned { name##_NONE = 0, name##_CLEAR0 = 1, name##_CLEAR1 = 2 };
CDB_RAM_ADDRESS_CLEAR_ENUMS(X)
#undef X
