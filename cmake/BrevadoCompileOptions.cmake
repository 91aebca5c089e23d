# Compiler settings shared by every target of the project.

add_library(brevado_options INTERFACE)

target_compile_definitions(brevado_options INTERFACE
    QT_NO_FOREACH
    QT_NO_URL_CAST_FROM_STRING
    QT_DISABLE_DEPRECATED_UP_TO=0x060400
    BREVADO_VERSION="${PROJECT_VERSION}")

target_compile_options(brevado_options INTERFACE
    -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-qual -Wformat=2 -Wimplicit-fallthrough
    -Wmissing-declarations -Wundef)

if(BREVADO_WERROR)
    target_compile_options(brevado_options INTERFACE -Werror)
endif()

if(BREVADO_SANITIZE)
    target_compile_options(brevado_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(brevado_options INTERFACE -fsanitize=address,undefined)
endif()

# The tests' own code is compiled without optimisation in the sanitizer
# build: it runs once, and optimising it took a quarter of that build's time
# for the tests, while the program's code they drive stays optimised. The
# harness and every test executable share one precompiled header, so all of
# them take these options alike.
function(brevado_test_code_options target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# Adds one Qt Test executable made of several test classes that share the
# harness's main (tests/testsupport), registered with CTest under its name.
# Called from tests/<folder>/tests.cmake; sources are named relative to it.
# With CASES (each "<class> <function>[:<row>]"), each case is a CTest test
# of its own, <name>_<n>, run in a process of its own. With PER_CLASS, each
# test class registered in the sources is a CTest test of its own,
# <name>_<class>, so that a large executable runs in parallel and no class
# can be left out of the list. With WRAPPER (a command and its arguments),
# each is run as that command's last argument.
function(brevado_add_test name)
    cmake_parse_arguments(ARG "PER_CLASS" "" "SOURCES;LIBS;CASES;WRAPPER" ${ARGN})
    list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE brevado_testsupport ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM brevado_testsupport)
    # Compiled in batches of sources, as the core library is: each test
    # source instantiates and generates much the same Qt and test-library
    # code, which a batch then generates once. Names in a source's anonymous
    # namespace must therefore not clash with another source's of the same
    # executable. A test class may hold a helper of its source's anonymous
    # namespace: within a batch the compiler takes the source for a header
    # and warns of it, which means nothing for a class no other file sees.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    brevado_test_code_options(${name})
    set(tests "")
    if(ARG_PER_CLASS)
        foreach(source IN LISTS ARG_SOURCES)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
            file(STRINGS "${source}" registrations REGEX "^BREVADO_TEST_CLASS\\(")
            foreach(line IN LISTS registrations)
                string(REGEX REPLACE "^BREVADO_TEST_CLASS\\(([A-Za-z0-9_]+)\\).*" "\\1" class "${line}")
                add_test(NAME ${name}_${class} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${name}> ${class})
                list(APPEND tests ${name}_${class})
            endforeach()
        endforeach()
    elseif(ARG_CASES)
        set(number 0)
        foreach(case IN LISTS ARG_CASES)
            math(EXPR number "${number} + 1")
            separate_arguments(arguments UNIX_COMMAND "${case}")
            add_test(NAME ${name}_${number} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${name}> ${arguments})
            list(APPEND tests ${name}_${number})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${name}>)
        set(tests ${name})
    endif()
    set_tests_properties(${tests} PROPERTIES
        TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BREVADO_TEST_RUNTIME_DIR=${BREVADO_RUNTIME_DIR}")
endfunction()
