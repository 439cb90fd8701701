# One line per library and per test folder; sources are picked up by folder.

# A typo in a helper's arguments would otherwise be dropped without a word (reads the
# caller's ARG_ results).
function(_kordalin_no_unknown_arguments fn)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${fn}: unknown argument(s): ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "${fn}: no value given for: ${ARG_KEYWORDS_MISSING_VALUES}")
  endif()
endfunction()

# Values land in the keyword before them, so a misspelt keyword shows up as a value here.
function(_kordalin_check_values fn)
  cmake_parse_arguments(CHECK "" "" "SUBSYSTEMS;QT;TARGETS" ${ARGN})
  foreach(s IN LISTS CHECK_SUBSYSTEMS)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${s}/CMakeLists.txt)
      message(FATAL_ERROR "${fn}: no subsystem named ${s}")
    endif()
  endforeach()
  foreach(m IN LISTS CHECK_QT)
    if(NOT TARGET Qt6::${m})
      message(FATAL_ERROR "${fn}: no Qt module named ${m} (add it to find_package?)")
    endif()
  endforeach()
  foreach(t IN LISTS CHECK_TARGETS)
    if(NOT TARGET ${t})
      message(FATAL_ERROR "${fn}: no target named ${t}")
    endif()
  endforeach()
endfunction()

# The program's text is Greek: every string says how it is encoded (QStringLiteral, fromUtf8,
# QLatin1String), never an implicit conversion from or to char *.
function(kordalin_strict_strings target)
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# kordalin_add_library(<name> [DEPS <subsystem>...] [QT <module>...] [QT_PRIVATE <module>...]
#                      [LIBS <target>...])
# Builds kordalin_<name> from every .cpp/.h/.qrc in the calling folder. QT names the Qt
# modules whose types its headers show (linked PUBLIC); QT_PRIVATE those only its sources use.
function(kordalin_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;QT;QT_PRIVATE;LIBS" ${ARGN})
  _kordalin_no_unknown_arguments(kordalin_add_library)
  _kordalin_check_values(kordalin_add_library SUBSYSTEMS ${ARG_DEPS}
                         QT ${ARG_QT} ${ARG_QT_PRIVATE} TARGETS ${ARG_LIBS})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(kordalin_${name} STATIC ${_src})
  target_include_directories(kordalin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  kordalin_strict_strings(kordalin_${name})
  list(TRANSFORM ARG_DEPS PREPEND kordalin_)
  list(TRANSFORM ARG_QT PREPEND Qt6::)
  list(TRANSFORM ARG_QT_PRIVATE PREPEND Qt6::)
  target_link_libraries(kordalin_${name} PUBLIC ${ARG_DEPS} ${ARG_LIBS} ${ARG_QT}
                        PRIVATE ${ARG_QT_PRIVATE})
  # The house's checks read each library's objects and links (tests/platform).
  set_property(GLOBAL APPEND PROPERTY KORDALIN_ROOMS ${name})
  set_property(GLOBAL PROPERTY KORDALIN_ROOM_${name} kordalin_${name})
endfunction()

# kordalin_add_module(<name> SOURCES <file>... QT <module>... FOR <library>)
# A module that <library> loads at its first use, so that the Qt modules it links do not load
# at start-up: built as kordalin_<name>.so, installed in lib/kordalin, and found by <library>
# through KORDALIN_<NAME>_INSTALLED or, run from the build tree, KORDALIN_<NAME>_BUILT.
function(kordalin_add_module name)
  cmake_parse_arguments(ARG "" "FOR" "SOURCES;QT" ${ARGN})
  _kordalin_no_unknown_arguments(kordalin_add_module)
  _kordalin_check_values(kordalin_add_module QT ${ARG_QT} TARGETS ${ARG_FOR})
  set(_module kordalin_${name})
  add_library(${_module} MODULE ${ARG_SOURCES})
  set_target_properties(${_module} PROPERTIES PREFIX "" OUTPUT_NAME ${_module})
  list(TRANSFORM ARG_QT PREPEND Qt6::)
  target_link_libraries(${_module} PRIVATE ${ARG_QT})
  kordalin_strict_strings(${_module})
  include(GNUInstallDirs)
  install(TARGETS ${_module} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/kordalin)
  add_dependencies(${ARG_FOR} ${_module})
  # Its objects belong to the room of the library that loads it.
  set_property(GLOBAL APPEND PROPERTY KORDALIN_MODULES_OF_${ARG_FOR} ${_module})
  string(TOUPPER ${name} _key)
  target_compile_definitions(${ARG_FOR} PRIVATE
    KORDALIN_${_key}_BUILT="$<TARGET_FILE:${_module}>"
    KORDALIN_${_key}_INSTALLED="${CMAKE_INSTALL_FULL_LIBDIR}/kordalin/${_module}.so")
endfunction()

# kordalin_add_test(<tst_name> [WINDOWS] [LIBS <subsystem>...] [QT <module>...])
# Builds <tst_name>.cpp in the calling folder into a headless Qt Test. WINDOWS adds the shared
# fixture of the window tests (tests/support/WindowFixture.h).
function(kordalin_add_test name)
  cmake_parse_arguments(ARG "WINDOWS" "" "LIBS;QT" ${ARGN})
  _kordalin_no_unknown_arguments(kordalin_add_test)
  _kordalin_check_values(kordalin_add_test SUBSYSTEMS ${ARG_LIBS} QT ${ARG_QT})
  list(TRANSFORM ARG_LIBS PREPEND kordalin_)
  list(TRANSFORM ARG_QT PREPEND Qt6::)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  if(ARG_WINDOWS)
    target_link_libraries(${name} PRIVATE kordalin_window_fixture)
  endif()
  target_link_libraries(${name} PRIVATE kordalin_test_support ${ARG_LIBS} ${ARG_QT} Qt6::Test)
  # The tests make their data folders from the template files the build writes.
  add_dependencies(${name} kordalin_templates)
  # A program too long for half its time limit beside a busy machine runs as parts, each a list
  # of its test functions (kordalin_test_parts below); the parts together run every function.
  get_property(_parts DIRECTORY PROPERTY KORDALIN_TEST_PARTS_${name})
  if(NOT _parts)
    set(_parts "${name}:")
  else()
    # Every test function the program has runs in one of its parts.
    add_test(NAME ${name}_parts
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> "-DPARTS=${_parts}"
                     -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckTestParts.cmake)
    set_tests_properties(${name}_parts PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
  endif()
  foreach(_part IN LISTS _parts)
    string(REPLACE ":" ";" _part "${_part}")
    list(POP_FRONT _part _test)
    string(REPLACE "," ";" _functions "${_part}")
    add_test(NAME ${_test} COMMAND ${name} ${_functions})
    set_tests_properties(${_test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1;LC_ALL=C.UTF-8"
      TIMEOUT 300)
  endforeach()
endfunction()

# kordalin_test_parts(<tst_name> <part>:<function>,<function>... ...): before the folder's
# kordalin_add_tests, runs <tst_name> as the named parts, each with its functions.
function(kordalin_test_parts name)
  set_property(DIRECTORY PROPERTY KORDALIN_TEST_PARTS_${name} ${ARGN})
endfunction()

# kordalin_add_tests([WINDOWS] [LIBS <subsystem>...] [QT <module>...]): one test per tst_*.cpp
# in the calling folder.
function(kordalin_add_tests)
  cmake_parse_arguments(ARG "WINDOWS" "" "LIBS;QT" ${ARGN})
  _kordalin_no_unknown_arguments(kordalin_add_tests)
  _kordalin_check_values(kordalin_add_tests SUBSYSTEMS ${ARG_LIBS} QT ${ARG_QT})
  set(_args "")
  if(ARG_WINDOWS)
    list(APPEND _args WINDOWS)
  endif()
  if(ARG_LIBS)
    list(APPEND _args LIBS ${ARG_LIBS})
  endif()
  if(ARG_QT)
    list(APPEND _args QT ${ARG_QT})
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t IN LISTS _tests)
    get_filename_component(_n ${t} NAME_WE)
    kordalin_add_test(${_n} ${_args})
  endforeach()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt.
function(kordalin_add_subfolders)
  if(ARGN)
    message(FATAL_ERROR "kordalin_add_subfolders: unknown argument(s): ${ARGN}")
  endif()
  file(GLOB _dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _dirs)
  foreach(d IN LISTS _dirs)
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
