#include "katm_cmd.h"
#include "msg/msg_system.h"

int main(int argc, char** argv) {
  msg_set_stack_size(8000000);
  return msg_exe_main(argc, argv, katm_main);
}
