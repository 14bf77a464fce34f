#!/usr/bin/env bash
# Regenerates the library's three message catalogues from their one data file.
set -e
cd "$(dirname "$0")"
gen() {
  python3 ../../tools/gen_msg_catalogue.py --tsv cut_msgs.tsv --module "$1" \
    --header "$2.h" --source "$2.cpp" --array "$3" --include "$2.h" \
    --debug-module CUT --mem-tag CUT --snaw-init \
    --api CUT_MSG_CONSTRUCTOR_API --api-include cut_export_sys.h \
    --instance-builder cut_build_instance_warning --instance-include cut_msgs_instance.h
}
gen CUT cut_msgs cut_msg
gen CUT_LEGALITY_RULE cut_atom_legality_rule_msgs cut_legality_rule_msg
gen CUT_MEMINT cut_memint_msgs cut_memint_msg
