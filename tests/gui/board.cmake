jigsaw_add_test(board_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoardTest.cpp
  DEPS jigsaw_gui
  GUI)
