// Pictures of charts with texts are drawn by librsvg, whose text layout
// keeps fontconfig's font caches for the life of the process (a font map
// made once and never freed). The leak checker of the sanitizer builds
// would report them at exit; they are the libraries' own caches, not
// leaks of this program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n";
}
