# Shared build helpers.

# Warnings are errors in our own code.
function(lexavine_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
  if(LEXAVINE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The sanitizers' instrumentation makes GCC's flow warnings fire inside the standard library.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds)
  endif()
endfunction()

# A static library built from every .cpp below the calling folder.
# Extra arguments: EXCLUDE <regex> to leave sources out.
function(lexavine_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  lexavine_warnings(${name})
endfunction()

# The folders of the game library, in the order they are added.
set(LEXAVINE_GAME_FOLDERS data core play screens services rewards minigames server)

# Adds every .cpp below the calling game folder to the game library.
function(lexavine_game_folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  target_sources(game PRIVATE ${srcs})
endfunction()

# A GoogleTest executable whose tests are registered with CTest, labelled by folder. PROPERTIES: further test
# properties (name value ...).
function(lexavine_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;ENV;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  lexavine_warnings(${name})
  set(env "TZ=UTC" "LEXAVINE_RESOURCES=${LEXAVINE_RESOURCES_DIR}" "LEXAVINE_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${ARG_ENV})
  if(LEXAVINE_SANITIZE)
    # The JVM and OpenSSL keep process-lifetime allocations that the leak checker would report.
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  # gtest_discover_tests keeps only the first entry of an ENVIRONMENT list, so the environment is set by a launcher
  # that both the discovery and every test run go through.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND}" -E env ${env})
  # The names are the tests' own (a parameter's name from its generator), not followed by the printed parameter.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABEL}" ${ARG_PROPERTIES})
endfunction()

# A Google Benchmark executable (not run by CTest).
function(lexavine_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  lexavine_warnings(${name})
endfunction()

# Adds every immediate subfolder of the calling folder that has a CMakeLists.txt.
function(lexavine_add_subfolders)
  file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A program that writes pictures of screens for looking at them (not a test; run by hand): the game with the
# desktop backend, the build's resources tree as its default.
function(lexavine_capture_tool name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE game engine_sdl)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE LEXAVINE_RESOURCES_BUILD_DIR="${LEXAVINE_RESOURCES_DIR}/")
  lexavine_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LEXAVINE_CAPTURE_TOOLS ${name})
endfunction()
