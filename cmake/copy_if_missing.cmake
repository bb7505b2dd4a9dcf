# Copies FROM to TO unless TO exists:
#   cmake -DFROM=<file> -DTO=<file> -P copy_if_missing.cmake
if(NOT EXISTS "${TO}")
    configure_file("${FROM}" "${TO}" COPYONLY)
endif()
