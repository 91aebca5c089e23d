#ifndef BREVADO_ANNOTATION_RTFEDITFIELD_H
#define BREVADO_ANNOTATION_RTFEDITFIELD_H

#include <QPointer>
#include <QRect>
#include <QTextEdit>

class CAnnoTool;

// The in-place annotation editor laid over the book view while an annotation
// box is edited: the main window makes it hidden and shows it over a box
// (CMainFrame::EditAnnotation). So far it edits the rich text as the toolkit
// does; the text goes back into the box with the annotation editor step.
class RtfEditField : public QTextEdit
{
    Q_OBJECT

public:
    explicit RtfEditField(QWidget* parent);
    ~RtfEditField() override;

    RtfEditField(const RtfEditField&) = delete;
    RtfEditField& operator=(const RtfEditField&) = delete;

    // The editor's text exported as RTF into rtf, its point sizes multiplied
    // by sizeFactor (1: as shown).
    void saveText(QString& rtf, double sizeFactor = 1.0);

    // Not owned.
    QPointer<CAnnoTool> m_AnnoTool;
    QPointer<QWidget> m_EditedPage;
    // The area of the edited page, in the editor's parent's coordinates.
    QRect m_PageFrame;
};

#endif
