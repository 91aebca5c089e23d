#include "ptkpage/PtkInit.h"

#include "document/IPageFileCopier.h"
#include "flipview/IFullScreenPages.h"
#include "pagekinds/PageKindInit.h"
#include "ptkpage/CpfPtk.h"
#include "ptkpage/CpwPtk.h"

namespace {

// The free-form page kind carries picture and page files into an album's
// companion folder for the saves of the album document.
class CPtkFileCopier : public IPageFileCopier
{
public:
    bool IsPageFile(const QString& path) override { return CpwPtk::isPtkFile(path); }
    bool CopyPageFileAs(const QString& source, const QString& folder, const QString& name) override
    {
        return CpwPtk::CopyPtkFileAs(source, folder, name, true);
    }
    bool IsPageFileCopy(const QString& source, const QString& folder, const QString& name) override
    {
        return CpwPtk::IsPtkFileCopy(source, folder, name);
    }
};

CPtkFileCopier s_copier;

// Until free-form pages draw themselves, a page file shows on the full
// screen as the background it is given.
class CPtkFullScreenPages : public IFullScreenPages
{
public:
    void getFullScreenPtkPage(const QString& path, QImage* out, const QImage* background, QSize size) override
    {
        Q_UNUSED(size);
        if (path.isEmpty() || !out)
            return;
        *out = background ? *background : QImage();
    }
};

CPtkFullScreenPages s_fullScreenPages;

} // namespace

void PtkInitialization()
{
    RegisterFactory(new CpfPtk(nullptr));
    SetPageFileCopier(&s_copier);
    SetFullScreenPages(&s_fullScreenPages);
}
