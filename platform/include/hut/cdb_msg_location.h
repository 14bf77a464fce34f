#pragma once
// Locating messages at atoms: the atom's instance name's own location schema when
// one is recorded, and the atom as a netlist node. With `unique`, an atom the
// message already locates is not added again. An output term locates its atom.
class MSG_POST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

void cdb_add_msg_location(MSG_POST* msg, CDB_ATOM_NODE const* atom, bool unique);
void cdb_add_msg_location(MSG_POST* msg, CDB_ATOM_OTERM const* oterm, bool unique);
