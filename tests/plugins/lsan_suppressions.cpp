// LeakSanitizer suppression for the plug-in tests: CBC leaves some node
// records of a threaded search behind when the search stops on its time
// limit. The leak is inside CBC; our own allocations stay checked.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libCbc.so\n"; }
