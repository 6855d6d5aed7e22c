# Tests of the game executable container and the icon patch. The icon patch is tested on a
# real Windows executable with an icon resource, built here with the mingw-w64 cross tools.
set(fixture_dir ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
find_program(MINGW_GCC i686-w64-mingw32-gcc REQUIRED)
find_program(MINGW_WINDRES i686-w64-mingw32-windres REQUIRED)

add_executable(make_test_icons fixtures/MakeTestIcons.cpp)
add_custom_command(
  OUTPUT ${fixture_dir}/original.ico ${fixture_dir}/same-size.ico ${fixture_dir}/other-size.ico
  COMMAND ${CMAKE_COMMAND} -E make_directory ${fixture_dir}
  COMMAND make_test_icons ${fixture_dir}
  DEPENDS make_test_icons)
add_custom_command(
  OUTPUT ${fixture_dir}/tiny.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/tiny.rc tiny.rc
  COMMAND ${MINGW_WINDRES} -i tiny.rc -O coff -o tiny-res.o
  COMMAND ${MINGW_GCC} -s -O2 -o tiny.exe ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/tiny.c tiny-res.o
  WORKING_DIRECTORY ${fixture_dir}
  DEPENDS ${fixture_dir}/original.ico fixtures/tiny.rc fixtures/tiny.c)
add_custom_target(package_pe_fixture DEPENDS ${fixture_dir}/tiny.exe)

jigsaw_add_test(package_container_tests
  SOURCES GamePackageTest.cpp ExecutableIconTest.cpp GameExecutableBuilderTest.cpp TestPictures.cpp
  DEPS jigsaw_package)
add_dependencies(package_container_tests package_pe_fixture)
target_compile_definitions(package_container_tests PRIVATE PE_FIXTURE_DIR="${fixture_dir}")
# Building a game writes the project, which takes its templates from all.pzkt beside the program.
if(TARGET jigsaw_templates)
  add_dependencies(package_container_tests jigsaw_templates)
endif()
