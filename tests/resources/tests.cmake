brevado_add_test(tst_resources SOURCES tst_resources.cpp)
