#include "ptkpage/RtfShownText.h"

#include "annotation/RtfParser.h"

namespace {

// Collects the characters a parse shows, one line feed per line or
// paragraph break.
class RtfShownTextCollector : public RtfTarget
{
public:
    void write(const QString& text) override
    {
        QString run = text;
        run.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
        m_Shown += run;
    }
    void setState(const RtfState&) override {}
    void endParagraph() override { m_Shown += QLatin1Char('\n'); }

    QString m_Shown;
};

} // namespace

QString RtfShownText(const QString& rtf)
{
    RtfShownTextCollector collector;
    RtfParser().parse(rtf, 0, &collector);
    QString shown = collector.m_Shown;
    // The closing paragraph mark of the last line shows as nothing.
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown;
}
