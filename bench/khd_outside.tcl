# Measures a project's design as a user sees it from outside, in one process:
#   korvane_cdb -t khd_outside.tcl <project> <revision> <atoms> loads <count>
#     loads the design again and again (each load destroys the design before it): the
#     first load's time and resident memory held, and resident memory after the last
#   korvane_cdb -t khd_outside.tcl <project> <revision> <atoms> export <file>
#     exports the design: its time and its peak resident memory over the start's
proc status_kb {name} {
  set status [open /proc/self/status]
  set text [read $status]
  close $status
  regexp "$name:\\s+(\\d+)" $text -> kb
  return $kb
}

proc seconds_since {start} { expr {([clock microseconds] - $start) / 1e6} }

lassign $argv project revision atoms mode value
set before [status_kb VmRSS]
if {$mode eq "loads"} {
  for {set i 1} {$i <= $value} {incr i} {
    set start [clock microseconds]
    ::korvane::load_design -revision $revision $project
    set seconds [seconds_since $start]
    set after [status_kb VmRSS]
    if {$i == 1} {
      set first $after
      puts [format "first load: %.3f s, %.0f atoms/s, held %.0f bytes an atom" \
                $seconds [expr {$atoms / $seconds}] [expr {($after - $before) * 1024.0 / $atoms}]]
    }
  }
  puts [format "after %d loads: resident %d kB, %.3f times the first's %d kB" \
            $value $after [expr {double($after) / $first}] $first]
} else {
  load {} Kdesign
  set clear [open /proc/self/clear_refs w]
  puts -nonewline $clear 5
  close $clear
  set start [clock microseconds]
  ::korvane::design::export_design -project $project -revision $revision -file $value
  set seconds [seconds_since $start]
  puts [format "export: %.3f s, peak %.0f bytes an atom over the start" \
            $seconds [expr {([status_kb VmHWM] - $before) * 1024.0 / $atoms}]]
}
