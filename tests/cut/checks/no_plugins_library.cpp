// A legality plug-in library whose entry registers no plug-in, for the front end's
// tests of a process without plug-ins.
extern "C" __attribute__((visibility("default"))) void kfam_load_cut_atom_legality_plugins() {}
