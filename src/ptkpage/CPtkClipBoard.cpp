#include "ptkpage/CPtkClipBoard.h"

CPtkClipBoard* g_pPtkClipBoard = nullptr;
