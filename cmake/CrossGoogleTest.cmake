# GoogleTest for a cross build, compiled from Debian's sources (googletest package,
# which libgtest-dev brings along) with the target's compiler.
find_path(TESSAREL_GOOGLETEST_SOURCE googletest/include/gtest/gtest.h
          PATHS /usr/src/googletest NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${TESSAREL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its own aliases GTest::gtest and GTest::gtest_main come with it.
# Someone else's code: built with its own warnings, not with ours as errors.
foreach(target gtest gtest_main)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "")
endforeach()
