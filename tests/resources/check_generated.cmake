# Runs make_icon.py into OUTPUT_DIR and compares every file it writes, byte for
# byte, with the committed copy in RESOURCES_DIR; a committed icon file that the
# script no longer writes fails as well.
#   cmake -DPYTHON=... -DRESOURCES_DIR=... -DOUTPUT_DIR=... -P check_generated.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${OUTPUT_DIR})
execute_process(COMMAND ${PYTHON} ${RESOURCES_DIR}/make_icon.py ${OUTPUT_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "make_icon.py failed: ${result}")
endif()

file(GLOB generated RELATIVE ${OUTPUT_DIR} ${OUTPUT_DIR}/*)
file(GLOB committed RELATIVE ${RESOURCES_DIR}
    ${RESOURCES_DIR}/*.ico ${RESOURCES_DIR}/*.png ${RESOURCES_DIR}/*.bin)
set(failures "")
foreach(name IN LISTS generated)
    if(NOT EXISTS ${RESOURCES_DIR}/${name})
        string(APPEND failures "\n  ${name}: written but not committed")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        ${OUTPUT_DIR}/${name} ${RESOURCES_DIR}/${name} RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        string(APPEND failures "\n  ${name}: differs from what make_icon.py writes")
    endif()
endforeach()
foreach(name IN LISTS committed)
    if(NOT name IN_LIST generated)
        string(APPEND failures "\n  ${name}: committed but no longer written")
    endif()
endforeach()
if(NOT generated)
    string(APPEND failures "\n  make_icon.py wrote nothing")
endif()
if(failures)
    message(FATAL_ERROR "Icon files out of date (run app/resources/make_icon.py):${failures}")
endif()
list(LENGTH generated count)
message(STATUS "${count} icon files match make_icon.py")
