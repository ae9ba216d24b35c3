# The project's libraries, one per layer and subsystem.
#
# A library sees only the headers of its own folders and of the libraries it depends on: each gets an
# include folder of its own under the build tree that holds links to just those source folders. An
# include that reaches into a layer above (platform including core, core including a subsystem) finds
# no header and does not build.

# quellora_library(name DIRS dir... [DEPS target...])
#
# No precompiled headers: g++ makes one of hundreds of megabytes from the Qt modules, and loading it
# for every translation unit, several at once, costs more than parsing the headers a file names
# itself. So every file includes what it uses.
function(quellora_library name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS L_DIRS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h ${CMAKE_SOURCE_DIR}/${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  add_library(${name} ${QUELLORA_LAYER_TYPE} ${srcs})
  # moc reads only source headers, none that another target makes: its step need not wait until the
  # libraries below are built, so all the layers compile side by side from the start.
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  # When a file comes or goes, moc's step is made to run again (its own dependencies name only the
  # headers it has seen), so a new header's meta-object code is made in an incremental build too.
  string(REPLACE ";" "\n" listing "${srcs}\n")
  set(listFile ${CMAKE_BINARY_DIR}/layers/${name}.files)
  set(before "")
  if(EXISTS ${listFile})
    file(READ ${listFile} before)
  endif()
  if(NOT before STREQUAL listing)
    file(WRITE ${listFile} "${listing}")
    file(REMOVE ${CMAKE_BINARY_DIR}/${name}_autogen/timestamp
                ${CMAKE_BINARY_DIR}/CMakeFiles/${name}_autogen.dir/ParseCache.txt)
  endif()

  set(view ${CMAKE_BINARY_DIR}/layers/${name})
  foreach(d IN LISTS L_DIRS)
    get_filename_component(parent ${view}/${d} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${view}/${d})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${d} ${view}/${d} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC ${view})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# The library that provides the headers of a folder of the source tree ("" when none does).
function(quellora_library_of_folder out folder)
  set(lib "")
  if(folder MATCHES "^platform/(db|ui|report|agent|components)$")
    set(lib quellora_${CMAKE_MATCH_1})
  elseif(folder MATCHES "^(hospitaldb|core|patients|requests|results|billing|ward)$")
    set(lib quellora_${folder})
  endif()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

# The libraries whose headers a test names, also through the test fixtures it includes (headers of
# its own folder, or of the tests folder).
function(quellora_libraries_included out file)
  set(todo ${file})
  set(seen)
  set(libs)
  while(todo)
    list(POP_FRONT todo f)
    list(APPEND seen ${f})
    get_filename_component(here ${f} DIRECTORY)
    file(STRINGS ${f} incs REGEX "^#include \"[A-Za-z0-9_/]+\\.h\"")
    foreach(i IN LISTS incs)
      string(REGEX REPLACE "^#include \"([A-Za-z0-9_/]+\\.h)\".*" "\\1" h "${i}")
      foreach(fixture ${here}/${h} ${CMAKE_CURRENT_SOURCE_DIR}/${h})
        if(EXISTS ${fixture} AND NOT fixture IN_LIST seen AND NOT fixture IN_LIST todo)
          list(APPEND todo ${fixture})
        endif()
      endforeach()
      set(lib "")
      if(h MATCHES "^([a-z]+/[a-z]+)/")
        quellora_library_of_folder(lib "${CMAKE_MATCH_1}")
      endif()
      if(NOT lib AND h MATCHES "^([a-z]+)/")
        quellora_library_of_folder(lib "${CMAKE_MATCH_1}")
      endif()
      if(lib)
        list(APPEND libs ${lib})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES libs)
  # A new include in a test or fixture changes what it links: read them again when they change.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${seen})
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# quellora_tests(folder): one test program per tst_*.cpp in tests/<folder>, linking the test support
# and just the libraries whose headers the test includes. A test declares its test class in its own
# file and includes "tst_<name>.moc" at the end: moc makes that file from the test's .cpp alone (a
# plain command that runs again when the .cpp changes), with no AUTOMOC step per test program.
function(quellora_tests folder)
  file(GLOB tsts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
  foreach(t IN LISTS tsts)
    get_filename_component(n ${t} NAME_WE)
    set(target ${folder}_${n})
    quellora_libraries_included(libs ${t})
    set(mocdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    qt6_generate_moc(${t} ${mocdir}/${n}.moc TARGET ${target})
    add_executable(${target} ${t} ${mocdir}/${n}.moc)
    target_include_directories(${target} PRIVATE ${mocdir})
    target_link_libraries(${target} PRIVATE quellora_testsupport ${libs})
    add_test(NAME ${folder}/${n} COMMAND ${target})
    set_tests_properties(${folder}/${n} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUELLORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0"
      TIMEOUT 300)
  endforeach()
endfunction()
