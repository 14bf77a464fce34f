// Subgraph files: a file read and imported as a test netlist gives a netlist or the
// JSON layer's or the standard library's exception, never an internal error.
#include <memory>
#include <stdexcept>
#include <string>

#include "a2c/a2c_interface.h"
#include "cdb/cdb_atom_netlist.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "fuzz_support.h"
#include "hdb/hdb_namespace.h"
#include "json/json_elements.h"
#include "ksym/ksym.h"
#include "wys/wys_catalogue.h"

namespace {

// What the process that wrote the seeds had: the a2c symbols they name and a current
// device, so that a seed reads whole and its locations are placed.
void set_up_once() {
  static bool const done = [] {
    A2C_INTERFACE::get_or_create_instance();
    KSYM const space = KSYM::use_namespace("A2C_ROUND_TRIP_TEST");
    for (char const* name : {"key", "value", "mapped"}) KSYM::use(space, name);
    if (!DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6")))
      fuzz_finding("cannot make the seeds' device");
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  set_up_once();
  // A namespace of each input's own, so that names of one input do not meet another's.
  HDB_NAMESPACE ns("design");
  hdb_set_current_namespace(&ns);
  std::string const path = fuzz_write_input("subgraph.json", data, size);
  try {
    int const family = wys_atom_type_info(CDB_ATOM_WYVREL_LCELL_COMB_ENUM).family;
    std::unique_ptr<CDB_ATOM_NETLIST> const netlist(
        CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::read_subgraph_for_test(path, static_cast<DEV_FAMILY_ENUM>(family)));
  } catch (json::Exception const&) {
  } catch (std::logic_error const&) {  // std::stoi and friends, and an id the netlist has not
  }
  hdb_set_current_namespace(nullptr);
  return 0;
}
