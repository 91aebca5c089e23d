brevado_add_test(tst_settings SOURCES tst_settingitems.cpp tst_labelitems.cpp tst_defaultset.cpp
    # The preview swatch and the preferences dialog.
    tst_preferences.cpp)
