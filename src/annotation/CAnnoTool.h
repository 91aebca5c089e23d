#ifndef BREVADO_ANNOTATION_CANNOTOOL_H
#define BREVADO_ANNOTATION_CANNOTOOL_H

#include <QMainWindow>
#include <QPointer>
#include <QRect>

class CCustomFlipview;
class QApplication;
class RtfEditField;
class QEvent;
class QTimer;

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
    // The edited annotation box follows the editor after it was moved or
    // resized.
    void setAnnoMovingState();
    // Whether the clipboard holds plain text to paste.
    bool pasteAvailable() const;
    // Ends an edit: stops the watch, hides the tool window and the editor.
    void HideAnnotation();
    // Starts the watch for the end of editing: every 100 ms, a press seen
    // since then anywhere in the program but in the editor and this window
    // ends the edit.
    void StartCheckEditField();
    bool isCheckingEditField() const;

    // Not owned.
    QWidget* m_MainFrame = nullptr;
    QPointer<RtfEditField> m_Editor;
    // The book view the editor lies on; its press tracking is the watch's.
    QPointer<CCustomFlipview> m_FlipView;
    // The page editor whose annotation is edited; kept after the edit ends
    // until the next one.
    QPointer<QWidget> m_EditedPage;

public slots:
    // Hides the tool window when it is shown, shows it otherwise.
    void showToolBar();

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
