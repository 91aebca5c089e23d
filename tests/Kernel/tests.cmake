brevado_add_test(tst_kernel SOURCES tst_prompter.cpp tst_services.cpp tst_inifile.cpp)
