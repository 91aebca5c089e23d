#ifndef BREVADO_FILECOMMANDS_COPTIONS_H
#define BREVADO_FILECOMMANDS_COPTIONS_H

#include "filecommands/CMainFrameImp.h"

class CFlipdoc;

// The album's automatic-flipping settings as the view document keeps them:
// three texts ("forward", "repeat", "3000ms" ...) read into codes and
// written back. Used by the start of automatic flipping and by Options >
// "Set Auto Flipping..."; stateless, made where it is used.
class COptions
{
public:
    // direction 0 towards the pointer, 1 front to back, 2 back to front;
    // endAction 0 stop, 1 repeat, 2 reverse; interval in milliseconds. With
    // no document the three keep their values.
    static void GetAutoFlipOpts(const CFlipdoc* doc, int& direction, int& endAction, int& interval);
    // Writes the three texts, each only where it changes; no document, no
    // change.
    static void SaveAutoFlipOpts(CFlipdoc* doc, int direction, int endAction, int interval);
    // The options dialog on the album's settings (asked through host); what
    // the user changed is written, the rest kept.
    static void EditAutoFlipOption(CFlipdoc* doc, CMainFrameImp::Host* host);
};

#endif
