#pragma once
// How one family's RAM block listing departs from the skeleton the four families share
// (CUT_PARAMETER_UTIL_IMPL::list_ram_block): the modes it knows, its words, the port B
// records it lists and the store enumerations that close its list.
#include <span>

#include "cga/cga_kind.h"
#include "wys/wys_info.h"

// The port B records of a two-port block, each a row of the family's order.
enum class CUT_RAM_PORT_B_ROW {
  DEPTH_AND_WIDTH,
  ADDRESS_CLOCK,              // when the address is registered
  DATA_IN_CLOCK_WHEN_REGISTERED,
  DATA_IN_CLOCK,              // always, clock 1 unless registered on clock 0
  ADDRESS_CLEAR,
  WRITE_ENABLE_CLOCK_WHEN_REGISTERED,  // under the primitive table's name
  READ_ENABLE_CLOCK_WHEN_REGISTERED,   // under the primitive table's name
  BYTE_ENABLE_CLOCK_WHEN_REGISTERED,
  BYTE_ENABLE_CLOCK,          // always, clock 1 unless registered on clock 0
  READ_ENABLE_CLOCK,          // always, clock 1 unless registered on clock 0
  WRITE_ENABLE_CLOCK,         // always, clock 1 unless registered on clock 0
  DATA_OUT_CLOCK,
  DATA_OUT_CLEAR,
  GEOMETRY,
  SECOND_ADDRESS_WIDTH,       // of a quad-port block
  BYTE_ENABLE,
  READ_DURING_WRITE,
};

// The words of a port's data-out clear.
enum class CUT_RAM_CLEAR_WORDS {
  SYNC_OR_ASYNC,     // sync clear, else async clear
  CLEAR0_OR_CLEAR1,  // by the clear's number
  NUMBERED_SYNC_OR_ASYNC,  // sync 0 (sync 1 on port B only), async 0, async 1
};

// Which ports list a read-during-write record, in which words.
enum class CUT_RAM_READ_DURING_WRITE {
  NONE,
  BOTH_PORTS,  // old data, new data unmasked or masked, don't care
  PORT_A_NEW_OR_DONT_CARE,
};

enum class CUT_RAM_CLOCK_ENABLES {
  SIX_WHEN_VALUED,        // six records under primitive-table names, each only with a value
  FOUR,                   // four records, always
  FOUR_WITH_ENA2_AND_ENA3,
};

// A store enumeration listed without testing the store's answer, under the name of the
// parameter type.
struct CUT_RAM_UNTESTED_READ {
  CGA_ENUM_DATA_ENUM id;
  WYS_PARAM_TYPE type;
};

struct CUT_RAM_LISTING_STYLE {
  bool single_port_mode;  // tested first, on both ports
  bool quad_port_mode;
  char const* medium_block_word;
  bool feed_through_by_port_b_flags_only;
  bool placeholder_clocks;  // listed with extended output
  bool address_clears;
  CUT_RAM_CLEAR_WORDS data_out_clears;
  bool second_address_widths;
  CUT_RAM_READ_DURING_WRITE read_during_write;
  std::span<CUT_RAM_PORT_B_ROW const> port_b_rows;
  CUT_RAM_CLOCK_ENABLES clock_enables;
  std::span<CUT_RAM_UNTESTED_READ const> untested_reads;
  bool micro_noc;
};

// The style Wyvrel and Kestramo share, with the family's closing reads.
CUT_RAM_LISTING_STYLE cut_ram_wyvrel_listing_style(std::span<CUT_RAM_UNTESTED_READ const> untested_reads,
                                                   bool micro_noc);
