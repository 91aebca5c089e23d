#ifndef BREVADO_DOCUMENT_CPAGEBACKGROUNDMGR_H
#define BREVADO_DOCUMENT_CPAGEBACKGROUNDMGR_H

#include <QString>
#include <QStringList>

#include "document/CSharedResource.h"

class CGeometry;
class CPageBackground;
class CPageImage;
class IContent;

// The pool of page backgrounds of an open album, keyed by
// [texture path, "TRUE"/"FALSE" centerfold, "TRUE"/"FALSE" tiled, colour
// ("NOTACOLOR" or a decimal number, 2 meaning none)], with the album's three
// default backgrounds (left, right, centerfold pages). The view document makes
// one in its constructor; the book geometry sizes its pictures (ChangeSize).
class CPageBackgroundMgr : public CSharedResourceMgr
{
public:
    // Makes the three built-in defaults from the pictures under "System/".
    CPageBackgroundMgr();
    ~CPageBackgroundMgr() override;

    CPageBackgroundMgr(const CPageBackgroundMgr&) = delete;
    CPageBackgroundMgr& operator=(const CPageBackgroundMgr&) = delete;

    bool Matches(CSharedResource* resource, QStringList& key) override;
    CSharedResource* CreateResource(bool autoRelease, QStringList& key) override;
    using CSharedResourceMgr::SetValue;

    // Change one default in place: a texture or a colour given replaces its
    // settings; in any case its picture is rebuilt at the next use. The
    // centerfold argument is not used.
    void SetDefaultLeftBackground(const QString& path, bool centerfold, bool tiled, int color);
    void SetDefaultRightBackground(const QString& path, bool centerfold, bool tiled, int color);
    void SetDefaultCenterBackground(const QString& path, bool centerfold, bool tiled, int color);
    // Puts the built-in settings back into the three defaults.
    void ResetDefaultBackground();
    // Takes the picture sizes from the book geometry.
    void ChangeSize(CGeometry* g);
    // The prepared picture of the centerfold default (centerfold), else of the
    // left default (left), else of the right one.
    CPageImage* DefaultImage(bool centerfold, bool left);
    // The same choice of default, not prepared.
    CPageBackground* DefaultBkgnd(bool centerfold, bool left);
    // Marks the defaults' pictures out of date and raises their generations.
    void ResetBackground();

    // The key items for a flag and for a colour.
    static QString FlagKey(bool flag);
    static QString ColorKey(int color);
    // The key of a page's own background. A page writes its colour as a
    // number, also "no colour" (2), which the pool reads like the defaults'
    // "NOTACOLOR".
    static QStringList PageKey(const QString& path, bool centerfold, bool tiled, int color);
    // The settings of the own background a page's node keeps: its colour
    // (with no texture), else its texture; false, with nothing set, when the
    // page shows its side's default.
    static bool OwnSettings(IContent* content, QString& path, bool& tiled, int& color);
    // The background the page pageNo of content shows, as its page object
    // would take it, without one: its own, found or made, else the default of
    // its side. One reference for the caller, given back with SafeRelease;
    // null without content.
    CPageBackground* HoldPageBackground(IContent* content, int pageNo);

    CPageBackground* m_LeftDefault = nullptr;
    CPageBackground* m_RightDefault = nullptr;
    CPageBackground* m_CenterfoldDefault = nullptr;
    // Picture sizes; 0 until the first ChangeSize.
    qint32 m_CenterfoldWidth = 0;
    qint32 m_PageWidth = 0;
    qint32 m_PageHeight = 0;

private:
    void ChangeDefault(CPageBackground* background, const QString& path, bool tiled, int color);
};

#endif
