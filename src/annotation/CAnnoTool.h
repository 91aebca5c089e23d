#ifndef BREVADO_ANNOTATION_CANNOTOOL_H
#define BREVADO_ANNOTATION_CANNOTOOL_H

#include <QMainWindow>
#include <QTextEdit>

class CAnnoTool;
class QApplication;
class QEvent;

// The in-place annotation editor laid over the book view while an annotation
// box is edited. So far it is made hidden and is never shown: editing
// annotations in place arrives with the annotation editor step.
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
    CAnnoTool* m_AnnoTool = nullptr;
    QWidget* m_EditedPage = nullptr;
};

// The formatting tool window of the annotation editor, a top-level window of
// the main window that stays on top. So far it has no controls and is never
// shown; ending an edit (event 1208, or 1207 without the focus) hides it and
// the editor.
class CAnnoTool : public QMainWindow
{
    Q_OBJECT

public:
    CAnnoTool(QApplication* application, QWidget* parent, Qt::WindowFlags flags);
    ~CAnnoTool() override;

    CAnnoTool(const CAnnoTool&) = delete;
    CAnnoTool& operator=(const CAnnoTool&) = delete;

    // Ties the tool window to the editor it formats.
    void doConnections(RtfEditField* editor);
    // Ends an edit: hides the tool window and the editor.
    void HideAnnotation();

    // Not owned.
    QWidget* m_MainFrame = nullptr;
    RtfEditField* m_Editor = nullptr;

protected:
    void customEvent(QEvent* event) override;
};

#endif
