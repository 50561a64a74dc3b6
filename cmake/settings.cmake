# Common compile settings: warnings and sanitizers for every target of the project.
function(tui_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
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

# A module library made of every source under its folder.
function(tui_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  add_library(tui::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  tui_settings(${name})
endfunction()
