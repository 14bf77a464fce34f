// A legality plug-in of a user's own for the Wyvrel pad: the rule library's fan-out
// rule, a rule of the plug-in's own that refuses a pad without an instance name, and a
// warning posted once per pad through the front end's posting call.
#include <cstdint>
#include <memory>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_plugin.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "dsym/dsym_enums.h"
#include "msg/msg_post.h"

namespace {

class NAMED_PAD_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  bool evaluate(CDB_ATOM_NODE* atom) const override { return atom->get_instance_name() != nullptr; }
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* impl, CDB_ATOM_NODE*) const override {
    auto* error = new MSG_E();
    error->set_text(impl->get_family() == DEV_FAMILY_WYVREL ? "A Wyvrel pad needs a name" : "A pad needs a name",
                    "EUSER_PAD_WITHOUT_NAME");
    return error;
  }
};

class USER_PLUGIN : public CUT_ATOM_LEGALITY_PLUGIN {
 public:
  USER_PLUGIN() {
    supported_atom_types = m_types;
    num_supported_atom_types = 1;
  }
  bool evaluate_atom(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) override {
    CUT_ATOM_LEGALITY_IMPL* const impl = legality->get_impl();
    CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE(MSG_POST_ERROR).process(impl, atom);
    NAMED_PAD_RULE().process(impl, atom);
    if (!impl->is_legal()) {
      auto const warning = std::make_unique<MSG_W>();
      warning->set_text("The user's plug-in refused a pad", "WUSER_PAD_REFUSED");
      impl->post_msg_without_duplicates(warning.get(), atom, 0);
    }
    return impl->is_legal();
  }

 private:
  std::uint16_t const m_types[1] = {CDB_ATOM_WYVREL_IO_PAD_ENUM};
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void kfam_load_cut_atom_legality_plugins() {
  CUT_ATOM_LEGALITY::add_plugin(new USER_PLUGIN());
}
