# The hardening that Debian builds its own packages with (dpkg-buildflags
# with hardening=+all, and the stack clash protection of its newer releases),
# for every optimised build: checked string and memory calls, stack
# protector, position-independent executables and a read-only, immediately
# bound relocation table.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(QM_OPTIMISED $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_definitions($<${QM_OPTIMISED}:_FORTIFY_SOURCE=2>)
add_compile_options(
    $<${QM_OPTIMISED}:-fstack-protector-strong>
    $<${QM_OPTIMISED}:-fstack-clash-protection>
    -Wformat
    -Werror=format-security)
add_link_options($<${QM_OPTIMISED}:LINKER:-z,relro,-z,now>)
