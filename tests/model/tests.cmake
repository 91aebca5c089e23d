brevado_add_test(tst_model SOURCES tst_attributeitems.cpp tst_geometry.cpp tst_parsers.cpp)
