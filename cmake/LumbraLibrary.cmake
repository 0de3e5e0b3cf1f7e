# lumbra_library(NAME DEPS...): one static library per src/ folder, made of
# every .cpp in it and its subfolders, so adding a unit needs no edit here.
function(lumbra_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(sources)
    add_library(lumbra_${name} STATIC ${sources} ${headers})
    target_include_directories(lumbra_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(lumbra_${name} PUBLIC ${ARGN})
  else()
    add_library(lumbra_${name} INTERFACE)
    target_include_directories(lumbra_${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(lumbra_${name} INTERFACE ${ARGN})
  endif()
endfunction()

# lumbra_test(NAME LIBS...): one GoogleTest executable of every .cpp in the
# current tests/ folder, registered with CTest.
function(lumbra_test name)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARGN} lumbra_testsupport GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LUMBRA_UNATTENDED=1;LUMBRA_BUILD_DIR=${CMAKE_BINARY_DIR};LUMBRA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
