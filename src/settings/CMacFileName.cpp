/*
 * Carries the default file-name label style between text, the item and an album's view document.
 * LabelStyleText does the writing, reading, copying and comparing on the item itself, which is a
 * CTextType. This code supplies the leading word and the choice to include the extension, which
 * must stay the same for writing and reading.
 */
#include "settings/CMacFileName.h"

#include "document/CFlipdoc.h"
#include "settings/LabelStyleText.h"
#include "settings/SettingDocument.h"
#include "settings/SettingKeys.h"

namespace {

const QString FileNameWord = QString::fromLatin1(asnFileName);
constexpr bool FileNameWithExtension = true;

} // namespace

CMacFileName::CMacFileName(int extensionMode, bool transparent, bool border, int backColour, int fontColour,
                           const QString& position, const QString& alignment)
    : CTextType(eNo)
{
    LabelStyleText::Initialise(*this, int(extensionMode), transparent, border, backColour, fontColour, position,
                               alignment, 10);
}

QString CMacFileName::ToString()
{
    return LabelStyleText::Write(*this, FileNameWord, FileNameWithExtension);
}

void CMacFileName::FromString(QString& text)
{
    LabelStyleText::Read(*this, text, FileNameWord, LabelStyleText::Extension::WithMode);
}

void CMacFileName::GetParam(QString& text)
{
    // No leading word is passed here, unlike in FromString, so text must already start at the
    // pairs.
    LabelStyleText::ReadPairs(*this, text, LabelStyleText::Extension::WithMode);
}

void CMacFileName::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    // A plain style is filled first and then serves as the source for both the SetAttribute call
    // and the font colour.
    CTextType value(eNo);
    LabelStyleText::Copy(*this, value, FileNameWithExtension);
    // An album without a style gets an empty one, so that SetAttribute has a target.
    if (view->m_FileName == nullptr)
        view->m_FileName = new CTextType(eNo);
    CBookSettings::SetAttribute(view->m_FileName, &value);
    // The style's own copy keeps its font colour; the default brings one.
    view->m_FileName->m_FontColor = value.m_FontColor;
}

void CMacFileName::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    // The album's style is the source here and the item the target; without one the item keeps its
    // values.
    if (view != nullptr && view->m_FileName != nullptr)
        LabelStyleText::Copy(*view->m_FileName, *this, FileNameWithExtension);
}

bool CMacFileName::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacFileName*>(other);
    return item != nullptr && LabelStyleText::Equal(*this, *item, FileNameWithExtension);
}
