# Reads a block export file into a revision's compiled design: the block's atoms
# are replaced by the file's and connected to the rest of the design again.
#   --project P ?-c R? --block_name B ?--file F?     (the file defaults to <project dir>/<block>.kblk)
source [file join [file dirname [info script]] katm_script_args.tcl]

set options [::katm::script::parse_arguments $argv]
::katm::script::require $options project project
::katm::script::require $options block_name "block name (--block_name)"
set words [::katm::script::design_words $options]
lappend words -block [dict get $options block_name] -file [dict get $options file]
set file [::korvane::design::import_block {*}$words]
::katm::script::report "Imported block [dict get $options block_name] from $file into [::katm::script::describe $options]"
