/*
 * Carries the default page-number label style between text, the item and an album's view document,
 * with LabelStyleText working on the item itself. The extension is left out of writing, copying
 * and comparing, and both readers use the matching ShownOnly mode. ToOpf makes a style for an
 * album that has none; FromOpf then leaves the item alone.
 */
#include "settings/CMacPageNumber.h"

#include "document/CFlipdoc.h"
#include "settings/LabelStyleText.h"
#include "settings/SettingDocument.h"
#include "settings/SettingKeys.h"

namespace {

const QString PageNumberWord = QString::fromLatin1(asnPageNumber);
constexpr bool PageNumberWithExtension = false;

} // namespace

CMacPageNumber::CMacPageNumber(bool extensionMode, bool transparent, bool border, int backColour, int fontColour,
                               const QString& position, const QString& alignment)
    : CTextType(eNo)
{
    // The flag becomes 0 or 1 here, because Initialise is shared with the file-name label, which
    // passes a whole number as its mode.
    LabelStyleText::Initialise(*this, int(extensionMode), transparent, border, backColour, fontColour, position,
                               alignment, 8);
}

QString CMacPageNumber::ToString()
{
    return LabelStyleText::Write(*this, PageNumberWord, PageNumberWithExtension);
}

void CMacPageNumber::FromString(QString& text)
{
    LabelStyleText::Read(*this, text, PageNumberWord, LabelStyleText::Extension::ShownOnly);
}

void CMacPageNumber::GetParam(QString& text)
{
    // This is the reading of FromString without the leading word, for text that already starts at
    // the pairs.
    LabelStyleText::ReadPairs(*this, text, LabelStyleText::Extension::ShownOnly);
}

void CMacPageNumber::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    // The item's style is copied to a plain one first, which then feeds both SetAttribute and the
    // font colour.
    CTextType value(eNo);
    LabelStyleText::Copy(*this, value, PageNumberWithExtension);
    // The target must exist before SetAttribute and the font colour line use it.
    if (view->m_PageNumber == nullptr)
        view->m_PageNumber = new CTextType(eNo);
    CBookSettings::SetAttribute(view->m_PageNumber, &value);
    // The style's own copy keeps its font colour; the default brings one.
    view->m_PageNumber->m_FontColor = value.m_FontColor;
}

void CMacPageNumber::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view != nullptr && view->m_PageNumber != nullptr)
        LabelStyleText::Copy(*view->m_PageNumber, *this, PageNumberWithExtension);
}

bool CMacPageNumber::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacPageNumber*>(other);
    // An item of another type fails the cast and is never equal.
    return item != nullptr && LabelStyleText::Equal(*this, *item, PageNumberWithExtension);
}
