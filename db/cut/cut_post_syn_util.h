#pragma once
// The post-synthesis passes' shared parts: unique synthesized names and the insertion
// of driver cells between sources and their destinations (internal).
#include <map>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class DEV_FK_INFO;
class HDB_INSTANCE_NAME;

// Output terms by the paths of their instance names, byte by byte; null and unnamed
// terms before every named one.
struct CUT_INTERNAL_API CUT_ATOM_OTERM_SORT_FN {
  bool operator()(CDB_ATOM_OTERM const* a, CDB_ATOM_OTERM const* b) const;
};

// Destinations to be driven through a new cell, by source (null: a constant); the
// destinations of one source stay in the order they were added.
using CUT_WIRE_LCELL_MAP = std::multimap<CDB_ATOM_OTERM*, CDB_ATOM_ITERM*, CUT_ATOM_OTERM_SORT_FN>;

// A synthesized name of the text under the base that is free or may be reused: the
// text, then the text with "_1", "_2" ..., the counter of each name kept for the
// life of the process, so later calls go on where earlier ones stopped.
CUT_INTERNAL_API HDB_INSTANCE_NAME* cut_create_unique_synthesized_name(HDB_INSTANCE_NAME* base, char const* text);

// One new cell per source of the map (inverter or wire, constant 0 or 1 after
// `invert`), named after the source (or the destination, as the INI switches say),
// with every destination of that source moved onto it. Answers the cells made.
CUT_INTERNAL_API int cut_insert_wire_lcells(CMP_FACADE* facade, CUT_WIRE_LCELL_MAP const* map, bool invert,
                                            DEV_FAMILY_ENUM family, bool is_fermold, CDB_ATOM_NETLIST* netlist,
                                            DEV_FK_INFO* fk_info);
