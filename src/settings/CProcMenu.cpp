#include "settings/CProcMenu.h"

CProcMenu::CProcMenu() = default;

CProcMenu::~CProcMenu() = default;
