#ifndef BREVADO_MAINWINDOW_CSTATUSWIDGET_H
#define BREVADO_MAINWINDOW_CSTATUSWIDGET_H

#include <QPixmap>
#include <QSize>
#include <QWidget>

class CMainFrame;
class QMouseEvent;
class QPaintEvent;

// The status bar's marks under the two face pages: the mark picture is drawn
// below the left page and below the right page while that page is
// batch-selected. A press on it stops automatic flipping. The main window
// makes it in its status bar, with itself as owner.
class CStatusWidget : public QWidget
{
    Q_OBJECT

public:
    // Takes the built-in mark from the working folder's System/.
    explicit CStatusWidget(QWidget* parent = nullptr, CMainFrame* owner = nullptr);
    ~CStatusWidget() override;

    CStatusWidget(const CStatusWidget&) = delete;
    CStatusWidget& operator=(const CStatusWidget&) = delete;

    // The 16 x 16 mark the program draws at build time; null when the file
    // cannot be read.
    static QPixmap BuiltInMarkPicture();

    void SetMarkPicture(const QPixmap& picture);
    // Sets both marks and repaints at once.
    void SetMarks(bool left, bool right);

    QSize sizeHint() const override;

    // Not owned: the main window.
    CMainFrame* m_pOwner = nullptr;
    QPixmap m_MarkPicture;
    int m_LeftMark = 0;
    int m_RightMark = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

#endif
