/*
 * Dumps a forest of integers to a named file or an open stream through the cdb dumper.
 */
#include "cut_re_dumper_sys.h"

#include <string>

#include "cdb/cdb_re_network.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The initialiser runs for its effect; the 0 merely gives the constant a value.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

void cut_dump_re_network(char const* file_name, KGL::FOREST<int, int> const& network) {
  cdb_re_dump_network(std::string(file_name), network);
}

void cut_dump_re_network(std::ostream& out, KGL::FOREST<int, int> const& network) { cdb_re_dump_network(out, network); }
