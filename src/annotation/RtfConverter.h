#ifndef BREVADO_ANNOTATION_RTFCONVERTER_H
#define BREVADO_ANNOTATION_RTFCONVERTER_H

#include <QString>

#include "annotation/RtfTarget.h"

class RtfState;

// The sink that turns what the RTF reader reads into the toolkit's rich
// text: the text written between two states (a run) becomes one span, inside
// a paragraph or, for a bullet paragraph, a one-item bulleted list. Make one
// per document, hand it to RtfParser::parse and take getText().
class RtfConverter : public RtfTarget
{
public:
    RtfConverter();
    virtual ~RtfConverter();

    RtfConverter(const RtfConverter&) = delete;
    RtfConverter& operator=(const RtfConverter&) = delete;

    void Export(RtfTarget* target) override;
    int PostProcess() override;
    int PreProcess() override;
    void setState(RtfState* state, bool paragraph) override;
    void write(const QString& text) override;
    void setBullet() override;
    // The rich-text document, after PostProcess.
    QString getText() override;
    // Empties the result and restarts the paragraph structure.
    void CleanVariable();
    // A font size in points as a span's style gives it: with its fraction
    // (the half points of RTF, the fractions of a rescaled size), in as few
    // digits as it needs and at most ten significant ones.
    static QString PointsText(double points);

private:
    // Turns the buffered run into elements under m_State; next is the state
    // that follows it (null at the end).
    void WriteBuffer(const RtfState* next);

    QString m_Buffer;
    RtfState* m_State = nullptr;
    QString m_Result;
    int m_ParaOpen = 1;
    int m_PrevParaOpen = 1;
    int m_InList = 0;
};

#endif
