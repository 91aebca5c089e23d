# Fails when a source folder includes a folder above it in the layer order,
# naming each offending line. Run as a test:
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# The order, lowest first, is the README's; a folder may include itself and
# every folder below it. The entry code, app, is the top of the order, so it
# alone may include every layer; a file outside every folder includes none.

cmake_minimum_required(VERSION 3.20)

set(layers Kernel model document flipview pagekinds annotation ptkpage settings filecommands tools mainwindow app)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<the src folder>")
endif()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(problems 0)
foreach(source IN LISTS sources)
    if(source MATCHES "/")
        string(REGEX MATCH "^[^/]+" folder "${source}")
        list(FIND layers "${folder}" own)
    else()
        set(folder "src")
        set(own -2)
    endif()
    if(own EQUAL -1)
        message(SEND_ERROR "${source}: the folder ${folder} has no place in the layer order")
        math(EXPR problems "${problems} + 1")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/[^\"]*\"")
            continue()
        endif()
        set(target "${CMAKE_MATCH_1}")
        list(FIND layers "${target}" other)
        if(other GREATER own)
            message(SEND_ERROR "${source}:${number}: ${folder} includes ${target}, a layer above it: ${line}")
            math(EXPR problems "${problems} + 1")
        endif()
    endforeach()
endforeach()

if(problems GREATER 0)
    message(FATAL_ERROR "${problems} include(s) against the layer order (lowest first): ${layers}")
endif()
message(STATUS "Every include follows the layer order: ${layers}")
