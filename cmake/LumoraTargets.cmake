# Shared target settings: warnings are errors in our own code, never in system headers.
function(lumora_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Werror
    # g++ 12 reports false -Wrestrict errors at -O2/-O3 on `"text" + std::string` (GCC bug 105329).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

# Our own libraries are always linked whole: components register themselves with the type
# registry from static initialisers, which a plain static link would drop.
#
# A library linked whole twice breaks the link (every symbol defined twice), which happens
# when a target names both a library and one that already depends on it. So a dependency
# that another listed dependency brings anyway is dropped here.
function(lumora_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(l ${links})
      string(REGEX REPLACE "^\\$<LINK_LIBRARY:WHOLE_ARCHIVE,(.*)>$" "\\1" l "${l}")
      if(l MATCHES "^lumora_" AND NOT l IN_LIST seen)
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lumora_wrap_deps out)
  set(brought)
  foreach(dep ${ARGN})
    if(dep MATCHES "^lumora_")
      lumora_closure(${dep} closure)
      list(APPEND brought ${closure})
    endif()
  endforeach()
  set(result)
  foreach(dep ${ARGN})
    if(dep MATCHES "^lumora_" AND dep IN_LIST brought)
      continue()
    endif()
    if(dep MATCHES "^lumora_")
      list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# lumora_library(name SOURCES ... DEPS ...): one library per engine/game module.
function(lumora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  lumora_wrap_deps(deps ${ARG_DEPS})
  lumora_wrap_deps(private_deps ${ARG_PRIVATE_DEPS})
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE ${private_deps})
  lumora_warnings(${name})
endfunction()

# lumora_test(name SOURCES ... DEPS ...): a GoogleTest executable registered with CTest.
#   ENVIRONMENT "A=1;B=2" sets variables for every test of the binary.
function(lumora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  lumora_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    LUMORA_CONTENT_DIR="${LUMORA_CONTENT_DIR}"
    LUMORA_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  lumora_warnings(${name})
  # Tests dereference what an ASSERT checked a line before; at -O2 g++ 12 cannot follow the
  # failed assertion's return and reports each such line as a possible null dereference. A
  # real null there crashes the test, which fails it anyway.
  target_compile_options(${name} PRIVATE -Wno-null-dereference)
  gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()

# lumora_bench(name SOURCES ... DEPS ...): a Google Benchmark executable.
# The faster allocator (top-level CMakeLists.txt), when there is one, for a program that ships
# or measures the game. Tests keep the system allocator.
function(lumora_fast_allocator name)
  if(TARGET PkgConfig::TCMALLOC)
    # Nothing calls it by name: linked, it stands in for malloc and operator new.
    target_link_libraries(${name} PRIVATE PkgConfig::TCMALLOC)
  endif()
endfunction()

function(lumora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  lumora_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} benchmark::benchmark)
  lumora_fast_allocator(${name})
  target_compile_definitions(${name} PRIVATE LUMORA_CONTENT_DIR="${LUMORA_CONTENT_DIR}")
  lumora_warnings(${name})
endfunction()

# Adds a subdirectory only once it exists, so modules can land one at a time.
macro(lumora_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# lumora_executable(name SOURCES ... DEPS ...): a program of ours (the game, tools).
function(lumora_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  lumora_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps})
  lumora_fast_allocator(${name})
  target_compile_definitions(${name} PRIVATE LUMORA_CONTENT_DIR="${LUMORA_CONTENT_DIR}")
  lumora_warnings(${name})
endfunction()
