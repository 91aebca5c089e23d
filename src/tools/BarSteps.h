#ifndef BREVADO_TOOLS_BARSTEPS_H
#define BREVADO_TOOLS_BARSTEPS_H

#include <QAbstractSlider>

// A click on a form's scroll bar, told apart by the action it triggers: its
// arrows and trough go to the form's own step slots, so that the bar moves
// as the form's buttons do.
template <typename Form>
void RouteBarStep(Form& form, int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        form.slotPrevLine();
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        form.slotNextLine();
        break;
    case QAbstractSlider::SliderPageStepSub:
        form.slotPrevPage();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        form.slotNextPage();
        break;
    default:
        break;
    }
}

#endif
