// Load-time identity of the library module.
