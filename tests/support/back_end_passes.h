#pragma once
// The library's whole-netlist passes as a fitter runs them on a design of
// khd_make_back_end_design, shared by the benchmark of the passes and the test that
// keeps their messages: each pass answers how many elements it walked and a sum of
// its answers (so that a change of result shows, and the work is not optimised away).
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_compare_atoms_sys.h"
#include "cut_fp_mac_unified_util_sys.h"
#include "cut_latches_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "cut_msgr_sys.h"
#include "cut_pll_computation_util_sys.h"
#include "cut_post_syn_util_sys.h"
#include "cut_unateness_sys.h"
#include "cut_virtual_io_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "khd/khd_back_end_design.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg/msg_system.h"

namespace back_end_passes {

// The design as the current compilation's top partition, on its device, for the life
// of the object.
class COMPILATION {
 public:
  explicit COMPILATION(std::unique_ptr<KHD_PARTITION_STATE> state) : m_state(state.get()) {
    KHD_ROOT::get()->set_facade(&m_facade);
    KHD_ROOT::get()->get_design()->get_top_partition()->set_state(std::move(state));
    m_facade.set_revision_namespace(m_state->get_namespace(), false);
    DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  }
  ~COMPILATION() {
    KHD_ROOT::get()->reset();
    DMGR_UTILITY::destroy_device();
  }
  COMPILATION(COMPILATION const&) = delete;
  COMPILATION& operator=(COMPILATION const&) = delete;

  CDB_ATOM_NETLIST& netlist() const { return *m_state->get_atom_netlist(); }

 private:
  CMP_FACADE m_facade{"/nonexistent/chip", ""};
  KHD_PARTITION_STATE* m_state;
};

struct RESULT {
  std::size_t elements = 0;
  std::uint64_t answers = 0;
  std::size_t held_bytes = 0;  // what the pass held at its fullest, when it tells
};

struct DSP_FAMILY {
  DEV_FAMILY_ENUM family;
  CDB_ATOM_TYPE fixed, floating;
};
inline constexpr DSP_FAMILY DSP_FAMILIES[] = {
    {DEV_FAMILY_WYVREL, CDB_ATOM_WYVREL_MAC_ENUM, CDB_ATOM_WYVREL_FP_MAC_ENUM},
    {DEV_FAMILY_KESTRAMO, CDB_ATOM_KESTRAMO_MAC_ENUM, CDB_ATOM_KESTRAMO_FP_MAC_ENUM},
    {DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_MAC_ENUM, CDB_ATOM_DUSKAVEL_FP_MAC_ENUM},
};
inline constexpr std::size_t FAMILIES = std::size(DSP_FAMILIES);

// The atoms a pass walks, sorted once by kind.
struct DESIGN_VIEW {
  explicit DESIGN_VIEW(CDB_ATOM_NETLIST& netlist) : groups(khd_find_merge_groups(netlist)) {
    for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
      atoms.push_back(atom);
      CDB_ATOM_TYPE const type = atom->get_atom_type();
      if (type == CDB_ATOM_DUSKAVEL_IOPLL_ENUM) plls.push_back(atom);
      for (std::size_t f = 0; f < FAMILIES; ++f) {
        if (type == DSP_FAMILIES[f].fixed) fixed[f].push_back(atom);
        if (type == DSP_FAMILIES[f].floating) floating[f].push_back(atom);
      }
    }
  }
  std::size_t dsp_count() const {
    std::size_t n = 0;
    for (std::size_t f = 0; f < FAMILIES; ++f) n += fixed[f].size() + floating[f].size();
    return n;
  }
  std::vector<CDB_ATOM_NODE*> dsp_blocks() const {
    std::vector<CDB_ATOM_NODE*> blocks;
    for (std::size_t f = 0; f < FAMILIES; ++f) {
      blocks.insert(blocks.end(), fixed[f].begin(), fixed[f].end());
      blocks.insert(blocks.end(), floating[f].begin(), floating[f].end());
    }
    return blocks;
  }
  std::size_t grouped_atoms() const {
    std::size_t n = 0;
    for (auto const& group : groups) n += group.size();
    return n;
  }

  std::vector<CDB_ATOM_NODE*> atoms, plls;
  std::vector<CDB_ATOM_NODE*> fixed[FAMILIES], floating[FAMILIES];
  std::vector<std::vector<CDB_ATOM_NODE*>> groups;
  std::size_t virtual_pins = 0;  // the pads marked virtual pins, once virtual_io has run
};

// Every parameter of every atom read once through the store; answers the values read.
inline RESULT read_parameters(std::vector<CDB_ATOM_NODE*> const& atoms) {
  CGA_INTERFACE const& store = *cga_current_interface();
  RESULT result;
  for (CDB_ATOM_NODE const* atom : atoms) {
#define X(name, enumeration, type)                                                           \
  if (std::vector<int> const* ids = store.get_data_enums(atom, CGA_KIND_OF<enumeration>))           \
    for (int id : *ids) {                                                                    \
      type value{};                                                                          \
      result.answers += store.get_##name##_data(atom, static_cast<enumeration>(id), &value); \
      ++result.elements;                                                                     \
    }
    CGA_VALUE_KINDS(X)
    X(enum, CGA_ENUM_DATA_ENUM, int)
#undef X
  }
  return result;
}

// A FLATTEN walk of every fan-out: answers the fan-outs.
inline RESULT walk_fanouts(std::vector<CDB_ATOM_NODE*> const& atoms) {
  RESULT result;
  for (CDB_ATOM_NODE const* atom : atoms)
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
      if (CDB_ATOM_OTERM const* term = atom->get_oterm_slot(s))
        for (CDB_ATOM_ITERM const* load : term->fanout(CDB_TRAVERSE::FLATTEN)) {
          result.answers += load->get_port_type();
          ++result.elements;
        }
  return result;
}

// check_atom over every atom, and is_legal after each; post-fit mode for the post-fit flows.
inline RESULT legality(std::vector<CDB_ATOM_NODE*> const& atoms, RBCGEN_FLOW_TYPE_ENUM flow) {
  CUT_ATOM_LEGALITY front_end(DEV_FAMILY_DUSKAVEL, boost::none);
  front_end.set_post_fit_mode(flow != RBCGEN_FLOW_TYPE_MAPPER);
  RESULT result;
  for (CDB_ATOM_NODE* atom : atoms) {
    result.answers += front_end.check_atom(atom, flow) + 2 * front_end.is_legal();
    ++result.elements;
  }
  return result;
}

inline RESULT fixed_point_dsps(DESIGN_VIEW const& view) {
  RESULT result;
  for (std::size_t f = 0; f < FAMILIES; ++f) {
    CUT_MAC_UNIFIED_UTIL facade(DSP_FAMILIES[f].family);
    for (CDB_ATOM_NODE* atom : view.fixed[f]) result.answers += facade.is_legal(atom), ++result.elements;
  }
  return result;
}

inline RESULT floating_point_dsps(DESIGN_VIEW const& view) {
  RESULT result;
  for (std::size_t f = 0; f < FAMILIES; ++f) {
    CUT_FP_MAC_UNIFIED_UTIL const facade(false, DSP_FAMILIES[f].family);
    for (CDB_ATOM_NODE* atom : view.floating[f]) result.answers += facade.is_legal(atom), ++result.elements;
  }
  return result;
}

// The PLL computation over every PLL: the trial for each of the two PLL types (its
// fix-ups, its checks and its summary, which goes to the debug channel), and the
// user-assignment step. The flows that need a PLL's own type end in "Unknown PLL type"
// whatever the atom holds, as the type accessor answers no type for any atom.
inline RESULT pll_checks(DESIGN_VIEW const& view) {
  CUT_PLL_COMPUTATION_UTIL util(DEV_FAMILY_DUSKAVEL);
  RESULT result;
  for (CDB_ATOM_NODE* pll : view.plls) {
    result.answers += util.can_be_configured_as(pll, CDB_PLL_TYPE_ENHANCED) +
                      2 * util.can_be_configured_as(pll, CDB_PLL_TYPE_FAST);
    util.process_user_asg(pll, nullptr);
    ++result.elements;
  }
  return result;
}

// Both DSP facades over every block, posting as they find: the elements are the errors
// posted, the answers the verdicts.
inline RESULT dsp_messages_posted(DESIGN_VIEW const& view) {
  int const errors_before = msg_error_count();
  RESULT const fixed = fixed_point_dsps(view);
  RESULT const floating = floating_point_dsps(view);
  return {static_cast<std::size_t>(msg_error_count() - errors_before), fixed.answers + floating.answers};
}

// The bytes of the heap in use (blocks taken by malloc and not freed).
inline std::size_t heap_bytes() { return mallinfo2().uordblks; }

// An input-width error about a port of an atom, as the library's rules word it.
inline MSG_POST* input_width_error(char const* port, std::string const& atom) {
  auto* msg = new MSG_E;
  msg->fill_args(
      "Input port %1!s! of atom \"%2!s!\" has illegal width value -- width value cannot exceed %3!d! with atom's "
      "current configuration./CUT_ATOM_BEL_BAD_INPUT_WIDTH",
      port, atom.c_str(), 18);
  msg->set_id(15649);
  return msg;
}

// A check's messages about every DSP block collected and de-duplicated, as a front end
// collects them: the input-width error of each of a block's two first input ports,
// located at the block and queued in a collector; then taken from the collector and
// each posted twice without duplicates (the second, and every one of a later run, is
// dropped). Elements: the messages queued; held bytes: the heap the queue held.
inline RESULT dsp_messages_collected(DESIGN_VIEW const& view) {
  CUT_ATOM_LEGALITY front_end(DEV_FAMILY_DUSKAVEL, boost::none);
  CUT_ATOM_LEGALITY_IMPL& impl = *front_end.get_impl();
  std::vector<CDB_ATOM_NODE*> const blocks = view.dsp_blocks();
  std::size_t const heap_before = heap_bytes();
  CUT_MSGR collector(CUT_MSGR::QUEUE_MESSAGES);
  RESULT result;
  for (CDB_ATOM_NODE* block : blocks) {
    std::string const name = block->get_string_hpath();
    for (char const* port : {"AX", "AY"}) {
      collector.add(input_width_error(port, name), block);
      ++result.elements;
    }
  }
  result.held_bytes = heap_bytes() - heap_before;
  std::list<MSG_POST*> queued;
  collector.transfer_to(queued);
  auto block = blocks.begin();
  std::size_t port = 0;
  for (MSG_POST* msg : queued) {
    for (int twice = 0; twice < 2; ++twice) result.answers += impl.post_msg_without_duplicates(msg, *block, -1);
    delete msg;
    if (++port == 2) port = 0, ++block;
  }
  return result;
}

// The FNV-1a digest of a text.
inline std::uint64_t text_digest(std::string_view text, std::uint64_t hash = 14695981039346656037ULL) {
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
  return hash;
}

// Every merge group compared; with a collector, its messages are taken and their texts
// added to the answers.
inline RESULT compare_groups(DESIGN_VIEW& view, bool collect) {
  CUT_COMPARE_ATOMS const compare(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  RESULT result;
  for (std::vector<CDB_ATOM_NODE*>& group : view.groups) {
    if (collect) {
      CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
      result.answers += compare.are_atoms_equivalent(group, CUT_COMPARE_CHECK_ALL, &msgr);
      std::list<MSG_POST*> queued;
      msgr.transfer_to(queued);
      for (MSG_POST* msg : queued) {
        result.answers += text_digest(msg->get_msg_text());
        for (auto const& sub : msg->get_sub_msgs()) result.answers += text_digest(sub->get_msg_text());
        delete msg;
      }
    } else {
      result.answers += compare.are_atoms_equivalent(group, CUT_COMPARE_CHECK_ALL, nullptr);
    }
    result.elements += group.size();
  }
  return result;
}

// The unateness of every input port of every atom to each of its output ports.
inline RESULT unateness(std::vector<CDB_ATOM_NODE*> const& atoms) {
  RESULT result;
  for (CDB_ATOM_NODE* atom : atoms)
    for (unsigned i = 0; i < atom->get_num_iterm_slots(); ++i) {
      CDB_ATOM_ITERM const* in = atom->get_iterm_slot(i);
      if (!in || (i > 0 && atom->get_iterm_slot(i - 1) && atom->get_iterm_slot(i - 1)->get_port_type() == in->get_port_type()))
        continue;
      for (unsigned o = 0; o < atom->get_num_oterm_slots(); ++o)
        if (CDB_ATOM_OTERM const* out = atom->get_oterm_slot(o)) {
          result.answers += cut_get_unateness(atom, static_cast<DB_INPUT_PORT_TYPE>(in->get_port_type()),
                                              static_cast<DB_OUTPUT_PORT_TYPE>(out->get_port_type()));
          ++result.elements;
        }
    }
  return result;
}

// The latch finder over every output of every atom, then the latch descriptors' checks.
inline RESULT latches(CDB_ATOM_NETLIST& netlist, std::vector<CDB_ATOM_NODE*> const& atoms) {
  RESULT result;
  for (CDB_ATOM_NODE const* atom : atoms) {
    for (unsigned o = 0; o < atom->get_num_oterm_slots(); ++o)
      if (CDB_ATOM_OTERM const* out = atom->get_oterm_slot(o)) {
        CUT_LCELL_LATCH_INFO info;
        result.answers += CUT_LCELL_UTIL::oterm_is_fed_by_latch(out, &info);
      }
    ++result.elements;
  }
  result.answers += 2 * cut_sanity_check_latch_info(&netlist, true);
  return result;
}

// Every pad of the netlist marked a virtual pin, by an assignment of an instance section
// of a settings source of the namespace; answers how many. The synthetic design's pads
// carry no direction and their buffers' outputs no name, which a compiled design's
// pins have and the conversion reads: a pad that drives a buffer gets its input bit,
// one a buffer drives its output bit, and a buffer's output its buffer's name.
inline std::size_t assign_virtual_pins(CDB_ATOM_NETLIST& netlist, HDB_NAMESPACE& ns) {
  HDB_SECTION* section =
      ns.add_source_component("virtual_pins.ksf")->get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "");
  std::size_t pins = 0;
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    if (atom->is_io_ibuf() || atom->is_io_obuf())
      for (CDB_ATOM_OTERM* out : atom->oterms())
        if (!out->get_instance_name()) out->set_instance_name(atom->get_instance_name());
    if (!atom->is_io_pad()) continue;
    atom->set_bit(atom->get_input_term_by_type(DB_IPORT_PAD_DATAIN) ? CDB_ATOM_BITS_OUTPUT : CDB_ATOM_BITS_INPUT);
    std::string error;
    if (!section->get_assignments().add_assignment(ACF_VARIABLE_VIRTUAL_PIN, "ON", atom->get_string_hpath(), {}, &error))
      KINTERNAL_ERROR(error.c_str());
    ++pins;
  }
  return pins;
}

// Virtual-I/O conversion and restore of every pin: the first run marks every pad a
// virtual pin. Each run converts the marked pins (all of them on the first run; later
// runs find them converted), then puts real pads and buffers in place of the virtual
// logic cells and the logic cells back. The atoms of the view are gone after the first.
inline RESULT virtual_io(DESIGN_VIEW& view, CDB_ATOM_NETLIST& netlist) {
  HDB_NAMESPACE& ns = netlist.get_namespace_checked();
  if (view.virtual_pins == 0) view.virtual_pins = assign_virtual_pins(netlist, ns);
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_DUSKAVEL);
  RESULT result{view.virtual_pins, 0};
  result.answers += static_cast<std::uint64_t>(facade.create_virtual_ios(DEV_FAMILY_DUSKAVEL, &netlist, &ns, nullptr, nullptr));
  result.answers += 2 * facade.remove_virtual_ios(&netlist);
  facade.add_back_virtual_ios(&netlist);
  return result;
}

// The post-synthesis clean-up of names over the whole design.
inline RESULT name_clean_up(CDB_ATOM_NETLIST& netlist, std::size_t atoms) {
  cut_sanity_check_atom_names(&netlist);
  return {atoms, 0};
}

}  // namespace back_end_passes
