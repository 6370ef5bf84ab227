# The build's flags and option helpers, shared by zyr and by a project that builds zyr inside it.
# Whoever includes this first and calls zyr_build_flags() owns the flags: velmo calls it with
# VELMO_WERROR and VELMO_SANITIZE for the whole build, and zyr alone with ZYR_WERROR and
# ZYR_SANITIZE; zyr inside velmo finds the targets made and takes them as they are.
include_guard(GLOBAL)
set(_zyr_build_flags_dir ${CMAKE_CURRENT_LIST_DIR})

# Makes the flag targets that the project's targets link, unless they exist:
#   zyr_build_flags(WERROR bool SANITIZE bool)
# project_flags is all of them: project_warnings (every value is computed in double and rounded only
# where it is stored: no fused multiply-add), project_sanitizers (ASan and UBSan) and project_runtime
# (a MinGW program carries its runtime, so it starts on a Windows with nothing installed beside it).
function(zyr_build_flags)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "WERROR;SANITIZE" "")
  if(TARGET project_flags)
    return()
  endif()
  add_library(project_warnings INTERFACE)
  if(MSVC)
    target_compile_options(project_warnings INTERFACE /W4 /fp:precise $<$<BOOL:${arg_WERROR}>:/WX>)
  else()
    target_compile_options(project_warnings INTERFACE -Wall -Wextra -Wpedantic -ffp-contract=off
                                                      $<$<BOOL:${arg_WERROR}>:-Werror>)
  endif()
  add_library(project_sanitizers INTERFACE)
  if(arg_SANITIZE)
    target_compile_options(project_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                        -fno-omit-frame-pointer)
    target_link_options(project_sanitizers INTERFACE -fsanitize=address,undefined)
  endif()
  add_library(project_runtime INTERFACE)
  if(MINGW)
    target_link_options(project_runtime INTERFACE -static -static-libgcc -static-libstdc++)
  endif()
  add_library(project_flags INTERFACE)
  target_link_libraries(project_flags INTERFACE project_warnings project_sanitizers project_runtime)
  # What was chosen, for the tests that configure other builds like this one.
  set_property(GLOBAL PROPERTY zyr_build_werror ${arg_WERROR})
  set_property(GLOBAL PROPERTY zyr_build_sanitize ${arg_SANITIZE})
endfunction()

# Links the flags to every target that the folder DIRECTORY made; the targets named after
# WITHOUT_SANITIZERS (libraries preloaded ahead of the sanitizers' runtime) get all but those.
function(project_flags_for_directory directory)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "WITHOUT_SANITIZERS")
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      if(target IN_LIST arg_WITHOUT_SANITIZERS)
        target_link_libraries(${target} PRIVATE project_warnings project_runtime)
      else()
        target_link_libraries(${target} PRIVATE project_flags)
      endif()
    endif()
  endforeach()
endfunction()

# A cache option of AUTO (the default: use it when it is found), ON (require it) or OFF.
function(auto_on_off_option name help)
  set(${name} AUTO CACHE STRING "${help}: AUTO, ON or OFF")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
  if(NOT ${name} MATCHES "^(AUTO|ON|OFF)$")
    message(FATAL_ERROR "${name} must be AUTO, ON or OFF, not '${${name}}'")
  endif()
endfunction()

# Debian's emscripten finds its optimiser's modules (acorn) only through NODE_PATH.
if(EMSCRIPTEN AND IS_DIRECTORY /usr/share/nodejs AND NOT CMAKE_CXX_LINKER_LAUNCHER)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
endif()

# For the tests that build C programs on zyr and configure other builds like this one, set in the
# caller: zyr_user_cc, the C compiler of this build's kind; zyr_user_cmake_args, the compiler,
# build type, sanitizers and warnings of this build, for zyr alone or a project around it; and
# zyr_user_sanitize, the CFLAGS and LDFLAGS a program needs on a sanitized zyr (two words, or none).
function(zyr_user_build_settings)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(zyr_user_cc clang PARENT_SCOPE)
  else()
    set(zyr_user_cc cc PARENT_SCOPE)
  endif()
  get_property(sanitize GLOBAL PROPERTY zyr_build_sanitize)
  get_property(werror GLOBAL PROPERTY zyr_build_werror)
  if(sanitize)
    # Sanitized C++ needs the C++ parts of the sanitizer runtime and of the standard library.
    set(zyr_user_sanitize "-fsanitize=address,undefined"
                          "-fsanitize=address,undefined -fsanitize-link-c++-runtime -lstdc++" PARENT_SCOPE)
    set(sanitize ON)
  else()
    set(zyr_user_sanitize "" PARENT_SCOPE)
    set(sanitize OFF)
  endif()
  if(werror)
    set(werror ON)
  else()
    set(werror OFF)
  endif()
  set(zyr_user_cmake_args "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DVELMO_SANITIZE=${sanitize} -DZYR_SANITIZE=${sanitize} -DVELMO_WERROR=${werror} -DZYR_WERROR=${werror}" PARENT_SCOPE)
endfunction()

# Called last by the project at the top of the build:
# - CMake writes its list of installed files into the build tree after the last rule. A packager
#   may install from a build tree that it cannot write (root's, read-only): there the install ends
#   here, with every file in place and no list.
# - The uninstall target removes what this build installed, by those lists, but for the files that
#   another installed kind of zyr still needs (zyr_uninstall.cmake).
function(zyr_install_epilogue)
  install(CODE "
    if(CMAKE_INSTALL_COMPONENT)
      set(zyr_manifest \"install_manifest_\${CMAKE_INSTALL_COMPONENT}.txt\")
    else()
      set(zyr_manifest install_manifest.txt)
    endif()
    execute_process(COMMAND \"\${CMAKE_COMMAND}\" -E touch \"${CMAKE_BINARY_DIR}/\${zyr_manifest}\"
                    RESULT_VARIABLE zyr_manifest_status OUTPUT_QUIET ERROR_QUIET)
    if(NOT zyr_manifest_status EQUAL 0)
      message(STATUS \"The build tree is read-only: no \${zyr_manifest} written\")
      return()
    endif()" ALL_COMPONENTS)
  add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                                      -P ${_zyr_build_flags_dir}/zyr_uninstall.cmake VERBATIM)
endfunction()
