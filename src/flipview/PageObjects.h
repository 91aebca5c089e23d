#ifndef BREVADO_FLIPVIEW_PAGEOBJECTS_H
#define BREVADO_FLIPVIEW_PAGEOBJECTS_H

// What the flip view lends the layers below it, registered once at start-up
// by the entry code: the page objects (CP) the content tree's nodes make for
// their pages, and the page pictures the album document prepares its page
// backgrounds in.
void RegisterPageObjects();

#endif
