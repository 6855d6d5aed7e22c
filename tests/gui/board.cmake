jigsaw_add_test(board_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoardTest.cpp
  DEPS jigsaw_gui
  GUI)
# jigsaw-tool render, run as the program with the template library the build generates.
jigsaw_add_test(board_tool_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoardRenderTest.cpp
  DEPS jigsaw_graphics Qt6::Core)
add_dependencies(board_tool_tests jigsaw-tool jigsaw_templates)
target_compile_definitions(board_tool_tests PRIVATE JIGSAW_TOOL="$<TARGET_FILE:jigsaw-tool>")
