# Reading, rounding and writing of numbers and the calculation itself: plain C++, no Qt.
add_library(trovalin_numbers STATIC
    ${CMAKE_CURRENT_LIST_DIR}/numbers.h
    ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp
)
target_include_directories(trovalin_numbers PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_compile_features(trovalin_numbers PUBLIC cxx_std_20)
target_link_libraries(trovalin_numbers
    PUBLIC trovalin_errors
    PRIVATE trovalin_warnings
)
# Nothing here for moc, uic or rcc to look at.
set_target_properties(trovalin_numbers PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
