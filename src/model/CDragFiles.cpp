/*
 * Defines the one shared list, which starts out empty.
 */
#include "model/CDragFiles.h"

QStringList CDragFiles::m_FileList;
