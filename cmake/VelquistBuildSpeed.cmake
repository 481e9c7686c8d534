# What makes a build cheaper without changing what it builds: a compiler cache when one is
# installed (a rebuild of the same sources then costs a lookup), and lld when the compiler can use
# it (it links a test program with its debug information in a quarter of the time of ld.bfd).
find_program(VELQUIST_CCACHE ccache)
if(VELQUIST_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VELQUIST_CCACHE})
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VELQUIST_HAS_LLD)
if(VELQUIST_HAS_LLD)
    add_link_options(-fuse-ld=lld)
endif()
