#include "settings/CProcMenu.h"

#include <QPointer>

#include "flipview/CCustomFlipview.h"
#include "flipview/CP.h"
#include "flipview/CPageWidget.h"
#include "model/CAttributeItem.h"
#include "model/CContent.h"
#include "settings/CPageProperties.h"

namespace {

// The text form of a preferred side.
QString procSideText(int side)
{
    if (side == -1)
        return QStringLiteral("left");
    return side == 1 ? QStringLiteral("right") : QStringLiteral("none");
}

// A colour as a background keeps it: "no colour" as it is, any other opaque.
int procOpaque(int colour)
{
    CBackground background(eNo, 2, QString(), false);
    background.setBg(colour);
    return background.m_Color;
}

} // namespace

void CProcMenu::PageProperties()
{
    if (m_ConversionRuns)
        return;
    QPointer<CPageWidget> current = CurrentPage();
    CP* page = current != nullptr ? current->m_Page : nullptr;
    if (page == nullptr || page->m_Content == nullptr)
        return;
    // The dialog lets events run: the album may lose the page meanwhile.
    QPointer<QObject> contentObject = page->m_Content->AsObject();
    CPageProperties dialog(m_pMainFrame, nullptr, true);
    dialog.setFixedSize(dialog.width(), dialog.height());
    dialog.InitPageProperties(page, m_pFlipview->GetFlipdoc());
    if (dialog.exec() != QDialog::Accepted || current == nullptr || contentObject == nullptr)
        return;
    CContent* content = dialog.m_Content;
    if (content == nullptr)
        return;
    ApplyPageBackground(dialog, *content, current);
    if (dialog.m_Music->m_Text != content->m_Music) {
        content->m_Music = dialog.m_Music->m_Text;
        MarkModified();
    }
    const bool moved = ApplyPagePosition(dialog, *content);
    content->SetContentChange(true);
    m_pFlipview->ResetToContent(QString(), content, 0);
    m_pFlipview->update();
    if (moved) {
        // Every page from this one on may carry another number now.
        AdvanceLabels();
        MarkModified();
    }
}

void CProcMenu::ApplyPageBackground(const CPageProperties& dialog, CContent& content, CPageWidget* page)
{
    const int colour = dialog.m_Background->m_Color;
    const QString texture = dialog.m_Background->m_PicturePath;
    // Compared as the dialog took it: a colour read without its alpha byte
    // is the same colour.
    if (colour == procOpaque(content.m_BgColor) && texture == content.m_ResourceFile)
        return;
    content.m_ResourceFile = texture;
    content.m_BgColor = colour;
    page->RefreshBackground();
    MarkModified();
}

bool CProcMenu::ApplyPagePosition(const CPageProperties& dialog, CContent& content)
{
    bool moved = false;
    if (content.getCenterfold() != (dialog.m_Centerfold != 0)) {
        content.setCenterfold(dialog.m_Centerfold != 0);
        moved = true;
    }
    // A page made a centerfold gives up its side as well, so that it does not
    // fall back to it once it is a centerfold no more; a centerfold left as
    // it was keeps whatever side it has.
    if ((moved || !content.getCenterfold()) && content.getPreferredSide() != dialog.m_Side) {
        content.setPreferredSide(procSideText(dialog.m_Side));
        moved = true;
    }
    if (moved)
        m_pFlipview->ResetContentsFrom(&content);
    return moved;
}
