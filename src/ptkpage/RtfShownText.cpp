/*
 * Turns RTF into plain text by running the parser against a target that gathers the written
 * characters and drops formatting and bullets, then trims the end.
 */
#include "ptkpage/RtfShownText.h"

#include "annotation/RtfParser.h"
#include "annotation/RtfState.h"
#include "annotation/RtfTarget.h"

namespace {

// Collects the characters a parse shows; formatting plays no part.
class RtfShownTextCollector : public RtfTarget
{
public:
    RtfShownTextCollector() = default;
    virtual ~RtfShownTextCollector() = default;

    RtfShownTextCollector(const RtfShownTextCollector&) = delete;
    RtfShownTextCollector& operator=(const RtfShownTextCollector&) = delete;

    void Export(RtfTarget*) override {}
    int PostProcess() override { return 1; }
    int PreProcess() override { return 1; }
    // The state is handed over to the target, which keeps none and so deletes it here.
    void setState(RtfState* state, bool) override { delete state; }
    void write(const QString& text) override
    {
        // An empty write still adds one U+FFFD, which is not white space and so survives the final
        // trimming.
        if (text.isEmpty())
            m_Shown += QChar(QChar::ReplacementCharacter);
        else if (text == QLatin1String("\r\n"))
            m_Shown += QLatin1Char('\n');
        else
            m_Shown += text;
    }
    void setBullet() override {}
    QString getText() override { return m_Shown; }

private:
    QString m_Shown;
};

} // namespace

QString RtfShownText(const QString& rtf)
{
    RtfShownTextCollector collector;
    RtfParser().parse(rtf, 0, &collector);
    // Trailing spaces and blank lines go too: "a \n\n" gives "a".
    QString shown = collector.getText();
    // The closing paragraph mark of the last line shows as nothing.
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown;
}
