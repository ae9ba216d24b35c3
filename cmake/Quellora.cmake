# quellora_library(name "dir1;dir2" deps...): a static library of every source in the folders.
function(quellora_library name dirs)
  set(srcs)
  foreach(d IN LISTS dirs)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.h ${CMAKE_SOURCE_DIR}/${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN} Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM quellora_pch)
endfunction()

# quellora_tests(folder deps...): one test program per tst_*.cpp in tests/<folder>.
function(quellora_tests folder)
  file(GLOB tsts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
  foreach(t IN LISTS tsts)
    get_filename_component(n ${t} NAME_WE)
    set(target ${folder}_${n})
    add_executable(${target} ${t})
    target_link_libraries(${target} PRIVATE quellora_testsupport ${ARGN})
    target_precompile_headers(${target} REUSE_FROM quellora_test_pch)
    add_test(NAME ${folder}/${n} COMMAND ${target})
    set_tests_properties(${folder}/${n} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUELLORA_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0"
      TIMEOUT 300)
  endforeach()
endfunction()
