# Fails when a source folder includes a folder above it in the layer order,
# naming each offending line. Run as a test:
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# The order, lowest first, is the README's; a folder may include itself and
# every folder below it. The entry code, app, is the top of the order, so it
# alone may include every layer; a file outside every folder includes none.
#
# Every file under the source folder is read, whatever its kind, and every
# way of naming a header counts: "folder/X.h" and <folder/X.h> (the source
# folder is a public include folder, so both compile), paths relative to the
# including file ("../folder/X.h", "./X.h", "sub/../../folder/X.h"), and
# directives written with spaces, a digraph (%:include), include_next, a
# continued line or Q_MOC_INCLUDE. A quoted name is looked for beside the
# including file and in the source folder, an angled one in the source
# folder only: each place it may come from must be allowed. Names that lead
# out of the source folder (Qt's, the system's) are not the check's. An
# include whose name is a macro cannot be followed, and fails.

cmake_minimum_required(VERSION 3.20)

set(layers Kernel model document flipview pagekinds annotation ptkpage settings filecommands tools mainwindow app)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<the src folder>")
endif()
cmake_path(SET source_root NORMALIZE "${SOURCE_DIR}/")

# The layer a path in the source folder lies in, as its place in the order
# (the top folder decides); -2 for a file directly in the source folder and
# -1 for one in a folder that has no place in the order.
function(layer_of relative result)
    if(relative MATCHES "^([^/]+)/")
        list(FIND layers "${CMAKE_MATCH_1}" place)
    else()
        set(place -2)
    endif()
    set(${result} ${place} PARENT_SCOPE)
endfunction()

# The highest layer an included name may come from: the places the compiler
# looks for it, each one inside the source folder; -3 when none is inside.
function(highest_layer_included folder name angled result)
    set(places "${source_root}${name}")
    if(NOT angled)
        list(PREPEND places "${source_root}${folder}/${name}")
    endif()
    set(highest -3)
    foreach(place IN LISTS places)
        cmake_path(SET place NORMALIZE "${place}")
        string(LENGTH "${source_root}" root_length)
        string(SUBSTRING "${place}" 0 ${root_length} start)
        if(NOT start STREQUAL source_root)
            continue()
        endif()
        string(SUBSTRING "${place}" ${root_length} -1 place)
        layer_of("${place}" layer)
        # A name in a folder that has no layer is a header of Qt's or the
        # system's, which the compiler finds under that name elsewhere.
        if(layer EQUAL -1)
            continue()
        endif()
        if(layer GREATER highest)
            set(highest ${layer})
        endif()
    endforeach()
    set(${result} ${highest} PARENT_SCOPE)
endfunction()

set(directive "^[ \t]*(#|%:)[ \t]*include(_next)?[ \t]*")
set(moc_include "^[ \t]*Q_MOC_INCLUDE[ \t]*\\([ \t]*")
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT sources)
set(problems 0)
foreach(source IN LISTS sources)
    layer_of("${source}" own)
    get_filename_component(folder "${source}" DIRECTORY)
    set(top src)
    if(source MATCHES "^([^/]+)/")
        set(top "${CMAKE_MATCH_1}")
    endif()
    if(own EQUAL -1)
        message(SEND_ERROR "${source}: the folder ${top} has no place in the layer order")
        math(EXPR problems "${problems} + 1")
        continue()
    endif()
    # Read whole and cut into lines here: CMake's own lists would split a
    # line at a ";" and join lines across an unmatched "[", and a directive
    # may go on over a line ending in a backslash. A backslash in a name is
    # taken as the separator it stands for elsewhere.
    file(READ "${SOURCE_DIR}/${source}" text)
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\\\n" "<continued>\n" text "${text}")
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    set(pending "")
    foreach(piece IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(piece MATCHES "<continued>$")
            if(pending STREQUAL "")
                set(first ${number})
            endif()
            string(REGEX REPLACE "<continued>$" "" piece "${piece}")
            string(APPEND pending "${piece}")
            continue()
        endif()
        if(NOT pending STREQUAL "")
            set(line "${pending}${piece}")
            set(pending "")
        else()
            set(line "${piece}")
            set(first ${number})
        endif()
        if(line MATCHES "${directive}")
            string(REGEX REPLACE "${directive}" "" named "${line}")
        elseif(line MATCHES "${moc_include}")
            string(REGEX REPLACE "${moc_include}" "" named "${line}")
        else()
            continue()
        endif()
        string(REPLACE "<semicolon>" ";" shown "${line}")
        string(REPLACE "<open>" "[" shown "${shown}")
        string(REPLACE "<close>" "]" shown "${shown}")
        if(named MATCHES "^\"([^\"]*)\"")
            highest_layer_included("${folder}" "${CMAKE_MATCH_1}" FALSE target)
        elseif(named MATCHES "^<([^>]*)>")
            highest_layer_included("${folder}" "${CMAKE_MATCH_1}" TRUE target)
        else()
            message(SEND_ERROR "${source}:${first}: an include whose name the layer check cannot follow: ${shown}")
            math(EXPR problems "${problems} + 1")
            continue()
        endif()
        if(target GREATER own)
            list(GET layers ${target} above)
            message(SEND_ERROR "${source}:${first}: ${top} includes ${above}, a layer above it: ${shown}")
            math(EXPR problems "${problems} + 1")
        endif()
    endforeach()
endforeach()

if(problems GREATER 0)
    message(FATAL_ERROR "${problems} include(s) against the layer order (lowest first): ${layers}")
endif()
message(STATUS "Every include follows the layer order: ${layers}")
