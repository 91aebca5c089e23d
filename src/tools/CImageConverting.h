#ifndef BREVADO_TOOLS_CIMAGECONVERTING_H
#define BREVADO_TOOLS_CIMAGECONVERTING_H

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <Qt>

#include "settings/IConversionWindow.h"

class QImage;
class QLabel;
class QPaintEvent;

// The "Image Converting" window of a batch of pictures rotated or resized:
// the picture before and after, squeezed to 80 x 80 squares on either side
// of an arrow, and a Cancel button that only raises m_Cancel for the
// command to see between pictures. Made without parent by the command, or
// through CConversionWindow, the page commands' view of it.
class CImageConverting : public QWidget
{
    Q_OBJECT

public:
    explicit CImageConverting(QWidget* parent = nullptr, const char* name = nullptr,
                              Qt::WindowFlags fl = Qt::WindowFlags());
    ~CImageConverting() override;

    CImageConverting(const CImageConverting&) = delete;
    CImageConverting& operator=(const CImageConverting&) = delete;

    void setBeforeConvertingImage(QImage* image);
    void setAfterConvertingImage(QImage* image);

    QLabel* TextLabel1 = nullptr;
    QPixmap m_BeforePixmap;
    QPixmap m_AfterPixmap;
    // Raised by Cancel and never lowered.
    bool m_Cancel = false;

public slots:
    virtual void CancelButton_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The page commands' progress window, shown as a CImageConverting of its
// own; the program's start-up hands the page commands a factory of these.
// It opens centred over the window given (the main window), clear of that
// window's menu bar; without one where the system puts it.
class CConversionWindow : public IConversionWindow
{
public:
    explicit CConversionWindow(QWidget* over = nullptr);
    ~CConversionWindow() override;

    CConversionWindow(const CConversionWindow&) = delete;
    CConversionWindow& operator=(const CConversionWindow&) = delete;

    void setBeforeConvertingImage(const QImage& picture) override;
    void setAfterConvertingImage(const QImage& picture) override;
    void ShowUnlessVisible() override;
    void RepaintNow() override;
    bool Cancelled() const override;

    CImageConverting m_Window;
    QPointer<QWidget> m_Over;
};

#endif
