# Feeds the layer check (cmake/CheckLayers.cmake) one scratch source tree per
# case and checks its verdict: every way of including a layer above the own
# one fails, naming the file and line, and a tree that includes only its own
# and lower layers, in every form, passes. Run as a test:
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P tst_checklayers.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT CHECK OR NOT WORK_DIR)
    message(FATAL_ERROR "tst_checklayers: pass -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder>")
endif()

set(failures 0)

# One case: a tree of a few headers of three layers (Kernel, filecommands
# and tools, filecommands lying below tools) plus the file under test with
# the given text; expect is "pass" or the "file:line" the check must name.
function(layer_case name file text expect)
    set(tree "${WORK_DIR}/${name}")
    file(REMOVE_RECURSE "${tree}")
    file(WRITE "${tree}/Kernel/K.h" "#include <QString>\n")
    file(WRITE "${tree}/tools/X.h" "#include \"Kernel/K.h\"\n#include \"filecommands/F2.h\"\n")
    file(WRITE "${tree}/tools/X.hpp" "")
    file(WRITE "${tree}/tools/X.inl" "")
    file(WRITE "${tree}/filecommands/F2.h" "#include \"../Kernel/K.h\"\n")
    file(WRITE "${tree}/${file}" "${text}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expect STREQUAL "pass")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${name}: a clean tree failed the check:\n${output}")
            math(EXPR failures "${failures} + 1")
        endif()
    elseif(result EQUAL 0)
        message(SEND_ERROR "${name}: an upward include passed the check")
        math(EXPR failures "${failures} + 1")
    else()
        string(FIND "${output}" "${expect}:" named)
        if(named EQUAL -1)
            message(SEND_ERROR "${name}: the check failed without naming ${expect}:\n${output}")
            math(EXPR failures "${failures} + 1")
        endif()
    endif()
    set(failures ${failures} PARENT_SCOPE)
endfunction()

# Upward includes: filecommands includes tools, in each form.
set(F filecommands/F.cpp)
layer_case(quoted ${F} "#include \"tools/X.h\"\n" ${F}:1)
layer_case(angled ${F} "#include <QString>\n#include <tools/X.h>\n" ${F}:2)
layer_case(parent ${F} "#include \"../tools/X.h\"\n" ${F}:1)
layer_case(dot_parent ${F} "#include \"./../tools/X.h\"\n" ${F}:1)
layer_case(down_and_up ${F} "#include \"sub/../../tools/X.h\"\n" ${F}:1)
layer_case(angled_dot ${F} "#include <./tools/X.h>\n" ${F}:1)
layer_case(nested filecommands/sub/deep/F.cpp "#include \"../../../tools/X.h\"\n" filecommands/sub/deep/F.cpp:1)
layer_case(blanks ${F} "\n  #  include   \"tools/X.h\"  // why\n" ${F}:2)
layer_case(tabs ${F} "\t#\tinclude\t<tools/X.h>\n" ${F}:1)
layer_case(no_blank ${F} "#include\"tools/X.h\"\n" ${F}:1)
layer_case(digraph ${F} "%:include \"tools/X.h\"\n" ${F}:1)
layer_case(include_next ${F} "#include_next <tools/X.h>\n" ${F}:1)
layer_case(continued ${F} "#include \\\n    \"tools/X.h\"\n" ${F}:1)
layer_case(backslashes ${F} "#include \"..\\tools\\X.h\"\n" ${F}:1)
layer_case(crlf ${F} "#include <QString>\r\n#include \"tools/X.h\"\r\n" ${F}:2)
layer_case(moc_include ${F} "Q_MOC_INCLUDE(\"tools/X.h\")\n" ${F}:1)
layer_case(hpp_header ${F} "#include \"tools/X.hpp\"\n" ${F}:1)
layer_case(inl_header ${F} "#include <tools/X.inl>\n" ${F}:1)
# Lines that CMake's own lists would split or join must not hide the next.
layer_case(after_semicolons ${F} "int a = 1; int b = 2;\n#include \"tools/X.h\"\n" ${F}:2)
layer_case(after_bracket ${F} "const char* open = \"[\";\nint x;\n#include \"tools/X.h\"\n" ${F}:3)
# Files of every kind are read, not only .h and .cpp.
foreach(kind h hpp hxx hh inl ipp tcc cc cxx c mm)
    layer_case(file_${kind} filecommands/F.${kind} "#include \"tools/X.h\"\n" filecommands/F.${kind}:1)
endforeach()
layer_case(file_without_suffix filecommands/F "#include <tools/X.h>\n" filecommands/F:1)
# A file outside every folder includes no layer; a macro cannot be followed.
layer_case(root_file Loose.cpp "#include \"Kernel/K.h\"\n" Loose.cpp:1)
layer_case(computed ${F} "#define HEADER \"tools/X.h\"\n#include HEADER\n" ${F}:2)
layer_case(unknown_folder extra/E.cpp "" extra/E.cpp)

# A clean tree passes: own and lower layers in every form, Qt's and the
# system's headers, and names that lead out of the source folder.
layer_case(clean ${F} [=[
#include "filecommands/F2.h"
#include <filecommands/F2.h>
#include "F2.h"
#include "./F2.h"
#include "sub/../F2.h"
#include "Kernel/K.h"
#include <Kernel/K.h>
#include "../Kernel/K.h"
%:include "../Kernel/K.h"
#include_next <Kernel/K.h>
Q_MOC_INCLUDE("Kernel/K.h")
#include <QString>
#include <QtCore/QString>
#include "QtCore/QString"
#include <sys/stat.h>
#include "../../outside/O.h"
int list[] = {1, 2}; const char* text = "[;";
]=] pass)
layer_case(clean_top tools/T.inl "#include \"tools/X.hpp\"\n#include \"../filecommands/F2.h\"\n" pass)

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) of the layer check went wrong")
endif()
message(STATUS "The layer check tells every upward include and passes a clean tree")
