# One line per library and per test folder; sources are picked up by folder.

set(KORDALIN_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport
    Qt6::SerialPort Qt6::Multimedia Qt6::Network)

# kordalin_add_library(<name> [DEPS <subsystem>...] [LIBS <target>...])
# Builds kordalin_<name> from every .cpp/.h/.qrc in the calling folder.
function(kordalin_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(kordalin_${name} STATIC ${_src})
  target_include_directories(kordalin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(_deps "")
  foreach(d IN LISTS ARG_DEPS)
    list(APPEND _deps kordalin_${d})
  endforeach()
  target_link_libraries(kordalin_${name} PUBLIC ${_deps} ${ARG_LIBS} ${KORDALIN_QT_LIBS})
endfunction()

# kordalin_add_test(<tst_name> [LIBS <subsystem>...])
# Builds <tst_name>.cpp in the calling folder into a headless Qt Test.
function(kordalin_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(_libs "")
  foreach(d IN LISTS ARG_LIBS)
    list(APPEND _libs kordalin_${d})
  endforeach()
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE kordalin_test_support ${_libs} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endfunction()

# kordalin_add_tests([LIBS <subsystem>...]): one test per tst_*.cpp in the calling folder.
function(kordalin_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t IN LISTS _tests)
    get_filename_component(_n ${t} NAME_WE)
    kordalin_add_test(${_n} LIBS ${ARG_LIBS})
  endforeach()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt.
function(kordalin_add_subfolders)
  file(GLOB _dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _dirs)
  foreach(d IN LISTS _dirs)
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()
