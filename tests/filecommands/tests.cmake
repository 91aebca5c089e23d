# Run without root's override capabilities, so that folders the tests lock
# stay locked (withoutdac.sh).
brevado_add_test(tst_filecommands SOURCES tst_fileoperation.cpp tst_coverpage.cpp tst_newbook.cpp tst_promptsave.cpp tst_autoflip.cpp
    tst_trash.cpp tst_replaceprompts.cpp tst_saveasdialog.cpp tst_saveas.cpp tst_fileinformation.cpp
    tst_rename.cpp tst_folders.cpp tst_formtext.cpp
    WRAPPER sh ${CMAKE_CURRENT_LIST_DIR}/../tools/withoutdac.sh)
