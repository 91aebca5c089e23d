#ifndef BREVADO_KERNEL_SHAREDTYPES_H
#define BREVADO_KERNEL_SHAREDTYPES_H

// Enumerations shared by several subsystems. Their numeric values are stored
// in settings and passed between threads, so they stay fixed.

// The switch every book setting value carries; no value kind interprets it.
enum _EYesNo { eNo = 0, eYes = 1 };

// The outcome of one load pass of a page (and the load state of its widget):
// 0 nothing could be loaded, 1 loaded, 3 partly loaded (the load goes on in a
// later pass). 2 is produced by no page kind; the load path treats it like 1.
// Diagnostic lists show the four values as "U", "L", "s" and "P".
enum _ELoadStatus { eNotLoadable = 0, eLoaded = 1, eLoadUnused = 2, ePartlyLoaded = 3 };

#endif
