brevado_add_test(tst_settings SOURCES tst_settingitems.cpp tst_labelitems.cpp tst_defaultset.cpp
    # [Z3-prefs] The preview swatch and the preferences dialog.
    tst_preferences.cpp)
