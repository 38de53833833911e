// For the fuzz targets that run the script host. The script engine keeps pointers to its own
// allocations inside its garbage-collected heap, which the leak checker does not search: what
// the engine allocated is not taken for a leak. Our own allocations are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmozjs-102.so\n"; }
