#ifndef BREVADO_SETTINGS_CALBUMDEFAULTS_H
#define BREVADO_SETTINGS_CALBUMDEFAULTS_H

#include "model/IAlbumDefaults.h"

// The user's default album settings as new albums take them: whatever set
// s_DefaultAttributeSet holds when they are asked. The entry code registers
// the one instance with SetAlbumDefaults at start-up.
class CAlbumDefaults : public IAlbumDefaults
{
public:
    // Each setting of the default set copies itself into the view document's
    // album document (every setting is asked, also without a document).
    void StartAlbum(QObject* viewDocument) override;
    // From the default set's "book_cover" setting, when it has one.
    bool CoverLook(bool front, QString* picture, int* colour) const override;
};

#endif
