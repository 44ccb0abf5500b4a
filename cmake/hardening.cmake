# The hardening of Debian's own builds (as dpkg-buildflags gives it with
# hardening=+all) for every optimised build: checked string and memory calls,
# stack protector, position-independent executables and a read-only,
# immediately bound relocation table.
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
