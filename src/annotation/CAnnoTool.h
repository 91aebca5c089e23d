#ifndef BREVADO_ANNOTATION_CANNOTOOL_H
#define BREVADO_ANNOTATION_CANNOTOOL_H

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QTextEdit>

class CAnnoTool;
class QApplication;
class QEvent;
class QTimer;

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
    CAnnoTool* m_AnnoTool = nullptr;
    QWidget* m_EditedPage = nullptr;
    // The area of the edited page, in the editor's parent's coordinates.
    QRect m_PageFrame;
};

// The formatting tool window of the annotation editor, a top-level window of
// the main window that stays on top, shown with the editor while an
// annotation is edited. So far it has no controls; ending an edit (event
// 1208, 1207 without the focus, or a press outside both windows noticed by
// its watch) hides it and the editor.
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
    // Ends an edit: stops the watch, hides the tool window and the editor.
    void HideAnnotation();
    // Starts the watch for the end of editing: every 100 ms, a press seen
    // since then anywhere in the program but in the editor and this window
    // ends the edit.
    void StartCheckEditField();
    bool isCheckingEditField() const;

    // Not owned.
    QWidget* m_MainFrame = nullptr;
    RtfEditField* m_Editor = nullptr;
    // The page editor whose annotation is edited; kept after the edit ends
    // until the next one.
    QPointer<QWidget> m_EditedPage;

protected:
    void customEvent(QEvent* event) override;
    // Notes the presses outside while the watch runs.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckEditField();

    QTimer* m_CheckTimer = nullptr;
    bool m_PressedOutside = false;
};

#endif
