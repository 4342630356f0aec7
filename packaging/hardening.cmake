# Hardening of optimised builds, as Debian builds its own packages: C library
# calls checked against the sizes the compiler knows (_FORTIFY_SOURCE, which
# needs optimisation), and relocations resolved at start and then made
# read-only (relro, now). The sanitizer builds keep their own instrumentation.
if(NOT VANDREL_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
