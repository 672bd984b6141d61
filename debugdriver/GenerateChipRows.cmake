# Writes the driver's chip rows from the chip table, so that the table stays
# the one place where chips are described. Run in script mode by the build:
#   cmake -DCHIPS=<chips.tsv> -DOUT=<ChipRows.inc> -P GenerateChipRows.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../dist/ReadChipTable.cmake")
read_chip_table("${CHIPS}")

set(rows "// Generated from dist/chips.tsv by GenerateChipRows.cmake; edit the table, not this file.\n")
foreach(chip IN LISTS chips)
    if(SLEEP_${chip} STREQUAL "warn")
        set(warn true)
    else()
        set(warn false)
    endif()
    string(APPEND rows "{\"${chip}\", {${ADC_${chip}}, ${PROGRAM_${chip}}, ${ADCCH_${chip}}, ${warn}}},\n")
endforeach()

if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
    if(old STREQUAL rows)
        return()
    endif()
endif()
file(WRITE "${OUT}" "${rows}")
