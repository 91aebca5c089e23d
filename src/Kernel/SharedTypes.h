#ifndef BREVADO_KERNEL_SHAREDTYPES_H
#define BREVADO_KERNEL_SHAREDTYPES_H

// Enumerations shared by several subsystems. Their numeric values are stored
// in settings and passed between threads, so they stay fixed.

// The switch every book setting value carries; no value kind interprets it.
enum _EYesNo { eNo = 0, eYes = 1 };

#endif
