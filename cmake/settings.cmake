# Common compile settings (warnings, sanitizers) and the helper that makes one module library.

# Warnings for every target of the project.
function(tui_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
  # GCC 12's -Wrestrict misfires on libstdc++'s own string code inlined at -O2 and above
  # ("literal" + std::string: the memcpy of insert(0, ...) said to overlap by 2^63 bytes), so
  # it is off for GCC 12 alone.
  target_compile_options(${target} PRIVATE
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
  if(TUI_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Under libFuzzer the code under test needs the coverage and sanitizer instrumentation too.
if(TUI_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
  set(TUI_SANITIZE ON)
endif()
if(TUI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The include folder of the build tree: a link to each module's folder under picklist/, so that
# <picklist/framework/...> resolves there as in the installed tree, while app/ and tests/ stay
# out of reach.
set(TUI_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)

# A module library made of every source under its folder: target tui_<name>, used as
# tui::<name> in the build tree and in the installed package, file libpicklist_<name>.a, or
# libpicklist_<name>.so.<major> with BUILD_SHARED_LIBS. A shared library exports only the
# symbols marked TUI_API (<picklist/platform/export.h>).
function(tui_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(tui_${name} ${sources})
  add_library(tui::${name} ALIAS tui_${name})
  set_target_properties(tui_${name} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME picklist_${name})
  if(BUILD_SHARED_LIBS)
    set_target_properties(tui_${name} PROPERTIES
      VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
      # Installed, each finds the modules it links beside itself: a RUNPATH serves only the
      # object that carries it, so a program's own does not reach the modules' dependencies.
      INSTALL_RPATH "$ORIGIN")
  endif()
  file(MAKE_DIRECTORY ${TUI_INCLUDE_DIR}/picklist)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${TUI_INCLUDE_DIR}/picklist/${name} SYMBOLIC)
  target_include_directories(tui_${name} PUBLIC
    $<BUILD_INTERFACE:${TUI_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(tui_${name} PUBLIC cxx_std_20)
  tui_settings(tui_${name})
  set_property(GLOBAL APPEND PROPERTY TUI_MODULES ${name})
endfunction()

# Links module <module> (privately) to a system library found with pkg-config as
# PkgConfig::<name>, and passes the need on to the installed package configuration, the
# pkg-config files and the Debian package (<debian>, its development package).
function(tui_link_pkg module name pcmodule debian)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${pcmodule})
  target_link_libraries(tui_${module} PRIVATE PkgConfig::${name})
  set_property(GLOBAL APPEND PROPERTY TUI_PKG_DEPENDENCIES "${name}=${pcmodule}")
  set_property(GLOBAL APPEND PROPERTY TUI_DEBIAN_DEPENDENCIES ${debian})
endfunction()
