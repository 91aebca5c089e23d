brevado_add_test(tst_annotation SOURCES tst_annotool.cpp)
