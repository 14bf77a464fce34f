# Sourced by the generated lists' cost scripts: the flags the build gives the generated
# members' units, with $src the source tree and $tree a configured build tree. `common`
# is what every configuration shares, `configs` each configuration's own (the sanitizers
# without the dynamic-type check of member calls, as the build has them).
# shellcheck shell=bash disable=SC2034
common="-DCUT_BUILD -DFMT_SHARED -DKMODULE_NAME=\"CUT\" -I$src/h -I$src/db/cut -I$src/platform/include
        -I$src/platform/data -I$tree/platform/generated -I$src/kcore/h -isystem /usr/include/tcl8.6 -fPIC
        -fvisibility=hidden -fvisibility-inlines-hidden -Wall -Wextra -Wno-unused-parameter -std=c++20"
declare -A configs=([release]="-O3 -DNDEBUG" [debug]="-g"
  [sanitize]="-O1 -g1 -DNDEBUG -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -fno-sanitize=vptr -flifetime-dse=1")
