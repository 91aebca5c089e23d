#include "ptkpage/PtkInit.h"

#include "document/IPageFileCopier.h"
#include "flipview/IFullScreenPages.h"
#include "pagekinds/CpfImage.h"
#include "pagekinds/PageKindInit.h"
#include "ptkpage/CPtkPgWidget.h"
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

// The full-screen viewer shows a page file drawn on the page's background.
class CPtkFullScreenPages : public IFullScreenPages
{
public:
    void getFullScreenPtkPage(const QString& path, QImage* out, const QImage* background, QSize size) override
    {
        if (path.isEmpty() || !out)
            return;
        *out = CpwPtk::GetPtkImage(path, background, size);
    }
};

CPtkFullScreenPages s_fullScreenPages;

// Picture pages are shown and edited by the free-form page's widgets.
class CPtkWidgets : public IFreeFormWidgets
{
public:
    CPageWidget* MakePageWidget(QObject* page) override { return new CpwPtk(page); }
    CPgWidget* MakeOnScreenWidget(QObject* pageWidget) override { return new CPtkPgWidget(pageWidget); }
};

CPtkWidgets s_widgets;

} // namespace

void PtkInitialization()
{
    RegisterFactory(new CpfPtk(nullptr));
    SetPageFileCopier(&s_copier);
    SetFullScreenPages(&s_fullScreenPages);
    SetFreeFormWidgets(&s_widgets);
}
