/*
 * Runs cut_resolve_otp over small hand-built netlists and checks what it prints and which dump
 * files it leaves. The fixture makes a temporary directory the current one, so files the pass
 * writes under a bare name land where the tests can list and read them. run() turns on the debug
 * lines, captures stdout around the pass and returns the text. The tests then compare it whole or
 * by the position of its lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cfg_test_value.h"
#include "cut_post_syn_otp_sys.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"
#include "netlist_builder.h"
#include "temp_dir.h"
#include "test_compilation.h"

namespace {

// Runs the pass in a fresh working directory and answers its debug lines.
class OtpPass : public testing::Test {
 protected:
  // m_previous is initialised before this body changes directory, so it holds the directory to go
  // back to.
  OtpPass() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(m_dir.path()); }
  // The body runs before the members are destroyed, so the process has left the temporary
  // directory by the time m_dir goes.
  ~OtpPass() override { std::filesystem::current_path(m_previous); }

  std::string run() {
    CFG_TEST_VALUE const debug("debug_msg_modules", "CUT:2");
    msg_initialize();
    msg_reload_debug_settings();
    // Capture starts after the message set-up, so the returned text holds only what the pass
    // itself prints.
    testing::internal::CaptureStdout();
    cut_resolve_otp(m_compilation.netlist(), DEV_FAMILY_WYVREL);
    return testing::internal::GetCapturedStdout();
  }
  std::string name() { return m_compilation.facade().get_revision_name(); }

  TEMP_DIR m_dir;
  std::filesystem::path m_previous;
  TEST_COMPILATION m_compilation;
};

TEST_F(OtpPass, WithTheSwitchOffItWritesItsThreeLinesAndNoFile) {
  NETLIST_BUILDER(m_compilation.netlist(), m_compilation.names()).atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  EXPECT_EQ(run(),
            "Debug (CUT):  Dumping atoms \n"
            "Debug (CUT):  Dump this way \n"
            "Debug (CUT):  Creating FV lcell \n");
  EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
  EXPECT_EQ(m_compilation.netlist()->size(), 1u);
}

TEST_F(OtpPass, WithTheSwitchOnItDumpsThreeTimesInOrder) {
  CFG_TEST_VALUE const on("scl_resolve_otp_conversion_with_counter_debug", "on");
  NETLIST_BUILDER builder(m_compilation.netlist(), m_compilation.names());
  CDB_ATOM_NODE* obuf = builder.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_NODE* pad = builder.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad");
  // The buffer needs a fanout here: with the switch on, one that feeds nothing stops the pass with
  // an internal error.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(obuf, DB_OPORT_BUF_DATAOUT), NETLIST_BUILDER::in(pad, DB_DATA_IN));
  std::string const before = name() + ".post_syn_otp_resolve_netlist_before_emulate";
  std::string const searching = "cut_dump_netlist_before_searching_otp_atom";
  std::string const final_dump = name() + ".post_syn_otp_resolve_netlist";
  std::string const out = run();
  // A line that is not found gives npos, the largest size_t, so a missing line fails wherever it
  // stands on the left of an EXPECT_LT.
  auto const at = [&](std::string const& line) { return out.find("Debug (CUT): " + line + "\n"); };
  ASSERT_NE(at("Finished dumping atom"), std::string::npos) << out;
  EXPECT_LT(at(" Dumping atoms "), out.find(before));
  EXPECT_LT(out.find(before), at("Finished dumping atom"));
  EXPECT_LT(at(" Dump this way "), out.find(searching));
  EXPECT_LT(out.find(searching), at(" io obuf found! : obuf "));
  EXPECT_LT(at(" io obuf found! : obuf "), at(" Creating FV lcell "));
  // The final dump's name is also the start of the "_before_emulate" name, so the newline is
  // needed to skip that earlier match.
  EXPECT_LT(at(" Creating FV lcell "), out.find(final_dump + "\n"));
  for (std::string const& file : {before, searching, final_dump}) {
    EXPECT_NE(m_dir.read(file).find("\tATOM_NAME: obuf "), std::string::npos) << file;
  }
}

TEST_F(OtpPass, AnOutputBufferFeedingNothingIsAnInternalError) {
  CFG_TEST_VALUE const on("scl_resolve_otp_conversion_with_counter_debug", "on");
  NETLIST_BUILDER(m_compilation.netlist(), m_compilation.names()).atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(run()), "atom_obuf_iterm !=0");
  // The error leaves run() before its own GetCapturedStdout(), so the capture is ended here;
  // googletest allows one stdout capture at a time.
  testing::internal::GetCapturedStdout();
}

TEST(OtpPassWithoutCompilation, TheFacadeIsRequiredAndTheFactoryMakesNothing) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_resolve_otp(nullptr, DEV_FAMILY_WYVREL)), "facade != NULL");
  EXPECT_EQ(cut_resolve_otp_ff_atom_factory(DEV_FAMILY_WYVREL), nullptr);
  EXPECT_EQ(cut_resolve_otp_ff_atom_factory(DEV_FAMILY_DUSKAVEL), nullptr);
}

}  // namespace
