#ifndef BREVADO_ANNOTATION_RTFTARGET_H
#define BREVADO_ANNOTATION_RTFTARGET_H

#include <QString>

class RtfState;

// The sink of formatted text. The RTF reader drives one; the RTF writer and
// the rich-text converter are sinks. A sink is deleted through its own type,
// never through this interface.
class RtfTarget
{
public:
    // A source of formatted text drives target; sinks that are no source do
    // nothing.
    virtual void Export(RtfTarget* target) = 0;
    // The text has ended; the sink completes its output. Callers ignore the
    // answer.
    virtual int PostProcess() = 0;
    // A text is about to be delivered. On 0 the caller stops at once and
    // makes no further call.
    virtual int PreProcess() = 0;
    // The formatting of the text written from now on. The sink takes state
    // over; paragraph tells whether the alignment takes part.
    virtual void setState(RtfState* state, bool paragraph) = 0;
    // Text under the current state; from the reader, plain text with a
    // paragraph end as CR LF, or empty for an escape it could not decode.
    virtual void write(const QString& text) = 0;
    // The paragraph now starting is a bullet item.
    virtual void setBullet() = 0;
    // The finished text, after PostProcess.
    virtual QString getText() = 0;

protected:
    RtfTarget() = default;
    RtfTarget(const RtfTarget&) = default;
    RtfTarget& operator=(const RtfTarget&) = default;
    ~RtfTarget() = default;
};

#endif
