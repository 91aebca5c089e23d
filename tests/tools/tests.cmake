brevado_add_test(tst_tools SOURCES tst_photoprint.cpp)
