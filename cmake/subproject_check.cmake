# Configures a small parent project that takes vantor in with add_subdirectory() and builds the
# given targets, so that a path taken from the top of the tree instead of vantor's own shows up.
# -DSOURCE=<vantor's source folder> -DWORK=<a scratch folder> -DGENERATOR=<CMake generator>
# -DTARGETS=<targets to build, separated by ";">
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/parent")
file(WRITE "${WORK}/parent/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES CXX)
set(VANTOR_TESTS OFF CACHE BOOL \"\" FORCE)
set(VANTOR_BENCH OFF CACHE BOOL \"\" FORCE)
add_subdirectory(\"${SOURCE}\" vantor)
")

execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${WORK}/parent" -B "${WORK}/build" -G "${GENERATOR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the parent project does not configure with vantor inside")
endif()
foreach(target ${TARGETS})
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" --target ${target}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "target ${target} does not build inside the parent project")
    endif()
endforeach()

# vantor's files stay in vantor's own build folder.
if(NOT EXISTS "${WORK}/build/vantor/bin/robots.rdb")
    message(FATAL_ERROR "the data files were not copied beside vantor's executables")
endif()
if(EXISTS "${WORK}/build/bin")
    message(FATAL_ERROR "vantor wrote into the parent's build folder")
endif()
message(STATUS "vantor builds as a subproject")
