#ifndef BREVADO_ANNOTATION_RTFTARGET_H
#define BREVADO_ANNOTATION_RTFTARGET_H

#include <QString>

// The character format an RTF text run is shown in.
struct RtfState
{
    // In half points, as \fsN gives it; RTF's default is 12 points.
    int fontSize = 24;

    bool operator==(const RtfState& other) const { return fontSize == other.fontSize; }
    bool operator!=(const RtfState& other) const { return !(*this == other); }
};

// What an RtfParser tells while it reads an RTF text: the shown text in runs,
// the format of the runs that follow, and the ends of paragraphs. Implement
// it to turn RTF into another form; RtfConverter makes Qt rich text of it.
class RtfTarget
{
public:
    virtual ~RtfTarget() = default;

    // Before anything else of one parse.
    virtual void PreProcess() {}
    // Shown text in the current format. A tab is "\t"; a line break inside a
    // paragraph is QChar::LineSeparator.
    virtual void write(const QString& text) = 0;
    // The format of the text that follows; after a format change and at the
    // end of every group, where the format of the enclosing group returns.
    virtual void setState(const RtfState& state) = 0;
    // A paragraph ends (\par, or a backslash before a line end).
    virtual void endParagraph() = 0;
    // After everything else of one parse.
    virtual void PostProcess() {}
};

#endif
