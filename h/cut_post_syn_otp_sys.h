#pragma once
// The post-synthesis OTP resolution pass and its register factory. The pass changes
// nothing in the netlist: it checks the compilation's databases, writes its debug
// lines and, with "scl_resolve_otp_conversion_with_counter_debug" on, netlist dumps.
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;

CUT_EXPORT void cut_resolve_otp(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family);
// No family has OTP registers to make: null for every family.
CUT_EXPORT CDB_ATOM_NODE* cut_resolve_otp_ff_atom_factory(DEV_FAMILY_ENUM family);
