#!/usr/bin/env bash
# Regenerates the tool's message catalogue code from its data.
cd "$(dirname "$0")"
python3 ../../tools/gen_msg_catalogue.py --tsv katm_msgs.tsv --module KATM \
  --header katm_msgs.h --source katm_msgs.cpp --array katm_msg --include katm_msgs.h \
  --wordings katm_msgs_wordings.tsv --gist-wordings --debug-module KATM --mem-tag KATM
