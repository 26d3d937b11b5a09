# Cross build for 32-bit Windows with Debian's clang, on the same mingw-w64
# headers, C runtime and libstdc++ as the GCC build (cmake/mingw-i686.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER   clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET   i686-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_RC_COMPILER  i686-w64-mingw32-windres)

# The sysroot keeps the host's /usr/include, /usr/include/c++ and /usr/lib
# off the search paths, where clang's MinGW driver would otherwise put them.
set(CMAKE_SYSROOT /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# libstdc++, libgcc and crtbegin.o come from GCC's posix-thread runtime, as
# in the GCC build. Clang cannot find that folder by itself: Debian names it
# "12-posix", which clang does not read as a GCC version.
execute_process(COMMAND i686-w64-mingw32-gcc-posix -print-libgcc-file-name
  OUTPUT_VARIABLE cv_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(cv_gcc_dir ${cv_libgcc} DIRECTORY)
set(CMAKE_CXX_FLAGS_INIT "-isystem ${cv_gcc_dir}/include/c++ \
-isystem ${cv_gcc_dir}/include/c++/i686-w64-mingw32 -isystem ${cv_gcc_dir}/include/c++/backward")
# -pthread: that runtime's libgcc_eh locks with pthread_*; the driver then
# puts winpthread (libpthread.a) into its group of runtime libraries, as
# GCC's own driver does for a static link. lld: GNU ld warns on every link
# that clang's type-name strings are not padded to the size GCC gives them.
set(cv_link_flags "-fuse-ld=lld -pthread -B${cv_gcc_dir} -L${cv_gcc_dir}")
set(CMAKE_EXE_LINKER_FLAGS_INIT    ${cv_link_flags})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${cv_link_flags})

# ctest runs every Windows program through Wine, each in a copy of the build's prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run)
