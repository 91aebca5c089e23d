#ifndef BREVADO_ANNOTATION_RTFCONVERTER_H
#define BREVADO_ANNOTATION_RTFCONVERTER_H

#include <QString>

#include "annotation/RtfTarget.h"

// Builds Qt rich text of what an RtfParser reads: one paragraph per RTF
// paragraph, each run of text a span carrying its font size in whole points.
// Make one for a conversion, hand it to RtfParser::parse, then take getText().
class RtfConverter : public RtfTarget
{
public:
    RtfConverter();
    ~RtfConverter() override;

    RtfConverter(const RtfConverter&) = delete;
    RtfConverter& operator=(const RtfConverter&) = delete;

    // The whole document; its body holds the paragraphs converted so far.
    QString getText() const;

    void PreProcess() override;
    void write(const QString& text) override;
    void setState(const RtfState& state) override;
    void endParagraph() override;
    void PostProcess() override;

private:
    void closeSpan();

    QString m_Body;
    // The open paragraph's runs.
    QString m_Paragraph;
    // The size of the text that follows, and of the open span (0: none open).
    int m_PointSize = 12;
    int m_SpanPointSize = 0;
};

#endif
