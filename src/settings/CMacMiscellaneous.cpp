/*
 * Carries five book switches and a free text between a one-line form, the item and an album's view
 * document. The line holds a marker word, the switches by position and the text last. Both album
 * transfers work only on a set the album already has: ToOpf makes none, and FromOpf then keeps the
 * item's values.
 */
#include "settings/CMacMiscellaneous.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"
#include "settings/SettingText.h"

namespace {

const QString MiscellaneousWord = QStringLiteral("Miscellaneous");

} // namespace

CMacMiscellaneous::CMacMiscellaneous(bool music, bool flipSound, bool openBook, bool autoFlip, bool windowFrame,
                                     const QString& text)
    : CMiscellaneous(eNo, music, flipSound, openBook, autoFlip, windowFrame, text)
{
}

QString CMacMiscellaneous::ToString()
{
    using SettingText::TrueFalse;
    // Two blanks after the word, and one before the text even when it is
    // empty: the form as it has always been written.
    return MiscellaneousWord + QStringLiteral("  ")
           + QStringList{TrueFalse(m_BackgroundMusic), TrueFalse(m_PageTurnSound), TrueFalse(m_OpenBook),
                         TrueFalse(m_AutoFlip), TrueFalse(m_WindowFrame), m_Text}
                 .join(QLatin1Char(' '));
}

void CMacMiscellaneous::FromString(QString& text)
{
    QString rest = text;
    // Without the marker word nothing is changed, the free text included.
    if (NextToken(rest, QString()) != MiscellaneousWord)
        return;
    // Each call cuts one word off rest, so the five calls below must stay in the order ToString
    // writes. Any word but "TRUE" turns its switch off.
    const auto next = [&rest] { return NextToken(rest, QString()) == QStringLiteral("TRUE"); };
    m_BackgroundMusic = next();
    m_PageTurnSound = next();
    m_OpenBook = next();
    m_AutoFlip = next();
    m_WindowFrame = next();
    // The free text may hold blanks, so it is read with "*" as the separator; the blank used for
    // the switches would cut it after its first word.
    m_Text = NextToken(rest, QStringLiteral("*"));
}

void CMacMiscellaneous::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view != nullptr && view->m_Miscellaneous != nullptr)
        view->m_Miscellaneous->setAttribute(this);
}

void CMacMiscellaneous::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view != nullptr && view->m_Miscellaneous != nullptr)
        setAttribute(view->m_Miscellaneous);
}

bool CMacMiscellaneous::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacMiscellaneous*>(other);
    // The free text counts too, so two items with the same switches but other texts are different.
    return item != nullptr && item->m_BackgroundMusic == m_BackgroundMusic && item->m_PageTurnSound == m_PageTurnSound
           && item->m_OpenBook == m_OpenBook && item->m_AutoFlip == m_AutoFlip
           && item->m_WindowFrame == m_WindowFrame && item->m_Text == m_Text;
}
