# Sourced by the fuzz scripts, from the top of the tree: builds the fuzz
# target named as the argument in build-fuzz, with clang, coverage counters
# in every library, and AddressSanitizer and UndefinedBehaviorSanitizer
# throughout.
build_fuzz_target() {
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQM_GUI=OFF -DQM_FUZZ=ON > /dev/null
    cmake --build build-fuzz --target "$1"
}
