// Tells LeakSanitizer to ignore what fontconfig keeps for the life of the process (its parsed
// configuration and font patterns, which text drawing loads once and never frees).
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
