# Writes a block (an instance and everything below it) of a revision's compiled
# design to a block export file.
#   ?--name_obfuscation? ?--exclude_pr_subblocks? --project P ?-c R? --block_name B ?--file F?
# The file defaults to <project dir>/<block>.kblk. With --name_obfuscation the
# block's atoms are renamed; with --exclude_pr_subblocks its sub-blocks are left out.
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
::katm::script::require $options project project
::katm::script::require $options block_name "block name (--block_name)"
set words [::katm::script::design_words $options]
lappend words -block [dict get $options block_name] -file [dict get $options file]
if {[dict get $options name_obfuscation]} {
  lappend words -obfuscate_names
}
if {[dict get $options exclude_pr_subblocks]} {
  lappend words -exclude_subblocks
}
set file [::korvane::design::export_block {*}$words]
::katm::script::report "Exported block [dict get $options block_name] of [::katm::script::describe $options] to $file"
