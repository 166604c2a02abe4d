# Shared build helpers: warnings on every target, one call per library and per test.

function(zk_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZK_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zk_add_library(name SOURCES ... DEPS ...)
function(zk_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zk_set_warnings(${name})
endfunction()

# zk_add_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with CTest; its main
# (tests/test_main.cpp) gives each run a temporary folder of its own.
function(zk_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zk_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  zk_set_warnings(${name})
  # Tests find the source and build trees through these (tests/test_paths.h).
  target_compile_definitions(${name} PRIVATE ZK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             ZK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # SDL probes for accelerated OpenGL before it gives a window its surface: it loads Mesa's
  # drivers, which leak and are unloaded again before LeakSanitizer looks, so the leaks cannot be
  # named in a suppression. Our windows draw their own pixels into the window surface: the
  # sanitizer build tells SDL so, and the probe never runs.
  set(sdl_hint "")
  if(ZK_SANITIZE)
    set(sdl_hint ENVIRONMENT_MODIFICATION SDL_FRAMEBUFFER_ACCELERATION=set:0)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT ZK_DISPLAY=headless ${sdl_hint}
                       DISCOVERY_TIMEOUT 60)
endfunction()

# zk_add_bench(name SOURCES ... DEPS ...): a Google Benchmark executable.
function(zk_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  zk_set_warnings(${name})
endfunction()

# zk_assert_not_linked(target lib...): stops the configuration when target links any of the
# libs, directly or through the libraries it links (the tiers' link rule).
function(zk_assert_not_linked target)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen "")
  while(queue)
    list(POP_FRONT queue lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(more ${lib} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND queue ${more})
    endif()
  endwhile()
  foreach(lib ${ARGN})
    if(lib IN_LIST seen)
      message(FATAL_ERROR "${target} links ${lib}, a library above the core")
    endif()
  endforeach()
endfunction()
