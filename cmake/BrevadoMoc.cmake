# moc reads every header a class's file includes, with the compiler's
# predefined macros, and CMake gives it the compiler's own include folders as
# well: through the Qt headers each run then reads much of the C++ standard
# library, two thirds of moc's time in this project. moc leaves out an
# include it cannot find, and no class it reads needs a declaration from those
# folders, so the build's moc runs through a small wrapper that drops them. A
# class that ever did need one would fail to build, not build wrongly.

get_target_property(brevado_real_moc Qt6::moc LOCATION)
set(brevado_moc_wrapper "${CMAKE_BINARY_DIR}/moc-without-system-headers")
set(brevado_moc_dropped "")
foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND brevado_moc_dropped "        '-I${folder}') ;;\n")
endforeach()
file(CONFIGURE OUTPUT "${brevado_moc_wrapper}" @ONLY CONTENT [=[#!/bin/sh
# Written by CMake (cmake/BrevadoMoc.cmake): moc without the compiler's own
# include folders.
for argument do
    shift
    case $argument in
@brevado_moc_dropped@        *) set -- "$@" "$argument" ;;
    esac
done
exec "@brevado_real_moc@" "$@"
]=])
file(CHMOD "${brevado_moc_wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Gives every target of the build that runs moc the wrapper; called once all
# folders have declared their targets.
function(brevado_use_moc_wrapper directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${brevado_moc_wrapper}")
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        brevado_use_moc_wrapper("${subdirectory}")
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL brevado_use_moc_wrapper "${CMAKE_SOURCE_DIR}")
