# Cross-builds the Windows program with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers, libraries and packages come from the MinGW tree and the roots the user adds; build tools
# from the host. Both are added to, not replaced: a zyr built for Windows and installed in PREFIX is
# found by find_package(zyr) with -DCMAKE_PREFIX_PATH=PREFIX and either -DCMAKE_FIND_ROOT_PATH=PREFIX
# (a prefix inside a root is searched as it is) or -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH (which
# may also find the host's own packages). A mode the user set stays.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
foreach(kind_mode PROGRAM:NEVER LIBRARY:ONLY INCLUDE:ONLY PACKAGE:ONLY)
  string(REPLACE ":" ";" kind_mode ${kind_mode})
  list(GET kind_mode 0 kind)
  list(GET kind_mode 1 mode)
  if(NOT DEFINED CMAKE_FIND_ROOT_PATH_MODE_${kind})
    set(CMAKE_FIND_ROOT_PATH_MODE_${kind} ${mode})
  endif()
endforeach()
