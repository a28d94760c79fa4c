# korvello_add_gtest(NAME n SOURCES ... LIBS ... [XVFB | XORG] [ENV k=v ...])
# One executable per call, linked with GoogleTest and a main that makes one QApplication.
# Without a flag the test runs on Qt's offscreen platform; with XVFB on a private Xvfb server;
# with XORG on a private Xorg server with the dummy driver, whose modes can be switched (the
# test skips, with the reason, where that server cannot start).
function(korvello_add_gtest)
  cmake_parse_arguments(T "XVFB;XORG" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE korvello_gtest_main ${T_LIBS})
  if(T_XORG)
    add_test(NAME ${T_NAME}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-xorg-dummy.sh $<TARGET_FILE:${T_NAME}>)
    set(platform_env "QT_QPA_PLATFORM=xcb")
    set_tests_properties(${T_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  elseif(T_XVFB)
    add_test(NAME ${T_NAME}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-xvfb.sh $<TARGET_FILE:${T_NAME}>)
    set(platform_env "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(platform_env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${platform_env};KORVELLO_SOURCE_DIR=${PROJECT_SOURCE_DIR};KORVELLO_BINARY_DIR=${PROJECT_BINARY_DIR};${T_ENV}"
    TIMEOUT 600)
endfunction()

# Compiles the program's resource files into a target.
function(korvello_add_resources target)
  get_property(qrc GLOBAL PROPERTY KORVELLO_QRC_FILES)
  if(qrc)
    set_target_properties(${target} PROPERTIES AUTORCC ON)
    target_sources(${target} PRIVATE ${qrc})
  endif()
endfunction()
