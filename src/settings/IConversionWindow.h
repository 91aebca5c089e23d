#ifndef BREVADO_SETTINGS_ICONVERSIONWINDOW_H
#define BREVADO_SETTINGS_ICONVERSIONWINDOW_H

#include <functional>
#include <memory>

class QImage;

// The progress window of a batch of pictures rotated or resized: each
// picture before and after, and a Cancel button the command looks at before
// the next picture. The page commands reach it through the factory the
// program's start-up sets (CProcMenu::SetConversionWindowFactory); tests set
// their own.
class IConversionWindow
{
public:
    virtual ~IConversionWindow() = default;

    virtual void setBeforeConvertingImage(const QImage& picture) = 0;
    virtual void setAfterConvertingImage(const QImage& picture) = 0;
    // Shows the window unless it is visible.
    virtual void ShowUnlessVisible() = 0;
    // Repaints the whole window at once.
    virtual void RepaintNow() = 0;
    // Whether its Cancel button was pressed.
    virtual bool Cancelled() const = 0;

protected:
    IConversionWindow() = default;
    IConversionWindow(const IConversionWindow&) = default;
    IConversionWindow& operator=(const IConversionWindow&) = default;
};

// Makes a new, hidden progress window; null for none.
using ConversionWindowFactory = std::function<std::unique_ptr<IConversionWindow>()>;

#endif
