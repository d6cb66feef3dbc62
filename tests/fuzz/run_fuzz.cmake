# Builds the fuzz target for reading numbers with clang and runs it for SECONDS seconds.
# cmake -DCLANGXX=... -DSOURCE_DIR=<repository> -DFUZZ_DIR=... -DWORK_DIR=... -DSECONDS=...
#       -P run_fuzz.cmake
if(NOT CLANGXX)
    message(FATAL_ERROR "clang++ not found: install the packages in tools/packages.txt")
endif()

set(target ${WORK_DIR}/fuzz_read_number)
execute_process(
    COMMAND ${CLANGXX} -std=c++20 -g -O1
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
        -I${SOURCE_DIR}
        ${FUZZ_DIR}/fuzz_read_number.cpp ${SOURCE_DIR}/solver/numbers.cpp
        -o ${target}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the fuzz target failed")
endif()

# New inputs go to the corpus in the build folder; the committed seeds are only read.
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
execute_process(
    COMMAND ${target} -max_total_time=${SECONDS} -timeout=10 -max_len=4096
        ${WORK_DIR}/corpus ${FUZZ_DIR}/seeds
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fuzz target failed (${result}); the failing input is in ${WORK_DIR}")
endif()
