/*
 * Charges device resources to the instances of a design hierarchy as fractional counts and rolls
 * them up from leaves to root. The ALM and MLAB collectors first gather which instance owns which
 * piece of each block; they then turn every block into shares per owner and add those to the
 * hierarchy manager's nodes. The manager creates nodes on demand and links them to their
 * ancestors. Its finalising step derives the remaining ALM columns and the cumulative totals in
 * place, so it belongs after all counts are in and runs once.
 */
#include "cut_rpt_entity_utilization_collectors.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cfg/cfg.h"
#include "cut_rpt_ale_util.h"
#include "fio/fio_file.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialisation; the stored 0 only gives it a
// variable to hang on.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
// Debug lines of the utilisation code and the manager's dump file.
bool const verbose_debug = cfg_is_on("logic_util_debug_msgs", false);

using RESOURCE_TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;
using NODE = CUT_HIERARCHY_RESOURCE_MANAGER::NODE;
// This index also splits the columns: those below it are summed when usages are merged, while this
// one takes the maximum. A summed column must therefore have a smaller index, or the merging loops
// pass it by.
constexpr int MAX_DEPTH = CUT_RESOURCE_USAGE::CUT_MAX_DEPTH;

// Appended as the run's other files are: never through a link, never waiting on a named
// pipe, regular files only; a file that cannot be had is skipped.
void append_clearing_lines_to_dump() {
  fio_append_file("utilization_collectors.dump",
                  "CLEARING OUT RESROUCE MANAGER\n"
                  "Whichever module was using it (by entity, usage summary) is now done!\n"
                  "\n");
}

// Every column added, the max depth taken as the larger one.
void add_usage(CUT_RESOURCE_USAGE& into, CUT_RESOURCE_USAGE const& usage) {
  for (int i = 0; i < MAX_DEPTH; ++i) into[i] += usage[i];
  into[MAX_DEPTH] = std::max(into[MAX_DEPTH], usage[MAX_DEPTH]);
}

// The column is both an input and the result, so a second run on the same usage would count it
// twice. With final 10, post-greedy 8 and recoverable 1 the result is 3; with final 5 the sum is
// -2 and is held at 0.
void compute_recoverable(CUT_RESOURCE_USAGE& usage) {
  float const recoverable = std::max(0.0f, usage[CUT_RESOURCE_USAGE::CUT_ALMS_FINAL] -
                                               usage[CUT_RESOURCE_USAGE::CUT_ALMS_POST_GREEDY] +
                                               usage[CUT_RESOURCE_USAGE::CUT_ALMS_RECOVERABLE]);
  usage[CUT_RESOURCE_USAGE::CUT_ALMS_RECOVERABLE] = std::isnan(recoverable) ? 0.0f : recoverable;
}

// Memory ALMs are folded into the final count first, so needed includes them. With final 10,
// memory 2, recoverable 3 and unavailable 0.5, final becomes 12 and needed 9.5. Recoverable must
// be worked out before this, because it is based on the final count without memory.
void compute_needed(CUT_RESOURCE_USAGE& usage) {
  usage[CUT_RESOURCE_USAGE::CUT_ALMS_FINAL] += usage[CUT_RESOURCE_USAGE::CUT_ALMS_FOR_MEMORY];
  float const needed = usage[CUT_RESOURCE_USAGE::CUT_ALMS_FINAL] - usage[CUT_RESOURCE_USAGE::CUT_ALMS_RECOVERABLE] +
                       usage[CUT_RESOURCE_USAGE::CUT_ALMS_UNAVAILABLE];
  if (needed != 0.0f) usage[CUT_RESOURCE_USAGE::CUT_ALMS_NEEDED] = needed;
}

// An ALM's halves: fragments 0 to 2 form the bottom one, 3 to 5 the top one.
bool is_bottom_half(ENUM_ALM_FRAGMENT_TYPES frag) { return frag >= ALM_FRAGMENT_A_LUT && frag <= ALM_FRAGMENT_A_FF2; }
bool is_top_half(ENUM_ALM_FRAGMENT_TYPES frag) { return frag >= ALM_FRAGMENT_B_LUT && frag <= ALM_FRAGMENT_B_FF2; }
}  // namespace

// Each row of the .def file becomes one element, and the element's position is the column's index,
// so the row order has to match the enum. Rows of the RDB kind have a null heading, which a reader
// of the table must allow for.
CUT_RESOURCE_USAGE::USAGE_AND_NAME CUT_RESOURCE_USAGE::m_usage_and_names_array[CUT_MAX_RESOURCE_TYPES_ENUM] = {
#define CUT_RESOURCE_TYPE_ROW(value, NAME, heading) {false, heading},
#define CUT_RESOURCE_TYPE_RDB_ROW(value, NAME, string) {false, nullptr},
#include "cut_rpt_resource_types.def"
};

// The flag belongs to the column and not to one usage object, as the table is static. The range is
// checked before the table is indexed.
bool CUT_RESOURCE_USAGE::get_is_used(int i) {
  if (!(i >= CUT_LCELLS && i < CUT_MAX_RESOURCE_TYPES_ENUM))
    KINTERNAL_ERROR("i>= CUT_LCELLS && i < CUT_MAX_RESOURCE_TYPES_ENUM");
  return m_usage_and_names_array[i].used;
}

// An ordered container using this comparison takes two instances with equal unit names as the same
// key, even when the pointers differ.
bool CUT_HIERARCHY_RESOURCE_MANAGER::HDB_INSTANCE_NAME_COMPARE::operator()(HDB_INSTANCE_NAME const* a,
                                                                          HDB_INSTANCE_NAME const* b) const {
  // The character traits of char compare bytes as unsigned characters.
  return std::string_view(a->get_unit_name()) < std::string_view(b->get_unit_name());
}

CUT_HIERARCHY_RESOURCE_MANAGER::CUT_HIERARCHY_RESOURCE_MANAGER(bool atoms_are_nodes)
    : m_atoms_are_nodes(atoms_are_nodes) {}

CUT_HIERARCHY_RESOURCE_MANAGER::~CUT_HIERARCHY_RESOURCE_MANAGER() {
  delete_descendants();
  if (verbose_debug) append_clearing_lines_to_dump();
}

// The map owns the nodes, and child sets hold only names, so each node is deleted once. The
// entries stay in the map with null pointers, which is why lookups elsewhere test the pointer as
// well as the entry.
void CUT_HIERARCHY_RESOURCE_MANAGER::delete_descendants() {
  for (auto& entry : m_nodes) {
    delete entry.second;
    entry.second = nullptr;
  }
}

void CUT_HIERARCHY_RESOURCE_MANAGER::initialize(HDB_NAMESPACE& ns) {
  HDB_INSTANCE_NAME const* root = ns.get_rooted_at();
  m_root_iname = root;
  auto [slot, entered] = m_nodes.try_emplace(root, nullptr);
  // A repeated call with the same root keeps the existing node and its counts.
  if (!entered) return;
  slot->second = new NODE();
  // The root is the design's top entity: its row is named by the entity's own name
  // (empty for an unnamed root), every other row by its path below it.
  slot->second->m_name = root->get_short_name();
}

CUT_HIERARCHY_RESOURCE_MANAGER::NODE* CUT_HIERARCHY_RESOURCE_MANAGER::locate_node(
    HDB_INSTANCE_NAME const* name) const {
  // Keys are stored in their lower equivalent form, so the name is converted before the search.
  // Nothing is created here; an unknown name gives null.
  auto const found = m_nodes.find(hdb_get_lower_equivalent_name(name));
  return found == m_nodes.end() ? nullptr : found->second;
}

// Expects a key already in stored form and does no conversion. A missing entry is an internal
// error here, unlike in locate_node, because the callers follow links that should lead to a node.
CUT_HIERARCHY_RESOURCE_MANAGER::NODE* CUT_HIERARCHY_RESOURCE_MANAGER::node_of(HDB_INSTANCE_NAME const* key) const {
  auto const found = m_nodes.find(key);
  NODE* const node = found == m_nodes.end() ? nullptr : found->second;
  if (node == nullptr) KINTERNAL_ERROR("node != NULL");
  return node;
}

// A node for the key, named by the path of path_name; a name with an empty path hangs
// below the root.
CUT_HIERARCHY_RESOURCE_MANAGER::NODE* CUT_HIERARCHY_RESOURCE_MANAGER::create_node(HDB_INSTANCE_NAME const* key,
                                                                                  HDB_INSTANCE_NAME const* path_name) {
  NODE* const node = new NODE();
  m_nodes[key] = node;
  std::string const path = path_name->get_hierarchy_path();
  // A path "u1" gives the name "||u1", and an empty path gives just "|".
  node->m_name.assign(path.empty() ? 1 : 2, '|');
  node->m_name += path;
  // The root's node must already exist when a root is set, since node_of raises an internal error
  // otherwise.
  if (path.empty() && m_root_iname != nullptr) node_of(m_root_iname)->m_children.insert(key);
  return node;
}

// Depending on the constructor's flag, a count goes to the named instance itself or to its parent,
// so that atoms get no rows of their own.
HDB_INSTANCE_NAME const* CUT_HIERARCHY_RESOURCE_MANAGER::get_charged_name(HDB_INSTANCE_NAME const* name) const {
  HDB_INSTANCE_NAME const* start = m_atoms_are_nodes ? name : name->get_parent(true);
  return start == nullptr ? name : start;  // the root has no parent to charge
}

CUT_HIERARCHY_RESOURCE_MANAGER::NODE* CUT_HIERARCHY_RESOURCE_MANAGER::locate_or_create_node(
    HDB_INSTANCE_NAME const* name) {
  return locate_or_create_node_of_charged_name(get_charged_name(name));
}

// Creates the missing node and then climbs, creating each missing ancestor and linking the child
// below it. If only the root exists and a|b is charged, b is created, then a with b as its child,
// and finally a is linked to the root. The climb stops at the first existing ancestor because that
// node was linked to its own parents when it was created. Without these links the recursive passes
// would never reach the new node.
CUT_HIERARCHY_RESOURCE_MANAGER::NODE* CUT_HIERARCHY_RESOURCE_MANAGER::locate_or_create_node_of_charged_name(
    HDB_INSTANCE_NAME const* start) {
  HDB_INSTANCE_NAME const* key = hdb_get_lower_equivalent_name(start);
  if (auto const found = m_nodes.find(key); found != m_nodes.end()) return found->second;
  NODE* const node = create_node(key, key);
  HDB_INSTANCE_NAME const* child = start;
  for (HDB_INSTANCE_NAME const* up = start->get_parent(true); up != nullptr; up = up->get_parent(true)) {
    HDB_INSTANCE_NAME const* up_key = hdb_get_lower_equivalent_name(up);
    if (auto const found = m_nodes.find(up_key); found != m_nodes.end()) {
      found->second->m_children.insert(hdb_get_lower_equivalent_name(child));
      break;
    }
    create_node(up_key, up)->m_children.insert(hdb_get_lower_equivalent_name(child));
    child = up;
  }
  return node;
}

void CUT_HIERARCHY_RESOURCE_MANAGER::update_hierarchy_node_with_a_specific_count(HDB_INSTANCE_NAME const* name,
                                                                                 RESOURCE_TYPES const& type,
                                                                                 float const& count) {
  // The node is made even for a count of zero, so the instance exists in the hierarchy although no
  // column is touched.
  NODE* const node = locate_or_create_node(name);
  if (node == nullptr) KINTERNAL_ERROR("node != NULL");
  if (count != 0.0f) node->m_usage[type] += count;
}

void CUT_HIERARCHY_RESOURCE_MANAGER::update_hierarchy_resource_with_global_counts(HDB_INSTANCE_NAME const* name,
                                                                                  CUT_RESOURCE_USAGE const& usage) {
  NODE* const node = locate_or_create_node(name);
  if (node == nullptr) KINTERNAL_ERROR("node != NULL");
  // Merging through add_usage keeps the larger max depth, whereas the methods taking single
  // columns add to whatever column they are given.
  add_usage(node->m_usage, usage);
}

void CUT_HIERARCHY_RESOURCE_MANAGER::update_hierarchy_resource_with_specific_counts(
    HDB_INSTANCE_NAME const* name, std::vector<std::pair<RESOURCE_TYPES, float>> const& counts) {
  NODE* const node = locate_or_create_node(name);
  if (node == nullptr) KINTERNAL_ERROR("node != NULL");
  for (auto const& [type, value] : counts) node->m_usage[type] += value;
}

// The order matters. Memory and unavailable counts are completed on each node's own usage first,
// so that the cumulative sums include them. Recoverable is then computed separately for own and
// cumulative usage, and needed comes last because it uses recoverable and changes the final count.
// As recoverable is held at zero on each level, a parent's figure can differ from the sum of its
// children: differences of -3 and 2 give 0 and 2 below, but -1, hence 0, in the parent. A second
// call would add the smeared memory again.
void CUT_HIERARCHY_RESOURCE_MANAGER::finalize_counts() {
  if (m_root_iname == nullptr) KINTERNAL_ERROR("m_root_iname != nullptr");
  compute_lutram_counts(m_root_iname);
  compute_unavailable_counts(m_root_iname);
  collect_cumulative_counts(m_root_iname);
  compute_recoverable_counts(m_root_iname);
  compute_alms_needed(m_root_iname);
}

// The pass on the node of the key, then on its children's subtrees in order.
template <class PASS>
void CUT_HIERARCHY_RESOURCE_MANAGER::for_each_in_subtree(HDB_INSTANCE_NAME const* key, PASS const& pass) {
  NODE* const node = node_of(key);
  pass(*node);
  for (HDB_INSTANCE_NAME const* child : node->m_children) for_each_in_subtree(child, pass);
}

// Works from the bottom up: each child's total is complete before it is merged into its parent.
// The total restarts from a fresh object, so older sums do not carry over. Own 1.5 with children
// at 2 and 0.5 gives 4, while depths 3, 5 and 1 give 5. The returned pointer refers into the node
// and lives as long as it does.
CUT_RESOURCE_USAGE* CUT_HIERARCHY_RESOURCE_MANAGER::collect_cumulative_counts(HDB_INSTANCE_NAME const* name) {
  NODE* const node = node_of(name);
  CUT_RESOURCE_USAGE& cumulative = node->m_cumulative_usage;
  cumulative = CUT_RESOURCE_USAGE();
  for (int i = 0; i < MAX_DEPTH; ++i) cumulative[i] = node->m_usage[i];
  if (node->m_usage[MAX_DEPTH] > 0.0f) cumulative[MAX_DEPTH] = node->m_usage[MAX_DEPTH];
  for (HDB_INSTANCE_NAME const* child : node->m_children) add_usage(cumulative, *collect_cumulative_counts(child));
  return &cumulative;
}

void CUT_HIERARCHY_RESOURCE_MANAGER::compute_lutram_counts(HDB_INSTANCE_NAME const* name) {
  for_each_in_subtree(name, [](NODE& node) {
    // The smeared column itself is left as it is, so its amount is now contained in both columns.
    float const memory =
        node.m_usage[CUT_RESOURCE_USAGE::CUT_ALMS_FOR_MEMORY] + node.m_usage[CUT_RESOURCE_USAGE::CUT_ALMS_MEM_SMEARED];
    if (memory != 0.0f) node.m_usage[CUT_RESOURCE_USAGE::CUT_ALMS_FOR_MEMORY] = memory;
  });
}

// Half an ALM for each virtual pin.
void CUT_HIERARCHY_RESOURCE_MANAGER::compute_unavailable_counts(HDB_INSTANCE_NAME const* name) {
  for_each_in_subtree(name, [](NODE& node) {
    // Three virtual pins and an earlier unavailable count of 1 give 2.5.
    float const unavailable = 0.5f * node.m_usage[CUT_RESOURCE_USAGE::CUT_VIRTUAL_PINS] +
                              node.m_usage[CUT_RESOURCE_USAGE::CUT_ALMS_UNAVAILABLE];
    if (unavailable != 0.0f) node.m_usage[CUT_RESOURCE_USAGE::CUT_ALMS_UNAVAILABLE] = unavailable;
  });
}

void CUT_HIERARCHY_RESOURCE_MANAGER::compute_recoverable_counts(HDB_INSTANCE_NAME const* name) {
  for_each_in_subtree(name, [](NODE& node) {
    compute_recoverable(node.m_usage);
    compute_recoverable(node.m_cumulative_usage);
  });
}

void CUT_HIERARCHY_RESOURCE_MANAGER::compute_alms_needed(HDB_INSTANCE_NAME const* name) {
  for_each_in_subtree(name, [](NODE& node) {
    compute_needed(node.m_usage);
    compute_needed(node.m_cumulative_usage);
  });
}

// ALM collectors.

CUT_ALM_INFO::CUT_ALM_INFO(long long const& alm_id) : m_alm_id(alm_id) {}

void CUT_ALM_INFO::insert_alm_fragment(ENUM_ALM_FRAGMENT_TYPES const& frag, HDB_INSTANCE_NAME const* owner,
                                       ENUM_LUT_TYPES const& lut) {
  // The last field is 0 for a fragment entered in its own right and 1 for one merely claimed by a
  // wide LUT in the other half.
  FRAG_INFO const info{owner, lut, 0};
  m_fragments.try_emplace(frag, info);
  adjust_for_fragments_using_two_luts(frag, info);
}

// A LUT wider than one half's claims the LUT fragment of the other half as well.
void CUT_ALM_INFO::adjust_for_fragments_using_two_luts(ENUM_ALM_FRAGMENT_TYPES const& frag, FRAG_INFO const& info) {
  // Every fragment other than the bottom LUT gets the bottom LUT as its companion, registers
  // included. A register must therefore come with a LUT type that falls to the default case, or it
  // would claim a LUT.
  ENUM_ALM_FRAGMENT_TYPES const companion = frag == ALM_FRAGMENT_A_LUT ? ALM_FRAGMENT_B_LUT : ALM_FRAGMENT_A_LUT;
  bool const companion_free = m_fragments.find(companion) == m_fragments.end();
  switch (info.m_lut_type) {
    case LUT_TYPE_7_8_INPUT:
      if (companion_free) m_fragments[companion] = FRAG_INFO{info.m_owner, LUT_TYPE_7_8_INPUT, 1};
      break;
    case LUT_TYPE_6_INPUT:
    case LUT_TYPE_5_INPUT:
    case LUT_TYPE_ARITH_5_INPUT:
    case LUT_TYPE_ARITH_4_INPUT:
    case LUT_TYPE_ARITH_UP_TO_3_INPUT:
      // Two such LUTs can share an ALM. The first, in the bottom half, also claims the top LUT for
      // its owner. When the second arrives for the top, the insertion keeps that claim, so the
      // else branch overwrites it with the real owner. Without this the first owner would be
      // charged for both.
      if (companion_free)
        m_fragments[companion] = FRAG_INFO{info.m_owner, info.m_lut_type, 1};
      else
        m_fragments[frag] = FRAG_INFO{info.m_owner, info.m_lut_type, 0};
      break;
    default:
      break;
  }
}

// An ALM without any fragment in either half is an internal error, so callers can rely on at least
// one half being set.
CUT_ALM_INFO::HALVES CUT_ALM_INFO::used_halves() const {
  HALVES halves;
  for (auto const& entry : m_fragments) {
    halves.bottom = halves.bottom || is_bottom_half(entry.first);
    halves.top = halves.top || is_top_half(entry.first);
  }
  if (!halves.bottom && !halves.top) KINTERNAL_ERROR("using_bottom");
  return halves;
}

bool CUT_ALM_INFO::is_ale_using_only_half_ale() const {
  HALVES const halves = used_halves();
  return !(halves.bottom && halves.top);
}

// A bottom LUT with a bottom register counts 0.5; once a wide LUT has claimed the top LUT as well,
// the ALM counts 1.
float CUT_ALM_INFO::get_total_ale_count() const { return is_ale_using_only_half_ale() ? 0.5f : 1.0f; }

void CUT_ALM_INFO::update_hierarchy_resource_manager_with_resource_counts(CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                                          RESOURCE_TYPES const& column,
                                                                          short const& max_frags_per_ale) const {
  auto const entries = static_cast<short>(m_fragments.size());
  // Doubling the divisor makes the shares of a half-used ALM add up to 0.5, matching
  // get_total_ale_count. Two fragments in one half get 1/4 each; three fragments over both halves
  // get 1/3 each, so an owner of two of them is charged 2/3.
  short const alm_frag_count = is_ale_using_only_half_ale() ? static_cast<short>(2 * entries) : entries;
  if (!(alm_frag_count <= max_frags_per_ale)) KINTERNAL_ERROR("alm_frag_count<=max_frags_per_ale");
  float const share = 1.0f / alm_frag_count;
  for (auto const& entry : m_fragments)
    mgr->update_hierarchy_node_with_a_specific_count(entry.second.m_owner, column, share);
}

void CUT_ALM_RESOURCE_MANAGER::insert_alm_fragment(long long const& alm_id, ENUM_ALM_FRAGMENT_TYPES const& frag,
                                                   HDB_INSTANCE_NAME const* owner, ENUM_LUT_TYPES const& lut) {
  auto [slot, entered] = m_alms.try_emplace(alm_id);
  if (entered) slot->second = std::make_unique<CUT_ALM_INFO>(alm_id);
  CUT_ALM_INFO* const curr_alm = slot->second.get();
  if (curr_alm == nullptr) KINTERNAL_ERROR("curr_alm != NULL");
  curr_alm->insert_alm_fragment(frag, owner, lut);
}

float CUT_ALM_RESOURCE_MANAGER::get_total_ale_count() const {
  float total = 0.0f;
  for (auto const& entry : m_alms) total += entry.second->get_total_ale_count();
  return total;
}

// The collected ALMs are not cleared, so calling this twice with the same manager and column
// charges every share twice.
void CUT_ALM_RESOURCE_MANAGER::update_hierarchy_resource_manager_with_resource_counts(
    CUT_HIERARCHY_RESOURCE_MANAGER* mgr, RESOURCE_TYPES const& column) const {
  short const max_frags_per_ale = CUT_RPT_ALE_UTIL(true).get_ale_size(true).fragments_per_ale;
  for (auto const& entry : m_alms)
    entry.second->update_hierarchy_resource_manager_with_resource_counts(mgr, column, max_frags_per_ale);
}

// MLAB collectors.

CUT_MLAB_INFO::CUT_MLAB_INFO(unsigned long long mlab_id) : m_mlab_id(mlab_id) {}

void CUT_MLAB_INFO::insert_lutram(HDB_INSTANCE_NAME const* owner, float const& count) {
  // Several LUT-RAMs of one owner add up in a single entry: counts of 2 and 3 are held as 5.
  auto [slot, entered] = m_lutrams.try_emplace(owner, count);
  if (!entered) slot->second += count;
}

void CUT_MLAB_INFO::write_overfull_lines(float total, int max_ales) const {
  msg_vdebug_impl(2, "Warning: Found MLAB with too many ALEs in it");
  msg_vdebug_impl(2, "\tlutram_count: %f, MAX ALEs: %d", static_cast<double>(total), max_ales);
  msg_vdebug_impl(2, "Printing LUTRAMs in failing LAB:");
  for (auto const& entry : m_lutrams)
    msg_vdebug_impl(2, "\t * LUTRAM: %s, Count: %lf", entry.first->get_hierarchy_path().c_str(),
                    static_cast<double>(entry.second));
}

// The capacity the LUT-RAMs leave unused, shared by their owners in proportion to
// their LUT-RAM ALEs; an overfull MLAB leaves nothing to share.
void CUT_MLAB_INFO::update_hierarchy_resource_manager_with_resource_counts(CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                                           RESOURCE_TYPES const& column,
                                                                           int const& max_ales) const {
  float total = 0.0f;
  for (auto const& entry : m_lutrams) total += entry.second;
  // Clamping to the capacity makes the unused part exactly zero, so an overfull MLAB is reported
  // in the debug output and then leaves through the return below instead of handing out negative
  // shares.
  if (total > static_cast<float>(max_ales)) {
    write_overfull_lines(total, max_ales);
    total = static_cast<float>(max_ales);
  }
  float const unused = static_cast<float>(max_ales) - total;
  if (unused == 0.0f) return;
  // With a capacity of 10 and owners holding 4 and 2, the unused 4 are split into about 2.67 and
  // 1.33. Only this remainder is charged here, not the LUT-RAM ALEs themselves.
  for (auto const& entry : m_lutrams)
    mgr->update_hierarchy_node_with_a_specific_count(entry.first, column, entry.second / total * unused);
}

void CUT_MLAB_RESOURCE_MANAGER::insert_lutram(unsigned long long const& mlab_id, HDB_INSTANCE_NAME const* owner,
                                              float const& count) {
  auto [slot, entered] = m_mlabs.try_emplace(mlab_id);
  if (entered) slot->second = std::make_unique<CUT_MLAB_INFO>(mlab_id);
  CUT_MLAB_INFO* const curr_mlab = slot->second.get();
  if (curr_mlab == nullptr) KINTERNAL_ERROR("curr_mlab != NULL");
  curr_mlab->insert_lutram(owner, count);
}

void CUT_MLAB_RESOURCE_MANAGER::update_hierarchy_resource_manager_with_resource_counts(
    CUT_HIERARCHY_RESOURCE_MANAGER* mgr, RESOURCE_TYPES const& column) const {
  // The capacity is the number of ALEs in a whole LAB and applies to every MLAB alike.
  int const max_ales = CUT_RPT_ALE_UTIL(true).get_ale_size(true).ales_per_lab;
  for (auto const& entry : m_mlabs)
    entry.second->update_hierarchy_resource_manager_with_resource_counts(mgr, column, max_ales);
}
